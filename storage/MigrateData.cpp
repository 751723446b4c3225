#include "storage/MigrateData.h"

#include <optional>
#include <vector>

#include "core/TransData.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

namespace {
const platform::LegacyStore& L() {
    return platform::Stores::Legacy();
}
platform::Storage& S() {
    return platform::Stores::Current();
}
std::string PetAddress(int index, const std::string& suffix) {
    return "C" + std::to_string(index) + suffix;
}

// The old store has no type query; a value that reads differently under two defaults is not of
// the type asked for, and such a value is left alone as if it were missing.
std::optional<int> LegacyInt(const std::string& address) {
    if (!L().Exists(address)) return std::nullopt;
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
    if (SaveMethod::GetMigrateStep() == 2) return;
    if (SaveMethod::ExistsKv2SoldCollarsKey()) Migrate();
    SetMigratedFlag();
}

void MigrateData::Migrate() {
    switch (SaveMethod::GetMigrateStep()) {
        case 0:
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
    FromKv2toPref(SaveKey::coin_Kv2, SaveKey::coin);
    FromKv2toPref(SaveKey::lastCatIndex_Kv2, SaveKey::lastCatIndex);
    FromKv2toPref(SaveKey::lockedCatIndex_Kv2, SaveKey::lockedCatIndex);
}

void MigrateData::Step1to2() {
    if (auto time = LegacyDateTime(SaveKey::time_Kv2)) S().Save(SaveKey::general, SaveKey::time, *time);
    FromKv2to3_int(SaveKey::mission_Col_F_Kv2, SaveKey::mission, SaveKey::col_f);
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
    S().Flush();
}

void MigrateData::FromKv2toPref(const std::string& legacyKey, const std::string& prefKey) {
    if (auto value = LegacyInt(legacyKey)) S().SetInt(prefKey, *value);
}

void MigrateData::FromKv2to3_int(const std::string& legacyKey, const std::string& fileName,
                                 const std::string& key) {
    if (auto value = LegacyInt(legacyKey)) S().Save(fileName, key, *value);
}

void MigrateData::MigrateCatParams() {
    if (!S().HasKey(SaveKey::lastCatIndex)) return;
    const int last = SaveMethod::GetLastCatIndex();
    for (int i = 0; i <= last; ++i) {
        // Every record this version writes has "Serifs": such a pet is already converted.
        if (S().Exists(SaveMethodCat::GetFileName(i), SaveKey::serifs)) continue;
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
        FromKv2to3_serifs(i);
    }
}

void MigrateData::FromKv2to3_name(int index) {
    if (auto name = LegacyString(PetAddress(index, SaveKey::name_Kv2))) SaveMethodCat::SaveName(index, *name);
}

void MigrateData::FromKv2to3_CatIntParam(int index, const std::string& legacySuffix,
                                         const std::string& recordKey) {
    FromKv2to3_int(PetAddress(index, legacySuffix), SaveMethodCat::GetFileName(index), recordKey);
}

void MigrateData::FromKv2to3_gotActions(int index) {
    const std::string address = PetAddress(index, SaveKey::gotActions_Kv2);
    if (L().Exists(address))
        S().Save(SaveMethodCat::GetFileName(index), SaveKey::gotActions, L().GetIntList(address));
}

void MigrateData::FromKv2to3_serifs(int index) {
    const std::string address = PetAddress(index, SaveKey::serifs_Kv2);
    if (L().Exists(address))
        S().Save(SaveMethodCat::GetFileName(index), SaveKey::serifs, L().GetStringList(address));
}

bool MigrateData::ExistsAndTrue(const std::string& legacyKey) const {
    return L().Exists(legacyKey) && L().GetBool(legacyKey, false);
}

void MigrateData::MigrateHaveHat() {
    for (int id = 0; id <= 41; ++id)
        if (ExistsAndTrue(SaveKey::buyHat_Kv2 + std::to_string(id))) SaveMethod::Save_HaveHat(id);
}

void MigrateData::MigrateHaveCollar() {
    if (!L().Exists(SaveKey::soldCollars_Kv2)) return;
    for (int id : L().GetIntList(SaveKey::soldCollars_Kv2))
        if (id >= 0 && id < TransData::COUNT_ITEM_COLLAR) SaveMethod::Save_HaveCollar(id);  // no stray keys
}

void MigrateData::MigrateHaveVoice() {
    for (int id = 0; id <= 11; ++id)
        if (ExistsAndTrue(SaveKey::buyVoice_Kv2 + std::to_string(id))) SaveMethod::Save_HaveVoice(id);
}

void MigrateData::MigrateHaveFixed() {
    for (int id = 0; id <= 18; ++id)
        if (ExistsAndTrue(SaveKey::buyFixed_Kv2 + std::to_string(id))) SaveMethod::Save_HaveFixed(id);
}

void MigrateData::MigrateHaveUnfixed() {
    for (int id = 0; id <= 3; ++id)
        if (ExistsAndTrue(SaveKey::buyUnfixed_Kv2 + std::to_string(id))) SaveMethod::Save_HaveUnfixed(id);
}

void MigrateData::MigrateAssignUnfixed(const std::string& legacyStem, const std::string& fileName) {
    std::vector<int> shown;
    for (int i = 0; i <= 3; ++i) {
        const std::string address = legacyStem + std::to_string(i);
        if (L().Exists(address) && L().GetInt(address, 0) == 1) shown.push_back(i);
    }
    S().Save(fileName, SaveKey::unfixed, shown);  // written even when empty
}

void MigrateData::MigrateAssignFixed(const std::string& legacyStem, const std::string& fileName) {
    for (int n = 0; n <= 15; ++n) {
        const std::string address = legacyStem + std::to_string(n);
        if (!L().Exists(address)) continue;
        // A slot is [item, angle]; anything else would break the stage, so the default stays.
        const std::vector<int> content = L().GetIntList(address);
        if (content.size() == 2) S().Save(fileName, SaveKey::slot + std::to_string(n), content);
    }
}

}  // namespace purr
