/*
 * Stores each pet in its own keyed file, found through the pet's index. Savers write values as
 * given; most numeric getters pass the stored value through StoredBounds and report a difference,
 * but leave the store untouched. RepairRecord is the step that writes such bounded values back.
 * Hair and voice depend on the pet's shape, so their getters read the shape first. The variants
 * for the locked pet take their index from SaveMethod.
 */
#include "storage/SaveMethodCat.h"

#include <algorithm>

#include "core/TransData.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/StoredBounds.h"

namespace purr {

namespace {
platform::Storage& S() { return platform::Stores::Current(); }
// Returns the stored value without bounds; the range checks are added by the callers.
int LoadInt(int index, const std::string& key, int def) {
    return S().LoadInt(SaveMethodCat::GetFileName(index), key, def);
}
void SaveInt(int index, const std::string& key, int value) { S().Save(SaveMethodCat::GetFileName(index), key, value); }

// A stored value read within the range the rules use; what lies outside is logged once and replaced.
int Bounded(int index, const std::string& key, int def, int (*bound)(int)) {
    // A missing key yields the default, which then goes through the same bound as a stored value.
    const int stored = LoadInt(index, key, def);
    const int used = bound(stored);
    if (used != stored) StoredBounds::Report(index, key, stored, used);
    return used;
}
// Separate from Bounded because the limit depends on the number of items of that kind, which a
// bound taking one int cannot receive. A missing key starts from -1.
int WearIn(int index, const std::string& key, int count) {
    const int stored = LoadInt(index, key, -1);
    const int used = StoredBounds::Wear(stored, count);
    if (used != stored) StoredBounds::Report(index, key, stored, used);
    return used;
}
}  // namespace

// Index 3 gives "C3.kv3". SaveMethod::CountCatRecords finds pets by this same name, so changing
// the format would make existing records uncounted.
std::string SaveMethodCat::GetFileName(int index) { return "C" + std::to_string(index) + ".kv3"; }

void SaveMethodCat::SaveName(int index, const std::string& value) { S().Save(GetFileName(index), SaveKey::name, value); }
// A pet without a stored name is called "Max".
std::string SaveMethodCat::GetName(int index) { return S().LoadString(GetFileName(index), SaveKey::name, "Max"); }
std::string SaveMethodCat::GetName_Locked() { return GetName(SaveMethod::GetLockedCatIndex()); }
void SaveMethodCat::SaveNameColor(int index, const platform::Color& value) {
    S().Save(GetFileName(index), SaveKey::nameColor, value);
}
platform::Color SaveMethodCat::GetNameColor(int index) {
    // Unlike the numeric getters, this one replaces a colour without reporting it. The default has
    // all four components at 1.
    return StoredBounds::NameColor(S().LoadColor(GetFileName(index), SaveKey::nameColor, platform::Color{1, 1, 1, 1}));
}

void SaveMethodCat::SaveExp(int index, int value) { SaveInt(index, SaveKey::exp, value); }
int SaveMethodCat::GetExp(int index) { return Bounded(index, SaveKey::exp, 0, StoredBounds::Exp); }
void SaveMethodCat::SaveSex(int index, int value) { SaveInt(index, SaveKey::sex, value); }
int SaveMethodCat::GetSex(int index) { return LoadInt(index, SaveKey::sex, 0); }
void SaveMethodCat::SaveHair(int index, int value) { SaveInt(index, SaveKey::hair, value); }
int SaveMethodCat::GetHair(int index) {
    const int stored = LoadInt(index, SaveKey::hair, 0);
    // The permitted hair depends on the shape, and GetShape supplies it already bounded, so an
    // out-of-range shape does not reach this check.
    const int used = StoredBounds::Hair(GetShape(index), stored);
    if (used != stored) StoredBounds::Report(index, SaveKey::hair, stored, used);
    return used;
}
void SaveMethodCat::SaveShape(int index, int value) { SaveInt(index, SaveKey::shape, value); }
// A missing shape reads as 1, not 0, and hair and voice are then judged against that shape.
int SaveMethodCat::GetShape(int index) { return Bounded(index, SaveKey::shape, 1, StoredBounds::Shape); }
void SaveMethodCat::SaveStomach(int index, int value) { SaveInt(index, SaveKey::stomach, value); }
// Starts at 50 when nothing is stored, as does the emotion gauge, and shares its bound.
int SaveMethodCat::GetStomach(int index) { return Bounded(index, SaveKey::stomach, 50, StoredBounds::Gauge); }
void SaveMethodCat::SaveEmotion(int index, int value) { SaveInt(index, SaveKey::emotion, value); }
int SaveMethodCat::GetEmotion(int index) { return Bounded(index, SaveKey::emotion, 50, StoredBounds::Gauge); }
void SaveMethodCat::SaveMissionParam(int index, int value) { SaveInt(index, SaveKey::missionParam, value); }
int SaveMethodCat::GetMissionParam(int index) {
    return Bounded(index, SaveKey::missionParam, 100, StoredBounds::MissionParam);
}
void SaveMethodCat::SaveCollar(int index, int value) { SaveInt(index, SaveKey::collar, value); }
int SaveMethodCat::GetCollar(int index) { return WearIn(index, SaveKey::collar, TransData::COUNT_ITEM_COLLAR); }
void SaveMethodCat::SaveHat(int index, int value) { SaveInt(index, SaveKey::hat, value); }
int SaveMethodCat::GetHat(int index) { return WearIn(index, SaveKey::hat, TransData::COUNT_ITEM_HAT); }
void SaveMethodCat::SaveGlass(int index, int value) { SaveInt(index, SaveKey::glass, value); }
int SaveMethodCat::GetGlass(int index) { return WearIn(index, SaveKey::glass, TransData::COUNT_ITEM_GLASS); }
void SaveMethodCat::SaveBack(int index, int value) { SaveInt(index, SaveKey::back, value); }
int SaveMethodCat::GetBack(int index) { return WearIn(index, SaveKey::back, TransData::COUNT_ITEM_BACK); }
void SaveMethodCat::SaveVoice(int index, int value) { SaveInt(index, SaveKey::voice, value); }
int SaveMethodCat::GetVoice(int index) {
    const int stored = LoadInt(index, SaveKey::voice, 0);
    // The range of voices differs between dog shapes and the rest, so the same stored number may
    // be kept for one pet and replaced for another.
    const int used = StoredBounds::Voice(stored, StoredBounds::IsDogShape(GetShape(index)));
    if (used != stored) StoredBounds::Report(index, SaveKey::voice, stored, used);
    return used;
}

std::vector<std::string> SaveMethodCat::GetSerifs(int index) {
    return S().LoadStringList(GetFileName(index), SaveKey::serifs, {});
}
void SaveMethodCat::SaveSerifs(int index, const std::vector<std::string>& value) {
    S().Save(GetFileName(index), SaveKey::serifs, value);
}
// Replaces the whole list; to add an action, a caller first reads the list with GetActions and
// saves the extended one.
void SaveMethodCat::SaveActions(int index, const std::vector<int>& value) {
    S().Save(GetFileName(index), SaveKey::gotActions, value);
}
std::vector<int> SaveMethodCat::GetActions(int index) {
    return S().LoadIntList(GetFileName(index), SaveKey::gotActions, {});
}

// Writes the values the getters would return back into the record, so that later reads find them
// in range. Name, name colour, sex, serifs and actions are not touched. Each key is handled
// separately, and a record already within bounds causes no writes.
void SaveMethodCat::RepairRecord(int index) {
    const std::string file = GetFileName(index);
    auto fix = [&](const std::string& key, int used) {
        // The existence test keeps defaults from being written for keys the record lacks. The
        // second load fetches the raw value, because the getter has already bounded its result and
        // could not show a difference.
        if (S().Exists(file, key) && S().LoadInt(file, key, used) != used) SaveInt(index, key, used);
    };
    // GetHair and GetVoice judge by this same bounded shape, so the hair and voice stored below
    // fit the shape stored here.
    fix(SaveKey::shape, GetShape(index));
    fix(SaveKey::hair, GetHair(index));
    fix(SaveKey::exp, GetExp(index));
    fix(SaveKey::stomach, GetStomach(index));
    fix(SaveKey::emotion, GetEmotion(index));
    fix(SaveKey::missionParam, GetMissionParam(index));
    fix(SaveKey::collar, GetCollar(index));
    fix(SaveKey::hat, GetHat(index));
    fix(SaveKey::glass, GetGlass(index));
    fix(SaveKey::back, GetBack(index));
    fix(SaveKey::voice, GetVoice(index));
}
std::vector<int> SaveMethodCat::GetActions_Locked() { return GetActions(SaveMethod::GetLockedCatIndex()); }
// Searches the stored list from the start; a pet with no stored list has learned nothing, so the
// answer is false.
bool SaveMethodCat::IsLearnedAction(int index, int actionId) {
    const auto list = GetActions(index);
    return std::find(list.begin(), list.end(), actionId) != list.end();
}

}  // namespace purr
