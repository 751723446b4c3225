// storage — one pet's record, the keyed save file "C" + index + ".kv3". Nothing is kept in memory.
#pragma once

#include <string>
#include <vector>

#include "platform/storage/Value.h"

namespace purr {

struct SaveMethodCat {
    static std::string GetFileName(int index);

    static void SaveName(int index, const std::string& value);
    static std::string GetName(int index);
    static std::string GetName_Locked();
    static void SaveNameColor(int index, const platform::Color& value);
    static platform::Color GetNameColor(int index);
    static void SaveExp(int index, int value);
    static int GetExp(int index);
    static void SaveSex(int index, int value);
    static int GetSex(int index);
    static void SaveHair(int index, int value);
    static int GetHair(int index);
    static void SaveShape(int index, int value);
    static int GetShape(int index);
    static void SaveStomach(int index, int value);
    static int GetStomach(int index);
    static void SaveEmotion(int index, int value);
    static int GetEmotion(int index);
    static void SaveMissionParam(int index, int value);
    static int GetMissionParam(int index);
    static void SaveCollar(int index, int value);
    static int GetCollar(int index);
    static void SaveHat(int index, int value);
    static int GetHat(int index);
    static void SaveGlass(int index, int value);
    static int GetGlass(int index);
    static void SaveBack(int index, int value);
    static int GetBack(int index);
    static void SaveVoice(int index, int value);
    static int GetVoice(int index);
    static std::vector<std::string> GetSerifs(int index);
    static void SaveSerifs(int index, const std::vector<std::string>& value);
    static void SaveActions(int index, const std::vector<int>& value);
    static std::vector<int> GetActions(int index);
    static std::vector<int> GetActions_Locked();
    static bool IsLearnedAction(int index, int actionId);

    // The getters read every field that indexes a table, and the gauges and experience, within the
    // ranges the rules use (StoredBounds). This writes those bounded values back over what is out of
    // range, as the conversion of an old save does for what it copied.
    static void RepairRecord(int index);
};

}  // namespace purr
