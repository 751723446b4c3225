// mission — the hint: once, at the course's hint time, a button that plays a rewarded video and
// then marks every item still hidden and turns the camera to one of them.
#pragma once

#include <memory>

#include "platform/scene/Engine.h"
#include "services/RewardVidCommon.h"

namespace purr {

class MainCamParent_TP;
class SE_Mission;

class HintManager : public RewardVidCommon {
public:
    std::shared_ptr<const platform::Prefab> hintMarker;  // hung on each item
    platform::GameObject* hintBtn = nullptr;
    MainCamParent_TP* mainCamParent = nullptr;
    SE_Mission* se_mission = nullptr;

    // Shows the button only if a video of either network is ready now.
    void ShowHintBtn();
    void HintBtn();
    void OnRewarded() override;

protected:
    void Awake() override;
};

}  // namespace purr
