/*
 * Builds layout rectangles, changes slider values, passes on button clicks and works out which
 * widgets a player sees and in what order. UiRoots sorts the engine's roots, ShownWidgets walks
 * them through Collect, and FindShownWidget searches the result by name. Widgets inside an enabled
 * toast go to a second list that is appended last. The list holds plain pointers gathered afresh
 * on each call, so it should not be kept across changes to the scene.
 */
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>

#include "platform/scene/Engine.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/UiSystem.h"

namespace purr::platform {

RectLayout RectLayout::Fill(float inset) {
    RectLayout r;
    r.anchor = {0.0f, 0.0f};
    r.anchorMax = glm::vec2(1.0f, 1.0f);
    r.pivot = {0.5f, 0.5f};
    // The size is added to the stretched span, so an inset of 10 gives -20, which the centred
    // pivot shares out as 10 on each side.
    r.size = glm::vec2(-2.0f * inset);
    return r;
}

RectLayout RectLayout::At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    RectLayout r;
    r.anchor = anchor;
    r.pivot = anchor;
    r.size = size;
    r.offset = offset;
    return r;
}

// Any widget brings the toolkit's pointer handling with it.
void Widget::OnEnable() {
    // The flag stays set through a disable, so switching a widget off and on does not register it
    // twice.
    if (registered_) return;
    registered_ = true;
    UiSystem::Of(engine()).Register(*this);
}

void Slider::SetValue(float v) {
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    // The callback runs only on a real change, so a handler that sets the same value again does
    // not recurse.
    if (v == value) return;
    value = v;
    if (onValueChanged) onValueChanged(value);
}

float Slider::Normalized() const {
    const float range = maxValue - minValue;
    // This also holds for a reversed range: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return range != 0 ? std::clamp((value - minValue) / range, 0.0f, 1.0f) : 0.0f;
}

void Slider::SetNormalized(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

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

static void Collect(GameObject& o, std::vector<Widget*>& out, std::vector<Widget*>& overlay, bool inToast) {
    // An inactive object hides its whole subtree, while a disabled widget hides only itself and
    // its children are still visited.
    if (!o.ActiveSelf() || o.Destroying()) return;
    if (auto* toast = o.GetComponent<Toast>(); toast && toast->Enabled()) inToast = true;
    for (Widget* w : o.GetComponents<Widget>())
        if (w->Enabled()) (inToast ? overlay : out).push_back(w);
    for (Transform* child : o.transform().Children()) Collect(child->Owner(), out, overlay, inToast);
}

std::vector<GameObject*> OrderUiRoots(std::vector<GameObject*> roots) {
    // Each root's place looked up once, not at every comparison of the sort.
    std::vector<std::pair<long long, GameObject*>> keyed;
    keyed.reserve(roots.size());
    for (GameObject* o : roots) {
        const UiOverlay* overlay = o->GetComponent<UiOverlay>();
        // Plain roots get 0 and overlays at least 1: order INT_MIN gives 1 and order 0 gives
        // 2147483649, hence the wider type.
        keyed.emplace_back(overlay ? 1 + static_cast<long long>(overlay->order) - static_cast<long long>(INT_MIN) : 0LL, o);
    }
    // Stability keeps roots with equal keys in the order they came in.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) roots[i] = keyed[i].second;
    return roots;
}

std::vector<GameObject*> UiRoots(Engine& engine) { return OrderUiRoots(engine.Roots()); }

std::vector<Widget*> ShownWidgets(Engine& engine) {
    // In drawing order: toasts last, as LayoutWidgets puts them.
    std::vector<Widget*> out, overlay;
    for (GameObject* root : UiRoots(engine)) Collect(*root, out, overlay, false);
    out.insert(out.end(), overlay.begin(), overlay.end());
    return out;
}

Widget* FindShownWidget(Engine& engine, const std::string& name) {
    for (Widget* w : ShownWidgets(engine))
        if (w->gameObject().Name() == name) return w;
    return nullptr;
}

}  // namespace purr::platform
