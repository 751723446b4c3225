// economy — the finger that shows a new player to touch a slot marker; gone for good once a slot
// has been touched.
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace purr {

class FingerInst_LocationEdit : public platform::Component {
public:
    platform::Widget* finger = nullptr;  // bobs up and down
    float range = 14.0f;                 // reference units
    float speed = 3.0f;                  // bobs per second, roughly

    void Hide();

protected:
    void Start() override;
    void Update() override;

private:
    float baseY_ = 0, t_ = 0;
};

}  // namespace purr
