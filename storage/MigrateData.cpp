/*
 * Converts saves of the old store into the current one, tracking progress by a step number that
 * ends at 2. PreMigrate is the entry: it runs the outstanding steps or, when the step is already
 * 2, just retries old files that could not be read earlier. Readable is asked before a file is
 * converted and collects the names that fail in pending_, which is stored under pendingKey for the
 * next start. Numbers, texts and times that are missing or of another type are skipped, so the
 * current defaults can take their place.
 */
#include "storage/MigrateData.h"

#include <optional>
#include <vector>

#include "core/TransData.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "storage/MakeSaveKey_Cat.h"
#include "core/ActionData.h"
#include "platform/diag/Log.h"
#include <algorithm>

namespace purr {

namespace {
const platform::LegacyStore& L() {
    return platform::Stores::Legacy();
}
platform::Storage& S() {
    return platform::Stores::Current();
}
// Index 3 gives "C3" plus the suffix; "C3" is also the file name that MigrateOneCat passes to
// Readable.
std::string PetAddress(int index, const std::string& suffix) {
    return "C" + std::to_string(index) + suffix;
}

// The old store has no type query; a value that reads differently under two defaults is not of
// the type asked for, and such a value is left alone as if it were missing.
std::optional<int> LegacyInt(const std::string& address) {
    if (!L().Exists(address)) return std::nullopt;
    // A stored 5 comes back as 5 both times; a value that is no integer comes back as 0 and then
    // 1, so the two differ.
    const int a = L().GetInt(address, 0);
    if (a != L().GetInt(address, 1)) return std::nullopt;
    return a;
}
std::optional<std::string> LegacyString(const std::string& address) {
    if (!L().Exists(address)) return std::nullopt;
    std::string a = L().GetString(address, "");
    if (a != L().GetString(address, "\x01")) return std::nullopt;
    return a;
}
std::optional<platform::DateTime> LegacyDateTime(const std::string& address) {
    if (!L().Exists(address)) return std::nullopt;
    const platform::DateTime a = L().GetDateTime(address, platform::DateTime{0});
    if (!(a == L().GetDateTime(address, platform::DateTime{1}))) return std::nullopt;
    return a;
}
}  // namespace

void MigrateData::PreMigrate() {
    // pending_ must start empty, since it ends up holding only the files that fail in this run and
    // replaces the stored list.
    pending_.clear();
    looked_.clear();
    if (SaveMethod::GetMigrateStep() == 2) {
        const auto waiting = S().LoadStringList(SaveKey::general, pendingKey, {});
        if (!waiting.empty()) RetryPending(waiting);
        return;
    }
    // The sign key lives in one file; any old file at all means there is something to convert.
    if (SaveMethod::ExistsKv2SoldCollarsKey() || L().AnyOldSave()) Migrate();
    // The flag is set even without an old save and even when files were unreadable, so the full
    // conversion does not run twice; unread files come back through the pending list.
    SetMigratedFlag();
}

bool MigrateData::Readable(const std::string& saveName) {
    if (L().StateOf(saveName) != platform::LegacyStore::FileState::Unreadable) return true;
    // Several steps ask for the same file, such as "General"; the set lets each name be queued and
    // logged once per run.
    if (looked_.insert(saveName).second) {
        pending_.push_back(saveName);
        platform::LogLine("migrate", "old save " + saveName + " cannot be read now; converting the rest and "
                                                               "trying it again at the next start");
    }
    return false;
}

void MigrateData::RetryPending(const std::vector<std::string>& waiting) {
    // Lets MigrateOneCat convert over a record that already holds "Serifs" from the defaults.
    retrying_ = true;
    for (const std::string& name : waiting) {
        // A file that fails again is put back on pending_ by Readable itself; one that can be read
        // is handled here and drops off the list.
        if (!Readable(name)) continue;
        if (name == "General") {
            // Only while no pet of this version exists: later the player's own values stand.
            if (!S().HasKey(SaveKey::lastCatIndex)) Step0to1();
        } else if (name == "Mission") {
            // The higher number wins: old 7 against current 3 saves 7, old 2 against current 3
            // keeps 3.
            if (auto v = LegacyInt(SaveKey::mission_Col_F_Kv2))
                S().Save(SaveKey::mission, SaveKey::col_f,
                         std::max(*v, S().LoadInt(SaveKey::mission, SaveKey::col_f, 1)));
        } else if (name.size() > 1 && name[0] == 'C' &&
                   std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            // "C12" gives 12. An index above the last pet is passed over, so no record appears
            // beyond the pets in play.
            const int index = std::atoi(name.c_str() + 1);
            if (index <= SaveMethod::GetLastCatIndex()) MigrateOneCat(index);
        } else if (name == "BuyHat") {
            // The ownership steps only add what the old file grants, so things bought since the
            // first conversion stay owned.
            MigrateHaveHat();
        } else if (name == "Buy") {
            MigrateHaveCollar();
        } else if (name == "BuyVoice") {
            MigrateHaveVoice();
        } else if (name == "BuyFixed") {
            MigrateHaveFixed();
        } else if (name == "BuyUnfixed") {
            MigrateHaveUnfixed();
        } else {
            platform::LogLine("migrate", "old save " + name + " is readable now, but the furniture has been placed "
                                                              "since; it stays as placed");
        }
    }
    // Stored after the loop, so a run that breaks off leaves the former list for the next start;
    // an empty list means nothing waits.
    S().Save(SaveKey::general, pendingKey, pending_);
    S().Flush();
    retrying_ = false;
}

void MigrateData::Migrate() {
    switch (SaveMethod::GetMigrateStep()) {
        case 0:
            // From step 0 both conversions run in a row, the first providing the pet index that
            // MigrateCatParams uses; PreMigrate records the new step afterwards.
            Step0to1();
            Step1to2();
            break;
        case 1:
            Step1to2();
            break;
        default:
            break;
    }
}

void MigrateData::Step0to1() {
    // Returning early leaves lastCatIndex unwritten; while that key is missing, MigrateCatParams
    // counts the pet files instead.
    if (!Readable("General")) return;
    FromKv2toPref(SaveKey::coin_Kv2, SaveKey::coin);
    FromKv2toPref(SaveKey::lastCatIndex_Kv2, SaveKey::lastCatIndex);
    FromKv2toPref(SaveKey::lockedCatIndex_Kv2, SaveKey::lockedCatIndex);
}

void MigrateData::Step1to2() {
    if (Readable("General"))
        if (auto time = LegacyDateTime(SaveKey::time_Kv2)) S().Save(SaveKey::general, SaveKey::time, *time);
    if (Readable("Mission")) FromKv2to3_int(SaveKey::mission_Col_F_Kv2, SaveKey::mission, SaveKey::col_f);
    MigrateCatParams();
    MigrateHaveHat();
    MigrateHaveCollar();
    MigrateHaveVoice();
    MigrateHaveFixed();
    MigrateHaveUnfixed();
    MigrateAssignUnfixed(SaveKey::unfixedYard_Kv2, SaveKey::assignYard);
    MigrateAssignUnfixed(SaveKey::unfixedRoom_Kv2, SaveKey::assignRoom);
    MigrateAssignFixed(SaveKey::locationYard_slot_Kv2, SaveKey::assignYard);
    MigrateAssignFixed(SaveKey::locationRoom_slot_Kv2, SaveKey::assignRoom);
}

void MigrateData::SetMigratedFlag() {
    S().SetInt(SaveKey::migrate, 2);
    if (!pending_.empty() || S().Exists(SaveKey::general, pendingKey))
        S().Save(SaveKey::general, pendingKey, pending_);
    S().Flush();
}

void MigrateData::FromKv2toPref(const std::string& legacyKey, const std::string& prefKey) {
    // Without a usable old value the key is left alone, so MakeSaveKey_Load can still create its
    // default, as it does for the coins.
    if (auto value = LegacyInt(legacyKey)) S().SetInt(prefKey, *value);
}

void MigrateData::FromKv2to3_int(const std::string& legacyKey, const std::string& fileName,
                                 const std::string& key) {
    if (auto value = LegacyInt(legacyKey)) S().Save(fileName, key, *value);
}

void MigrateData::MigrateCatParams() {
    // The old pet files that are there, from C0 on; with no (readable) last index they are the pets.
    int files = 0;
    // An unreadable file still counts as a pet, and the first missing one ends the count: C0, C1
    // and C3 give 2, so the last index is 1.
    while (files < TransData::CAT_COUNT_MAX &&
           L().StateOf("C" + std::to_string(files)) != platform::LegacyStore::FileState::Missing)
        ++files;
    if (!S().HasKey(SaveKey::lastCatIndex)) {
        if (files == 0) return;
        S().SetInt(SaveKey::lastCatIndex, files - 1);
        if (!S().HasKey(SaveKey::lockedCatIndex)) S().SetInt(SaveKey::lockedCatIndex, 0);
    }
    const int last = SaveMethod::GetLastCatIndex();
    for (int i = 0; i <= last; ++i) MigrateOneCat(i);
}

void MigrateData::MigrateOneCat(int i) {
    {
        if (!Readable("C" + std::to_string(i))) {
            // Still a pet meanwhile, with the defaults, so the pets after it keep their places.
            MakeSaveKey_Cat().Make(i);
            return;
        }
        // Every record this version writes has "Serifs": such a pet is already converted. One
        // whose old file could not be read before has only the defaults and is converted now.
        if (!retrying_ && S().Exists(SaveMethodCat::GetFileName(i), SaveKey::serifs)) return;
        // Each field is copied on its own, so an unusable one leaves what the record has and does
        // not stop the others.
        FromKv2to3_name(i);
        FromKv2to3_CatIntParam(i, SaveKey::exp_Kv2, SaveKey::exp);
        FromKv2to3_CatIntParam(i, SaveKey::sex_Kv2, SaveKey::sex);
        FromKv2to3_CatIntParam(i, SaveKey::hair_Kv2, SaveKey::hair);
        FromKv2to3_CatIntParam(i, SaveKey::shape_Kv2, SaveKey::shape);
        FromKv2to3_CatIntParam(i, SaveKey::stomach_Kv2, SaveKey::stomach);
        FromKv2to3_CatIntParam(i, SaveKey::emotion_Kv2, SaveKey::emotion);
        FromKv2to3_CatIntParam(i, SaveKey::missionParam_Kv2, SaveKey::missionParam);
        FromKv2to3_CatIntParam(i, SaveKey::collar_Kv2, SaveKey::collar);
        FromKv2to3_CatIntParam(i, SaveKey::hat_Kv2, SaveKey::hat);
        FromKv2to3_CatIntParam(i, SaveKey::voice_Kv2, SaveKey::voice);
        FromKv2to3_gotActions(i);
        // Copied after the other fields because its key marks the pet as converted: if the run
        // breaks off before this, the next one copies the pet again.
        FromKv2to3_serifs(i);
        // What was copied is bounded as it would be read: no body, coat or item out of its table.
        if (S().FileExists(SaveMethodCat::GetFileName(i))) SaveMethodCat::RepairRecord(i);
    }
}

void MigrateData::FromKv2to3_name(int index) {
    if (auto name = LegacyString(PetAddress(index, SaveKey::name_Kv2))) SaveMethodCat::SaveName(index, *name);
}

void MigrateData::FromKv2to3_CatIntParam(int index, const std::string& legacySuffix,
                                         const std::string& recordKey) {
    FromKv2to3_int(PetAddress(index, legacySuffix), SaveMethodCat::GetFileName(index), recordKey);
}

namespace {
// A list of another type is left alone, so the pet keeps its defaults (a cat its first trick).
bool OfType(const std::string& address, platform::ValueType type) {
    if (!L().Exists(address)) return false;
    // Only a type known to be different is refused; when the store cannot tell the type, the list
    // is read anyway.
    const auto t = L().TypeAt(address);
    if (!t || *t == type) return true;
    platform::LogLine("migrate", "old " + address + " is not the list it should be; the default stays");
    return false;
}
}  // namespace

void MigrateData::FromKv2to3_gotActions(int index) {
    const std::string address = PetAddress(index, SaveKey::gotActions_Kv2);
    if (!OfType(address, platform::ValueType::IntList)) return;
    std::vector<int> tricks;
    // Keeps the first of each valid id in order: 0, 5, 5, -1 becomes 0, 5 where 5 is below
    // ALL_ACTION_COUNT.
    for (int id : L().GetIntList(address))
        if (id >= 0 && id < ActionData::ALL_ACTION_COUNT && std::find(tricks.begin(), tricks.end(), id) == tricks.end())
            tricks.push_back(id);
    S().Save(SaveMethodCat::GetFileName(index), SaveKey::gotActions, tricks);
}

void MigrateData::FromKv2to3_serifs(int index) {
    const std::string address = PetAddress(index, SaveKey::serifs_Kv2);
    if (OfType(address, platform::ValueType::StringList))
        S().Save(SaveMethodCat::GetFileName(index), SaveKey::serifs, L().GetStringList(address));
}

bool MigrateData::ExistsAndTrue(const std::string& legacyKey) const {
    return L().Exists(legacyKey) && L().GetBool(legacyKey, false);
}

void MigrateData::MigrateHaveHat() {
    if (!Readable("BuyHat")) return;
    // Each hat has its own key, so the ids 0 to 41 are asked one by one; collars sit in a single
    // list instead.
    for (int id = 0; id <= 41; ++id)
        if (ExistsAndTrue(SaveKey::buyHat_Kv2 + std::to_string(id))) SaveMethod::Save_HaveHat(id);
}

void MigrateData::MigrateHaveCollar() {
    if (!Readable("Buy")) return;
    if (!L().Exists(SaveKey::soldCollars_Kv2)) return;
    for (int id : L().GetIntList(SaveKey::soldCollars_Kv2))
        if (id >= 0 && id < TransData::COUNT_ITEM_COLLAR) SaveMethod::Save_HaveCollar(id);  // no stray keys
}

void MigrateData::MigrateHaveVoice() {
    if (!Readable("BuyVoice")) return;
    for (int id = 0; id <= 11; ++id)
        if (ExistsAndTrue(SaveKey::buyVoice_Kv2 + std::to_string(id))) SaveMethod::Save_HaveVoice(id);
}

void MigrateData::MigrateHaveFixed() {
    if (!Readable("BuyFixed")) return;
    for (int id = 0; id <= 18; ++id)
        if (ExistsAndTrue(SaveKey::buyFixed_Kv2 + std::to_string(id))) SaveMethod::Save_HaveFixed(id);
}

void MigrateData::MigrateHaveUnfixed() {
    if (!Readable("BuyUnfixed")) return;
    for (int id = 0; id <= 3; ++id)
        if (ExistsAndTrue(SaveKey::buyUnfixed_Kv2 + std::to_string(id))) SaveMethod::Save_HaveUnfixed(id);
}

void MigrateData::MigrateAssignUnfixed(const std::string& legacyStem, const std::string& fileName) {
    // The part before '?' is the file name; a stem without one is taken whole, since find then
    // gives npos.
    if (!Readable(legacyStem.substr(0, legacyStem.find('?')))) return;
    std::vector<int> shown;
    for (int i = 0; i <= 3; ++i) {
        const std::string address = legacyStem + std::to_string(i);
        if (L().Exists(address) && L().GetInt(address, 0) == 1) shown.push_back(i);
    }
    // An empty list must be stored too, or MakeSaveKey_Load would see no key and put item 0 back.
    S().Save(fileName, SaveKey::unfixed, shown);  // written even when empty
}

void MigrateData::MigrateAssignFixed(const std::string& legacyStem, const std::string& fileName) {
    if (!Readable(legacyStem.substr(0, legacyStem.find('?')))) return;
    for (int n = 0; n <= 15; ++n) {
        const std::string address = legacyStem + std::to_string(n);
        // A skipped slot gets no key, so FillSlots can later give it its starting content.
        if (!L().Exists(address)) continue;
        // A slot is [item, angle]; anything else would break the stage, so the default stays.
        const std::vector<int> content = L().GetIntList(address);
        if (content.size() == 2) S().Save(fileName, SaveKey::slot + std::to_string(n), content);
    }
}

}  // namespace purr
