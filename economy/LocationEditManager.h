// economy — the furniture editor's state: nothing chosen, a slot chosen, a new item being placed,
// or a placed item being edited.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class SlotManager;
class UIinLocationEdit;

class LocationEditManager : public platform::Component {
public:
    enum class State { Top = 0, SelectSlot = 1, Fixed_Add = 2, Fixed_Existing = 3 };

    UIinLocationEdit* uiInLocationEdit = nullptr;
    SlotManager* slotManager = nullptr;
    State state = State::Top;

    // The state and the controls that go with it.
    void ChangeState(State next);

protected:
    void Awake() override;
};

}  // namespace purr
