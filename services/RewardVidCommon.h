// services — the base of everything that grants something for a watched video (the daily
// present, the mission hints). ShowRewardedVid plays the first network's video if one is ready,
// else the second's; whichever plays calls OnRewarded on this component once it was watched to
// its end, and never for a skipped one.
//
//   class HintManager : public RewardVidCommon { void OnRewarded() override { ... } };
//   if (PrimaryVidLoaded() || SecondaryVidLoaded()) ShowRewardedVid();
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace purr {

class RewardVidCommon : public platform::Component {
public:
    // What the video pays for, in the analytics event of a finished video ("Present", "Hint").
    std::string rewardType = "Reward";

    // Plays a ready video; with none ready nothing happens (and nothing is granted).
    void ShowRewardedVid();
    bool PrimaryVidLoaded() const;
    bool SecondaryVidLoaded() const;
    // Called once for a video watched to its end. Does nothing here.
    virtual void OnRewarded() {}
};

}  // namespace purr
