// economy — a touch on a slot marker in the furniture editor (not on a control) chooses that slot.
#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace purr {

class SlotManager;

class SlotAuraTouch : public platform::Component {
public:
    platform::Camera* editCam = nullptr;
    SlotManager* slotManager = nullptr;

protected:
    void Update() override;
};

}  // namespace purr
