#include "storage/SaveMethodCat.h"

#include <algorithm>

#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"

namespace purr {

namespace {
platform::Storage& S() { return platform::Stores::Current(); }
int LoadInt(int index, const std::string& key, int def) {
    return S().LoadInt(SaveMethodCat::GetFileName(index), key, def);
}
void SaveInt(int index, const std::string& key, int value) { S().Save(SaveMethodCat::GetFileName(index), key, value); }
}  // namespace

std::string SaveMethodCat::GetFileName(int index) { return "C" + std::to_string(index) + ".kv3"; }

void SaveMethodCat::SaveName(int index, const std::string& value) { S().Save(GetFileName(index), SaveKey::name, value); }
std::string SaveMethodCat::GetName(int index) { return S().LoadString(GetFileName(index), SaveKey::name, "Max"); }
std::string SaveMethodCat::GetName_Locked() { return GetName(SaveMethod::GetLockedCatIndex()); }
void SaveMethodCat::SaveNameColor(int index, const platform::Color& value) {
    S().Save(GetFileName(index), SaveKey::nameColor, value);
}
platform::Color SaveMethodCat::GetNameColor(int index) {
    return S().LoadColor(GetFileName(index), SaveKey::nameColor, platform::Color{1, 1, 1, 1});
}

void SaveMethodCat::SaveExp(int index, int value) { SaveInt(index, SaveKey::exp, value); }
int SaveMethodCat::GetExp(int index) { return LoadInt(index, SaveKey::exp, 0); }
void SaveMethodCat::SaveSex(int index, int value) { SaveInt(index, SaveKey::sex, value); }
int SaveMethodCat::GetSex(int index) { return LoadInt(index, SaveKey::sex, 0); }
void SaveMethodCat::SaveHair(int index, int value) { SaveInt(index, SaveKey::hair, value); }
int SaveMethodCat::GetHair(int index) { return LoadInt(index, SaveKey::hair, 0); }
void SaveMethodCat::SaveShape(int index, int value) { SaveInt(index, SaveKey::shape, value); }
int SaveMethodCat::GetShape(int index) { return LoadInt(index, SaveKey::shape, 1); }
void SaveMethodCat::SaveStomach(int index, int value) { SaveInt(index, SaveKey::stomach, value); }
int SaveMethodCat::GetStomach(int index) { return LoadInt(index, SaveKey::stomach, 50); }
void SaveMethodCat::SaveEmotion(int index, int value) { SaveInt(index, SaveKey::emotion, value); }
int SaveMethodCat::GetEmotion(int index) { return LoadInt(index, SaveKey::emotion, 50); }
void SaveMethodCat::SaveMissionParam(int index, int value) { SaveInt(index, SaveKey::missionParam, value); }
int SaveMethodCat::GetMissionParam(int index) { return LoadInt(index, SaveKey::missionParam, 100); }
void SaveMethodCat::SaveCollar(int index, int value) { SaveInt(index, SaveKey::collar, value); }
int SaveMethodCat::GetCollar(int index) { return LoadInt(index, SaveKey::collar, -1); }
void SaveMethodCat::SaveHat(int index, int value) { SaveInt(index, SaveKey::hat, value); }
int SaveMethodCat::GetHat(int index) { return LoadInt(index, SaveKey::hat, -1); }
void SaveMethodCat::SaveGlass(int index, int value) { SaveInt(index, SaveKey::glass, value); }
int SaveMethodCat::GetGlass(int index) { return LoadInt(index, SaveKey::glass, -1); }
void SaveMethodCat::SaveBack(int index, int value) { SaveInt(index, SaveKey::back, value); }
int SaveMethodCat::GetBack(int index) { return LoadInt(index, SaveKey::back, -1); }
void SaveMethodCat::SaveVoice(int index, int value) { SaveInt(index, SaveKey::voice, value); }
int SaveMethodCat::GetVoice(int index) { return LoadInt(index, SaveKey::voice, 0); }

std::vector<std::string> SaveMethodCat::GetSerifs(int index) {
    return S().LoadStringList(GetFileName(index), SaveKey::serifs, {});
}
void SaveMethodCat::SaveSerifs(int index, const std::vector<std::string>& value) {
    S().Save(GetFileName(index), SaveKey::serifs, value);
}
void SaveMethodCat::SaveActions(int index, const std::vector<int>& value) {
    S().Save(GetFileName(index), SaveKey::gotActions, value);
}
std::vector<int> SaveMethodCat::GetActions(int index) {
    return S().LoadIntList(GetFileName(index), SaveKey::gotActions, {});
}
std::vector<int> SaveMethodCat::GetActions_Locked() { return GetActions(SaveMethod::GetLockedCatIndex()); }
bool SaveMethodCat::IsLearnedAction(int index, int actionId) {
    const auto list = GetActions(index);
    return std::find(list.begin(), list.end(), actionId) != list.end();
}

}  // namespace purr
