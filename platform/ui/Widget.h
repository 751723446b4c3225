// platform/ui — on-screen widgets as plain components on game objects.
//
// A widget's state is plain data; the window draws the shown widgets in hierarchy order (roots in
// creation order, children after their parent) and the pointer reaches them through UiSystem;
// the sim reads and clicks the same widgets by name.
//
// Layout: sizes and offsets are in units of a 1280 × 720 reference canvas, scaled to fit the
// screen (a 16:9 phone shows exactly the canvas; a wider window gets more room at the sides).
// A widget hangs from its parent widget's rectangle (the screen for a top widget): either at one
// anchor point, or stretched between anchor and anchorMax. Objects without a widget pass their
// parent's rectangle on. The object's local scale shrinks or grows the widget about its pivot.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Value.h"

namespace purr::platform {

class Engine;

struct RectLayout {
    glm::vec2 anchor{0.5f, 0.5f};  // point of the parent the widget hangs from, 0..1, y down
    // When set, the widget spans from `anchor` to this point of the parent, `size` added to that span.
    std::optional<glm::vec2> anchorMax;
    glm::vec2 pivot{0.5f, 0.5f};   // point of the widget placed at the anchor
    glm::vec2 offset{0.0f, 0.0f};  // reference units from the anchor
    glm::vec2 size{200.0f, 40.0f};

    // Covers the whole parent, less `inset` reference units on every side.
    static RectLayout Fill(float inset = 0.0f);
    // At one anchor point, the widget's matching corner or side there (anchor = pivot).
    static RectLayout At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));
};

// The game's palette for widgets.
namespace ui_colors {
inline constexpr Color kCream{1.0f, 248 / 255.0f, 236 / 255.0f, 1.0f};            // #FFF8EC panels
inline constexpr Color kCoral{1.0f, 138 / 255.0f, 101 / 255.0f, 1.0f};            // #FF8A65 buttons
inline constexpr Color kTeal{38 / 255.0f, 166 / 255.0f, 154 / 255.0f, 1.0f};      // #26A69A accents
inline constexpr Color kSelected{0.0f, 229 / 255.0f, 113 / 255.0f, 1.0f};         // #00E571 selection
inline constexpr Color kBrown{78 / 255.0f, 52 / 255.0f, 46 / 255.0f, 1.0f};       // #4E342E text on light panels
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace ui_colors

class Widget : public Component {
public:
    RectLayout rect;
    bool interactable = true;
    // Whether the widget stops the pointer (from the scene and from widgets under it). Pictures and
    // controls do; text does not, so a label on a button lets the button take the press.
    bool blocksPointer = true;
    // What the widget says, for the sim's dump; empty for pictures.
    virtual std::string Text() const { return {}; }

protected:
    void OnEnable() override;

private:
    bool registered_ = false;  // known to the UI system, whose layout visits only widget trees
};

enum class TextWrap { Wrap, Overflow };

class Label : public Widget {
public:
    Label() { blocksPointer = false; }
    std::string text;  // may carry <color=#RRGGBB>…</color> tags
    bool richText = true;  // false: the text shows exactly as written (what a player typed)
    int fontSize = 28;
    Color color = ui_colors::kBrown;
    glm::vec2 alignment{0.5f, 0.5f};  // 0 left / top .. 1 right / bottom
    bool bold = false;
    TextWrap wrap = TextWrap::Wrap;
    // An outline drawn round the letters when its alpha is above 0, at ±offset reference units.
    Color outlineColor{0, 0, 0, 0};
    glm::vec2 outlineOffset{1.0f, -1.0f};
    std::string Text() const override { return text; }
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Widget {
public:
    Color color{1, 1, 1, 1};
    TextureRef sprite;  // none: a plain shape in the colour
    float cornerRadius = 0.0f;  // reference units
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::None;
    // Horizontal: 0 from the left, 1 from the right; Vertical: 0 from the bottom, 1 from the top;
    // Radial360: 0 from the bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
};

// A card that holds other widgets: cream, rounded, with a soft shadow under it.
class Panel : public Image {
public:
    Panel() {
        color = ui_colors::kCream;
        cornerRadius = 28.0f;
        rect.size = {640.0f, 420.0f};
    }
    bool shadow = true;
    Color borderColor{0, 0, 0, 0};
};

class Slider : public Widget {
public:
    float minValue = 0, maxValue = 1, value = 0;
    bool wholeNumbers = false;
    Color fillColor = ui_colors::kTeal;
    std::function<void(float)> onValueChanged;
    void SetValue(float v);
    // The value's share of the range, 0..1.
    float Normalized() const;
    void SetNormalized(float t);
    std::string Text() const override;
};

class Button : public Widget {
public:
    Button() { rect.size = {240.0f, 88.0f}; }
    std::string label;
    Color color = ui_colors::kCoral;
    Color textColor = ui_colors::kWhite;
    int fontSize = 0;  // 0: from the button's height
    TextureRef icon;   // drawn left of the label, or alone
    float cornerRadius = -1.0f;  // reference units; negative: the game's usual rounding
    std::function<void()> onClick;
    // Presses the button as a player would: nothing happens when it is not interactable or hidden.
    virtual bool Click();
    std::string Text() const override { return label; }
};

// The roots of widget trees in drawing order: creation order, overlays (UiOverlay) last.
std::vector<GameObject*> UiRoots(Engine& engine);
// `roots` in the same order: the overlays after the rest, lowest order first.
std::vector<GameObject*> OrderUiRoots(std::vector<GameObject*> roots);
// The widgets a player sees now, in drawing order.
std::vector<Widget*> ShownWidgets(Engine& engine);
// The first shown widget whose object has this name.
Widget* FindShownWidget(Engine& engine, const std::string& name);
// The same, of one kind.
template <class T>
T* FindShownWidget(Engine& engine, const std::string& name) {
    for (Widget* w : ShownWidgets(engine))
        if (auto* t = dynamic_cast<T*>(w); t && w->gameObject().Name() == name) return t;
    return nullptr;
}

}  // namespace purr::platform
