/*
 * Flips toggles on a click; turning one on turns off the others in its group, and their callbacks
 * run before its own.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace purr::platform {

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn == on) return;
    isOn = on;
    // The nested calls pass false, so they skip this loop and go no deeper.
    if (on && group)
        for (Toggle* other : group->toggles)
            if (other != this && other->isOn) other->SetIsOn(false, notify);
    if (notify && onValueChanged) onValueChanged(isOn);
}

bool Toggle::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    const bool mayTurnOff = !group || group->allowSwitchOff;
    // Without allowSwitchOff a toggle that is on stays on, yet onClick still runs.
    if (!isOn || mayTurnOff) SetIsOn(!isOn);
    if (onClick) onClick();
    return true;
}

void ToggleGroup::Add(Toggle& toggle) {
    if (std::find(toggles.begin(), toggles.end(), &toggle) == toggles.end()) toggles.push_back(&toggle);
    toggle.group = this;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles)
        if (t->isOn) return t;
    return nullptr;
}

}  // namespace purr::platform
