// economy — the daily present: once per half-day a box stands on the floor near the player, but
// only while a rewarded video is ready. Touching it opens the present dialog; its button plays
// the video, and a video watched to its end pays 100 coins and closes the half-day's present.
#pragma once

#include <string>

#include "services/RewardVidCommon.h"

namespace purr {

namespace platform {
class GameObject;
}
class DialogCommon;
class SE_Common;
class UIinPlay;

class PresentManager : public RewardVidCommon {
public:
    static constexpr int REWARD = 1000;  // coin units: 100 shown coins
    static constexpr float TOAST_SECONDS = 2.0f;

    platform::GameObject* presentBox = nullptr;  // tagged "Present"
    float presentPosX = 0.2202f;                 // half the width of the box's place
    DialogCommon* presentDialog = nullptr;
    UIinPlay* uiInPlayScript = nullptr;
    SE_Common* generalSE = nullptr;
    std::string nowTxt;        // the half-day when the scene opened
    bool dateUpdated = false;  // this half-day's present has not been collected
    bool vidLoaded = false;    // the box has been shown

    PresentManager() { rewardType = "Present"; }

    // The box was touched.
    void OpenPresentDialog();
    // The dialog's play button.
    void PlayVidBtn();
    void OnRewarded() override;
    void ShowPresentBox();
    void SetPresentPos();

protected:
    void Start() override;
    void Update() override;

private:
    bool VideoReady() const { return PrimaryVidLoaded() || SecondaryVidLoaded(); }
};

}  // namespace purr
