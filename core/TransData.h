// core — the game's shared constants and the few values that outlive a scene.
#pragma once

#include <string>

namespace purr {

struct TransData {
    // Scene names.
    inline static const std::string loadScene = "Load";
    inline static const std::string makingScene = "Making";
    inline static const std::string playScene = "PlayScene";
    inline static const std::string buyScene = "Buy";
    inline static const std::string editScene = "Edit";
    inline static const std::string locationEditScene = "LocationEdit";
    inline static const std::string missionScene = "Mission";
    inline static const std::string onlineScene = "Online";

    static constexpr int GAGE_MAXVALUE = 300;
    static constexpr int RECOVERY_PER_PAT = 20;
    static constexpr int MISSION_PARAM_MAX = 600;
    static constexpr int EXP_FOR_LV2 = 400;
    static constexpr float PosRangeOnStage = 2.82f;
    static constexpr float PAPER_THICKNESS = 0.01f;
    static constexpr int HEART = 0;
    static constexpr int STAR = 1;
    inline static const std::string PAUSE = "PAUSE";
    inline static const std::string RESUME = "RESUME";
    static constexpr int INIT_DOG_VOICE = 19;
    // The most pets a home holds (indices 0 .. 99): a bound for a stored or converted last index,
    // and for the shop, which offers no further pet beyond it.
    static constexpr int CAT_COUNT_MAX = 100;
    static constexpr int COUNT_ITEM_HAT = 70;
    static constexpr int COUNT_ITEM_GLASS = 30;
    static constexpr int COUNT_ITEM_COLLAR = 13;
    static constexpr int COUNT_ITEM_BACK = 16;
    static constexpr int COUNT_ITEM_VOICE = 21;
    static constexpr int COUNT_ITEM_FIXED = 19;
    static constexpr int COUNT_ITEM_UNFIXED = 4;
    inline static const std::string rewardedVideo = "rewardedVideo";

#ifdef PURR_DEVELOPING
    static constexpr bool DEVELOPING = true;
#else
    static constexpr bool DEVELOPING = false;
#endif

    // Outlives scenes; reset with the other process-wide values (ResetProcessState).
    inline static int interPointCount = 1;
};

}  // namespace purr
