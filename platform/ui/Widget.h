// platform/ui — on-screen widgets as plain components on game objects.
//
// A widget's state is plain data; the window draws the shown widgets in hierarchy order (roots in
// creation order, children after their parent) and feeds clicks back; the sim reads and clicks the
// same widgets by name. Positions are in a 1280 × 720 reference canvas, scaled to the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/storage/Value.h"

namespace purr::platform {

class Engine;

struct RectLayout {
    glm::vec2 anchor{0.5f, 0.5f};  // point of the parent canvas the widget hangs from, 0..1, y down
    glm::vec2 pivot{0.5f, 0.5f};   // point of the widget placed at the anchor
    glm::vec2 offset{0.0f, 0.0f};  // reference pixels from the anchor
    glm::vec2 size{200.0f, 40.0f};
};

class Widget : public Component {
public:
    RectLayout rect;
    bool interactable = true;
    // What the widget says, for the sim's dump; empty for pictures.
    virtual std::string Text() const { return {}; }
};

class Label : public Widget {
public:
    std::string text;
    int fontSize = 28;
    Color color{0.306f, 0.204f, 0.180f, 1.0f};  // dark brown on light panels
    std::string Text() const override { return text; }
};

class Image : public Widget {
public:
    Color color{1, 1, 1, 1};
    float fillAmount = 1.0f;
};

class Slider : public Widget {
public:
    float minValue = 0, maxValue = 1, value = 0;
    Color fillColor{0.149f, 0.651f, 0.604f, 1.0f};  // teal
    std::function<void(float)> onValueChanged;
    void SetValue(float v);
    std::string Text() const override;
};

class Button : public Widget {
public:
    std::string label;
    Color color{1.0f, 0.541f, 0.396f, 1.0f};  // coral
    std::function<void()> onClick;
    // Presses the button as a player would: nothing happens when it is not interactable.
    bool Click();
    std::string Text() const override { return label; }
};

// The widgets a player sees now, in drawing order.
std::vector<Widget*> ShownWidgets(Engine& engine);
// The first shown widget whose object has this name.
Widget* FindShownWidget(Engine& engine, const std::string& name);

}  // namespace purr::platform
