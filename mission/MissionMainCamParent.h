// mission — the course's camera rig: at the start it faces the middle of the stage.
#pragma once

#include "mission/MainCamParent_TP.h"

namespace purr {

class MissionStageGenerator;

class MissionMainCamParent : public MainCamParent_TP {
public:
    MissionStageGenerator* missionStageGenerator = nullptr;

protected:
    void Start() override;
};

}  // namespace purr
