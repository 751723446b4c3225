/*
 * Repairs the stored pet indices, then creates a holder for each pet from index 0 to the last. The
 * repair must come first, because MakeCat relies on the locked index being one it will reach.
 */
#include "pet/CatGenerator.h"

#include "pet/CatSetter_Play.h"
#include "platform/storage/Stores.h"
#include "play/AssetContainer_Play.h"
#include "play/LockOnManager.h"
#include "storage/SaveMethod.h"

namespace purr {

void CatGenerator::Init() {
    HandleError();
    MakeCat();
}

void CatGenerator::HandleError() {
    SaveMethod::RepairCatIndices();
    // With a last index of 2 and a stored lock of 5, no holder would match in MakeCat and
    // lockedCat would stay unset.
    if (SaveMethod::GetLockedCatIndex() > SaveMethod::GetLastCatIndex()) {
        SaveMethod::SaveLockedCatIndex(0);
        platform::Stores::Current().Flush();
    }
}

void CatGenerator::MakeCat() {
    if (!holderTemplate) return;
    const int last = SaveMethod::GetLastCatIndex();
    const int locked = SaveMethod::GetLockedCatIndex();
    for (int index = 0; index <= last; ++index) {
        makeSaveKey_Cat.Make(index);
        platform::GameObject& holder =
            engine().Instantiate(*holderTemplate, transform().Position(), glm::quat(1, 0, 0, 0));
        cats.push_back(&holder);
        if (auto* setter = holder.GetComponent<CatSetter_Play>()) {
            // CatCtrl_AI and CatParameter read the container through this setter when they start.
            setter->assetContainer_Play = assetContainer_Play;
            setter->SetUp(index);
        }
        if (index == locked && lockOnManager) lockOnManager->lockedCat = &holder;
    }
}

}  // namespace purr
