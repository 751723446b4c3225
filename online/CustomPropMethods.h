// online — the only writer and reader of the room's property tables: each player's "P" (the
// locked pet's looks and status), "N" (its name colour) and "H" (hearts received), and the room's
// stage "G", "C", "B", "R" that the master client draws. A reader takes a value only under the
// type it expects and otherwise reads the default.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/net/NetValue.h"

namespace purr {

struct CustomPropMethods {
    inline static const std::string INT_PARAMS = "P";
    inline static const std::string NAME_COLOR = "N";
    inline static const std::string HEART = "H";
    inline static const std::string GENERAL_STATE = "G";
    inline static const std::string SLOT_CIRCLE = "C";
    inline static const std::string SLOT_BIG = "B";
    inline static const std::string SLOT_RECT = "R";

    static constexpr int LEVEL = 0, SEX = 1, VOICE = 2, HAIR = 3, HAT = 4, COLLAR = 5, BACK = 6, GLASS = 7,
                         SHAPE = 8;
    static constexpr int INT_PARAMS_COUNT = 9;

    static void SetPlayerProps();
    static platform::NetIntArray MakeIntParams(int catIndex);
    static platform::NetIntArray GetIntParams(const platform::NetTable& playerProps);
    static void SetHeart();
    static int GetPlayerHeart(const platform::NetTable& playerProps);
    static std::string GetPlayerNameColor(const platform::NetTable& playerProps);

    static void SetStageParams(const platform::NetIntArray& general, const platform::NetIntDict& circle,
                               const platform::NetIntArray& big, const platform::NetIntArray& rect);
    static platform::NetIntArray GetStageParams_General();
    static platform::NetIntDict GetStageParams_Slot_Circle();
    static platform::NetIntArray GetStageParams_Slot_Big();
    static platform::NetIntArray GetStageParams_Slot_Rect();
};

}  // namespace purr
