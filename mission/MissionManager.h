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

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool sentQuitTime_ = false;
};

}  // namespace purr
