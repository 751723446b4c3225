// mission — the course's rules while it runs: the score, the one hint offer, clearing (coins
// and the next course), and the time played for analytics.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace purr {

class HintManager;
class MissionStageGenerator;
class SE_Mission;
class UIinMission;

class MissionManager : public platform::Component {
public:
    MissionStageGenerator* missionStageGenerator = nullptr;
    int score = 0;
    int goalScore = 0;
    UIinMission* uiInMission = nullptr;
    SE_Mission* se_mission = nullptr;
    bool cleared = false;
    float playTime = 0;
    bool showedHintBtn = false;
    HintManager* hintManager = nullptr;

    void GetTarget();
    void OnClear();
    void SendQuitTime();

    // Where analytics events go and whether they may (the analytics layer sets these); by
    // default an event goes only to the event log.
    using EventSink = std::function<void(std::string_view event, std::string_view key, int value)>;
    inline static EventSink sendEvent;
    inline static std::function<bool()> cannotSend;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool sentQuitTime_ = false;
};

}  // namespace purr
