#include "platform/ui/Widget.h"

#include <algorithm>
#include <cstdio>

#include "platform/scene/Engine.h"

namespace purr::platform {

void Slider::SetValue(float v) {
    v = std::clamp(v, minValue, maxValue);
    if (v == value) return;
    value = v;
    if (onValueChanged) onValueChanged(value);
}

std::string Slider::Text() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(value));
    return buf;
}

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    if (onClick) onClick();
    return true;
}

static void Collect(GameObject& o, std::vector<Widget*>& out) {
    if (!o.ActiveSelf() || o.Destroying()) return;
    for (Widget* w : o.GetComponents<Widget>())
        if (w->Enabled()) out.push_back(w);
    for (Transform* child : o.transform().Children()) Collect(child->Owner(), out);
}

std::vector<Widget*> ShownWidgets(Engine& engine) {
    std::vector<Widget*> out;
    for (GameObject* root : engine.Roots()) Collect(*root, out);
    return out;
}

Widget* FindShownWidget(Engine& engine, const std::string& name) {
    for (Widget* w : ShownWidgets(engine))
        if (w->gameObject().Name() == name) return w;
    return nullptr;
}

}  // namespace purr::platform
