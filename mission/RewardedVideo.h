// mission — what the hint needs of the rewarded adverts: whether a video is ready, and showing
// one that calls back once the player has earned the reward. Until an advert network is wired in,
// there is none and the hint is never offered.
#pragma once

#include <functional>

namespace purr {

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual bool Ready() const = 0;
    // Plays a video; `onRewarded` runs only if it was watched to the end.
    virtual void Show(std::function<void()> onRewarded) = 0;
};

}  // namespace purr
