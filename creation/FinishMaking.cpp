#include "creation/FinishMaking.h"

#include "core/BuyItemData.h"
#include "core/TransData.h"
#include "core/TransitToPlay.h"
#include "creation/MakingManager.h"
#include "creation/UIinMaking.h"
#include "platform/storage/Storage.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

void FinishMaking::Finish() {
    // A second press while the play scene loads would make the same pet twice and pay twice.
    if (finished_) return;
    finished_ = true;
    auto& store = platform::Stores::Current();
    const int index = SaveMethod::GetNewCatIndex();
    if (index >= TransData::CAT_COUNT_MAX) {
        // A full home: nothing is made and nothing is paid.
        if (transitToPlay) transitToPlay->Transit();
        return;
    }
    {
        // The pet and its price land together: a game killed in between neither gets a free pet
        // nor pays for one it does not have.
        platform::SaveBatch batch(store);
        store.SetInt(SaveKey::lastCatIndex, index);
        SaveCatParam(index);
        SaveMethod::SaveLockedCatIndex(index);
        if (index != 0) SaveMethod::ChangeCoin(-BuyItemData::newCat_prices[0]);
    }
    store.Flush();
    if (transitToPlay) transitToPlay->Transit();
}

void FinishMaking::SaveCatParam(int catIndex) {
    SaveMethodCat::SaveName(catIndex, uiInMaking ? uiInMaking->GetName() : std::string("Max"));
    SaveMethodCat::SaveSex(catIndex, uiInMaking ? uiInMaking->GetSex() : 0);
    SaveMethodCat::SaveShape(catIndex, makingManager ? makingManager->shape : 1);
    SaveMethodCat::SaveHair(catIndex, makingManager ? makingManager->GetHairForBody() : 0);
}

}  // namespace purr
