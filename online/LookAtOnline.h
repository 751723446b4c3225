// online — the head gaze of every avatar: it turns towards the heads of other avatars near it,
// and holds still during a moonwalk, a short pause after sleeping or eating, and motions that
// move the head themselves.
#pragma once

#include "pet/DetectorCommon.h"
#include "pet/LookAtCommon.h"

namespace purr {

class MotionOnline;

class LookAtOnline : public LookAtCommon {
public:
    MotionOnline* motionOnline = nullptr;

    // Scales the perception collider with its pet and moves it up and ahead of it.
    void SetSizePos(float size);
    bool IsNotUseLookIKMotion() const override;

protected:
    void SetIK() override;
};

class DetectorOnline : public DetectorCommon {
public:
    void SetSelfHead() override;

protected:
    void Update() override;
};

}  // namespace purr
