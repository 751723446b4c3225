// platform/ui — a box that is on or off (the sex choice, the online switch). A toggle is a button,
// so a press (or the sim's click) flips it; in a group, pressing one turns the others off.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace purr::platform {

class ToggleGroup;

class Toggle : public Button {
public:
    Toggle() {
        rect.size = {72.0f, 72.0f};
        color = ui_colors::kTeal;
        textColor = ui_colors::kBrown;
    }
    bool isOn = false;
    ToggleGroup* group = nullptr;
    std::function<void(bool)> onValueChanged;

    // Sets the state; tells onValueChanged (and the group) only when it changes and `notify`.
    void SetIsOn(bool on, bool notify = true);
    // Turns it on, or off when allowed (a group without allowSwitchOff keeps one on).
    bool Click() override;
    // "on" or "off": what a player reads off the box.
    std::string Text() const override { return isOn ? "on" : "off"; }
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    std::vector<Toggle*> toggles;
    void Add(Toggle& toggle);
    Toggle* ActiveToggle() const;
};

}  // namespace purr::platform
