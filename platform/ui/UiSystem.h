// platform/ui — the pointer and the keyboard on the widgets. One per engine (a service, made by the
// first widget), it runs right after the frame's input step, before any Update:
//
//   press on a button, release on it      → Click (a drag that scrolls a list cancels it)
//   press or drag on a slider             → its value follows the finger
//   press on a joystick, drag, release    → its axes, fed to the input stick it drives
//   press on a text field                 → focus; typing goes there until Enter or a press elsewhere
//
// Hidden widgets take nothing; a widget that is not interactable still stops the pointer.
// The scene asks before it reacts to the pointer: a press that began on a widget is the UI's
// (UiPointerCaptured) until the next press, and UiBlocksPointer tells whether a widget covers a point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/WeakRef.h"
#include "platform/ui/UiLayout.h"

namespace purr::platform {

class Engine;
class InputField;
class ScrollList;
class Widget;

class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    static UiSystem& Of(Engine& engine);

    // Widget places on the game's screen now.
    std::vector<WidgetPlacement> Layout() const;
    // The same without the widgets in one tree (say one that wants to know only what lies about it).
    std::vector<WidgetPlacement> LayoutWithout(const Transform& leftOut) const;
    // The painter's layout of the frame just ended, on a screen of `screenSize`; the next frame's
    // input step uses it again when nothing has changed in between, so a frame lays out once.
    const std::vector<WidgetPlacement>& PaintLayout(glm::vec2 screenSize);
    // Every widget that has been enabled (the layout visits only the trees that hold one).
    void Register(Widget& widget);
    const std::vector<WeakRef<Widget>>& Registered();
    UiLayoutCache& LayoutCache() const { return layoutCache_; }
    // The topmost shown widget that stops the pointer at `point` (screen points), or null.
    Widget* HitTest(glm::vec2 point) const;
    // Where a finger would press `target` now: a point of its shown part that the hit test gives
    // to it. False, with why not in `why`, when it is off the screen, has no size yet (a card
    // popping in), does not take the pointer, or is covered ("covered by \"dimmer\"").
    // `cover`, when given, gets the widget on top.
    bool FingerPoint(const Widget& target, glm::vec2& point, std::string& why, Widget** cover = nullptr) const;
    bool PointerCaptured() const { return captured_; }
    Widget* Pressed() const { return pressed_.Get(); }
    // The widget under the resting pointer (for hover looks), or null.
    Widget* Hovered() const;

    InputField* Focused() const;
    void SetFocus(InputField* field);
    void TypeText(std::string_view utf8);
    void Backspace();
    void SubmitFocused();
    // The mouse wheel: scrolls the list under `point`; true when one took it.
    bool Wheel(glm::vec2 point, float notches);

    void SetSafeAreaInsets(const SafeAreaInsets& insets) { safeArea_ = insets; }
    const SafeAreaInsets& SafeArea() const { return safeArea_; }

    // The frame's pointer step; the engine's input step calls it.
    void Dispatch();

private:
    Widget* HitTest(const std::vector<WidgetPlacement>& layout, glm::vec2 point, const WidgetPlacement** where) const;
    void Press(glm::vec2 point, const std::vector<WidgetPlacement>& layout);
    void Drag(glm::vec2 point, const std::vector<WidgetPlacement>& layout);
    void Release(glm::vec2 point, const std::vector<WidgetPlacement>& layout);

    // The painter's layout, for the next input step while it still holds.
    const std::vector<WidgetPlacement>* LayoutForInput();
    void ForgetPaintLayout() { paintValid_ = false; }

    Engine& engine_;
    SafeAreaInsets safeArea_;
    std::vector<WeakRef<Widget>> widgets_;
    mutable UiLayoutCache layoutCache_;
    std::vector<WidgetPlacement> paintLayout_;
    bool paintValid_ = false;
    std::uint64_t paintFrame_ = 0, paintHierarchy_ = 0;
    glm::vec2 paintScreen_{0.0f};
    bool captured_ = false;
    WeakRef<Widget> pressed_;
    WeakRef<ScrollList> dragList_;
    WeakRef<InputField> focused_;
    glm::vec2 pressPoint_{0.0f};
    float scrollAtPress_ = 0.0f;
    bool scrolling_ = false;
};

// Whether a shown widget stops the pointer at `point` (screen points).
bool UiBlocksPointer(Engine& engine, glm::vec2 point);
// Whether the pointer's current (or just ended) press began on a widget.
bool UiPointerCaptured(Engine& engine);

}  // namespace purr::platform
