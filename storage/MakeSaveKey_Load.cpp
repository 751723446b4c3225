/*
 * Fills the store with what a new game starts from: settings, coins, player id, ownership lists
 * and the furniture placed in yard and room. Make runs the steps in turn, and since keys already
 * there are kept, a later boot does not undo the player's progress. The ownership steps go through
 * FillOwnership, the two placement steps through FillSlots.
 */
#include "storage/MakeSaveKey_Load.h"

#include <vector>

#include "core/LocalizeGeneral.h"
#include "core/TransData.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"

namespace purr {

void MakeSaveKey_Load::Make() {
    SaveMethod::MakePrefKey_Int(SaveKey::location, 0);
    SaveMethod::MakePrefKey_Int(SaveKey::RateCount, 9);
    SaveMethod::MakePrefKey_Float(SaveKey::VolMusic, 1.0f);
    SaveMethod::MakePrefKey_Float(SaveKey::VolSE, 1.0f);
    SaveMethod::MakePrefKey_Float(SaveKey::VolVoice, 1.0f);
    SaveMethod::MakePrefKey_Int(SaveKey::region, GetDefaultRegionNum());
    SaveMethod::MakePrefKey_Int(SaveKey::coin, TransData::DEVELOPING ? 900000 : 20000);
    SaveMethod::GeneratePlayerID();
    SaveMethod::MakeKv3Key_int(SaveKey::mission, SaveKey::col_f, 1);
    Buy_Collar();
    Buy_Back();
    Buy_ItemFixed();
    Buy_ItemUnfixed();
    AssignUnfixed();
    Fixed_Yard();
    Fixed_Room();
}

// Languages without a case of their own get region 0. Make uses the result only while no region is
// stored, so a later language change does not move it.
int MakeSaveKey_Load::GetDefaultRegionNum() const {
    switch (LocalizeGeneral::GetLang()) {
        case LocalizeGeneral::Japanese: return 7;
        case LocalizeGeneral::Russian: return 5;
        default: return 0;
    }
}

bool MakeSaveKey_Load::ExistsLastItemKey(int itemCount, const std::string& fileName) const {
    // Ids start at 0, so with 19 items the last key is "18".
    return platform::Stores::Current().Exists(fileName, std::to_string(itemCount - 1));
}

namespace {
// Fills an ownership file unless its last key is there already; a gap in the middle stays a gap.
template <class Owned>
void FillOwnership(const MakeSaveKey_Load& self, int count, const std::string& file, Owned owned) {
    // The last key is also written last, so a fill that broke off is taken up again, and a larger
    // item count adds the new ids.
    if (self.ExistsLastItemKey(count, file)) return;
    for (int i = 0; i < count; ++i) SaveMethod::MakeKv3Key_bool(file, std::to_string(i), owned(i));
}

void FillSlots(const std::string& file, int firstSlot, int firstItem, int secondSlot, int secondItem) {
    for (int n = 0; n < 16; ++n) {
        std::vector<int> content{-1, 0};
        if (n == firstSlot) content = {firstItem, 0};
        if (n == secondSlot) content = {secondItem, 0};
        SaveMethod::MakeKv3Key_intList(file, SaveKey::slot + std::to_string(n), content);
    }
}
}  // namespace

void MakeSaveKey_Load::Buy_Collar() {
    FillOwnership(*this, TransData::COUNT_ITEM_COLLAR, SaveKey::haveCollar, [](int) { return false; });
}
void MakeSaveKey_Load::Buy_Back() {
    FillOwnership(*this, TransData::COUNT_ITEM_BACK, SaveKey::haveBack, [](int) { return false; });
}
void MakeSaveKey_Load::Buy_ItemFixed() {
    // Items 0 to 3 are owned from the start because Fixed_Yard and Fixed_Room place exactly these
    // four.
    FillOwnership(*this, TransData::COUNT_ITEM_FIXED, SaveKey::haveFixed, [](int i) { return i < 4; });
}
void MakeSaveKey_Load::Buy_ItemUnfixed() {
    // Item 0 is owned because AssignUnfixed puts it in both places.
    FillOwnership(*this, TransData::COUNT_ITEM_UNFIXED, SaveKey::haveUnfixed, [](int i) { return i == 0; });
}

void MakeSaveKey_Load::AssignUnfixed() {
    SaveMethod::MakeKv3Key_intList(SaveKey::assignYard, SaveKey::unfixed, {0});
    SaveMethod::MakeKv3Key_intList(SaveKey::assignRoom, SaveKey::unfixed, {0});
}

// Slot 2 holds item 3 and slot 13 item 2, both at angle 0; the other fourteen slots get {-1, 0}.
void MakeSaveKey_Load::Fixed_Yard() { FillSlots(SaveKey::assignYard, 2, 3, 13, 2); }
void MakeSaveKey_Load::Fixed_Room() { FillSlots(SaveKey::assignRoom, 3, 1, 15, 0); }

}  // namespace purr
