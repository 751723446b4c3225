// economy — the marker of one furniture slot in the editor: blue while idle, blinking red and blue
// while it is the slot being edited. Its collider (tagged "SlotAura") takes the touches.
#pragma once

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

namespace purr {

class SlotAura : public platform::Component {
public:
    enum class State { Normal = 0, Editing = 1 };
    enum class ColorState { Blue = 0, Red = 1 };
    static constexpr float kBlinkSeconds = 0.5f;

    State state = State::Normal;
    int num = 0;
    platform::MaterialRef normal;   // blue
    platform::MaterialRef editing;  // red
    platform::MeshRenderer* mr = nullptr;
    platform::GameObject* contentItem = nullptr;
    float elapsedTime = 0;
    ColorState matColor = ColorState::Blue;

    void ChangeState(State next);

protected:
    void Update() override;

private:
    void SetColor(ColorState color);
};

}  // namespace purr
