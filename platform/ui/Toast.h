// platform/ui — a short message in a pill near the bottom of the screen that fades in, stays for
// `duration` seconds and removes its object (0: stays until removed). Light: cream with brown text;
// Dark: black with white text.
#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace purr::platform {

class Transform;

enum class ToastStyle { Light, Dark };

class Toast : public Widget {
public:
    Toast() {
        rect = RectLayout::At({0.5f, 1.0f}, {760.0f, 96.0f}, {0.0f, -120.0f});
        blocksPointer = false;
        interactable = false;
    }
    std::string text;
    ToastStyle style = ToastStyle::Light;
    float duration = 4.0f;
    int fontSize = 30;
    Color outlineColor{0, 0, 0, 0};  // around the letters when its alpha is above 0

    float Age() const { return age_; }
    // 0..1: how much of it shows now (fading in and out).
    float Opacity() const;
    std::string Text() const override { return text; }

protected:
    void Update() override;

private:
    float age_ = 0.0f;
};

// Puts up a toast named "Toast" under `parent` (the screen when null).
Toast& ShowToast(Engine& engine, Transform* parent, std::string text, float seconds,
                 ToastStyle style = ToastStyle::Light);

}  // namespace purr::platform
