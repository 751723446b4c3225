// platform/ui — where each shown widget lands on the screen, in drawing order. Plain math on the
// widgets' rects (and, for world anchors, the camera), so tests and the sim place and press
// widgets exactly as the window draws them.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

namespace purr::platform {

class Engine;
class GameObject;
class Transform;
class Widget;
class Toast;
class WidgetFade;
class SafeArea;
class WorldAnchor;
class ScrollList;

inline constexpr float kCanvasWidth = 1280.0f, kCanvasHeight = 720.0f;

struct UiRect {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    UiRect Intersect(const UiRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
};

struct WidgetPlacement {
    Widget* widget = nullptr;
    UiRect rect;           // screen points (window coordinates, y down)
    UiRect clip;           // the part that may show and take presses
    glm::vec2 scale{1.0f}; // screen points per reference unit, the objects' scales included
    bool visible = true;   // false behind the camera (world anchors) or clipped away
    bool overlay = false;  // a toast and what it holds: drawn and hit-tested above everything else
    float alpha = 1.0f;    // the product of the WidgetFade alphas above it, 1 when none
};

struct SafeAreaInsets {
    float left = 0, top = 0, right = 0, bottom = 0;  // screen points
};

// What the layout learns of the widget trees: which objects hold a widget on or below them, the
// roots among them, and the parts each object carries. Kept by the UI system while no component
// is added or freed, no parent or active flag changes and no widget registers.
struct UiLayoutCache {
    struct Parts {
        std::vector<Widget*> widgets;
        Toast* toast = nullptr;
        WidgetFade* fade = nullptr;
        SafeArea* safeArea = nullptr;
        WorldAnchor* anchor = nullptr;
        ScrollList* list = nullptr;
        bool found = false;  // the parts above have been looked up
    };
    std::uint64_t componentStamp = 0, hierarchyStamp = 0;
    size_t registered = 0;
    size_t placements = 0;  // how many the last layout placed
    std::vector<GameObject*> roots;  // the roots that hold widgets, in the engine's order
    // One entry for every object that holds a widget on or below it, and only for those.
    std::unordered_map<const GameObject*, Parts> parts;
};

// Screen points per reference unit for a screen: the 1280 × 720 canvas fitted inside it.
float CanvasScale(glm::vec2 screenSize);
// Every shown widget's place on a screen of `screenSize` points, in drawing order: hierarchy order,
// then the toasts, which tell of something that just happened and must never hide under a dialog.
// `leftOut`, when given, is a tree whose widgets are not placed (nor walked).
std::vector<WidgetPlacement> LayoutWidgets(Engine& engine, glm::vec2 screenSize, const SafeAreaInsets& safeArea = {},
                                           const Transform* leftOut = nullptr);

}  // namespace purr::platform
