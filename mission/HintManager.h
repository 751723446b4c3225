// mission — the hint: once, at the course's hint time, a button that plays a rewarded video and
// then marks every item still hidden and turns the camera to one of them.
#pragma once

#include <memory>

#include "mission/RewardedVideo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace purr {

class MainCamParent_TP;
class SE_Mission;

class HintManager : public platform::Component {
public:
    std::shared_ptr<const platform::Prefab> hintMarker;  // hung on each item
    platform::GameObject* hintBtn = nullptr;
    MainCamParent_TP* mainCamParent = nullptr;
    SE_Mission* se_mission = nullptr;
    RewardedVideo* rewardedVideo = nullptr;  // none: never ready

    // Shows the button only if a video is ready now.
    void ShowHintBtn();
    void HintBtn();
    void OnRewarded();
    bool VideoReady() const { return rewardedVideo && rewardedVideo->Ready(); }

    // The video source every mission scene uses (the adverts layer sets it).
    inline static RewardedVideo* defaultVideo = nullptr;

protected:
    void Awake() override;
};

}  // namespace purr
