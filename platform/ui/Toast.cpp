/*
 * Ages a toast by the engine's frame time, derives its opacity from that age, and destroys its
 * game object once a positive duration has passed.
 */
#include "platform/ui/Toast.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace purr::platform {

namespace {
constexpr float kFadeIn = 0.2f, kFadeOut = 0.35f;
}

float Toast::Opacity() const {
    float a = std::clamp(age_ / kFadeIn, 0.0f, 1.0f);
    // At age 3.825 of 4, 0.175 / 0.35 gives 0.5. Duration 0 skips the fade-out.
    if (duration > 0) a = std::min(a, std::clamp((duration - age_) / kFadeOut, 0.0f, 1.0f));
    return a;
}

void Toast::Update() {
    age_ += engine().Time().deltaTime;
    if (duration > 0 && age_ >= duration) engine().Destroy(&gameObject());
}

Toast& ShowToast(Engine& engine, Transform* parent, std::string text, float seconds, ToastStyle style) {
    GameObject& o = engine.CreateGameObject("Toast", parent);
    auto& toast = o.AddComponent<Toast>();
    toast.text = std::move(text);
    toast.duration = seconds;
    toast.style = style;
    return toast;
}

}  // namespace purr::platform
