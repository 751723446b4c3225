/*
 * Turns the widget trees into a flat list of screen rectangles. LayoutWidgets refreshes the cache
 * when the engine's stamps have moved, then Layouter walks the roots depth first, handing each
 * child a Frame with its parent's rectangle, scale, clip and alpha. Positions are worked out in
 * reference units and multiplied by the scale at the end. A parent is appended before its
 * children, so later entries lie on top; toasts are moved to the end afterwards.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/scene/Engine.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetFade.h"
#include "platform/ui/WorldAnchor.h"

namespace purr::platform {

namespace {

// What a node hands down to its children. Each node changes its own copy, so siblings don't affect
// one another.
struct Frame {
    UiRect rect;
    glm::vec2 scale;
    UiRect clip;
    bool visible = true;
    // The rectangle's size in its own reference units. Kept apart from rect/scale because a
    // pop-in starts at scale 0, where dividing the screen size by the scale gives NaN.
    glm::vec2 refSize{0.0f};
    bool overlay = false;
    float alpha = 1.0f;
};

// Screen points back to reference units; a collapsed frame (scale 0) maps every point to its origin.
glm::vec2 ToReference(glm::vec2 points, glm::vec2 scale) {
    return {std::abs(scale.x) > 1e-6f ? points.x / scale.x : 0.0f, std::abs(scale.y) > 1e-6f ? points.y / scale.y : 0.0f};
}

// A null pointer is not gone: the object simply had no such component when it was looked up.
bool Gone(const Component* c) { return c && c->Destroying(); }

// The parts of `o` the layout looks at, as GetComponent would find them now.
const UiLayoutCache::Parts& PartsOf(UiLayoutCache::Parts& p, const GameObject& o) {
    // A component being destroyed is skipped by GetComponent at once, before the stamp moves.
    bool stale = !p.found || Gone(p.toast) || Gone(p.fade) || Gone(p.safeArea) || Gone(p.anchor) || Gone(p.list);
    for (size_t i = 0; i < p.widgets.size() && !stale; ++i) stale = p.widgets[i]->Destroying();
    // Only lost components are noticed here. Added ones are caught by the component stamp, which
    // clears the whole cache in LayoutWidgets.
    if (stale) {
        p.widgets = o.GetComponents<Widget>();
        p.toast = o.GetComponent<Toast>();
        p.fade = o.GetComponent<WidgetFade>();
        p.safeArea = o.GetComponent<SafeArea>();
        p.anchor = o.GetComponent<WorldAnchor>();
        p.list = o.GetComponent<ScrollList>();
        p.found = true;
    }
    return p;
}

struct Layouter {
    glm::vec2 screen;
    SafeAreaInsets safe;
    std::vector<WidgetPlacement>& out;
    UiLayoutCache& cache;
    const Transform* leftOut;
    // One buffer for the whole walk: each Visit refills it, so a node must be done with it before
    // its children are visited.
    std::vector<Widget*> widgets;  // scratch

    // `rowRect`, when given, is the place a scroll list gives this row (in the list's units).
    void Visit(GameObject& o, const Frame& parent, const glm::vec4* rowRect) {
        if (!o.ActiveSelf() || o.Destroying() || &o.transform() == leftOut) return;
        const auto held = cache.parts.find(&o);
        // No entry means no widget on this object or below it, so the whole subtree is skipped.
        if (held == cache.parts.end()) return;
        const UiLayoutCache::Parts& parts = PartsOf(held->second, o);
        widgets.clear();
        for (Widget* w : parts.widgets)
            if (w->Enabled()) widgets.push_back(w);

        Frame mine = parent;
        if (auto* toast = parts.toast; toast && toast->Enabled()) mine.overlay = true;
        // Fades multiply down the tree: 0.5 inside 0.5 draws at 0.25.
        if (auto* fade = parts.fade; fade && fade->Enabled()) mine.alpha *= std::clamp(fade->alpha, 0.0f, 1.0f);
        // An object without enabled widgets passes its parent's frame on, and its own transform
        // scale is not applied.
        if (!widgets.empty()) {
            // Several widgets on one object all share the first enabled one's rectangle.
            const RectLayout& r = widgets.front()->rect;
            const glm::vec2 local(o.transform().LocalScale());
            const glm::vec2 parentSize = parent.refSize;
            glm::vec2 minRef, size;
            // A safe area ignores its parent's rectangle and its own anchors: it is the screen
            // less the insets.
            if (parts.safeArea) {
                const UiRect area{{safe.left, safe.top}, {screen.x - safe.right, screen.y - safe.bottom}};
                mine.rect = area;
                mine.scale = parent.scale;
                mine.refSize = ToReference(area.Size(), parent.scale);
            } else {
                if (rowRect) {
                    minRef = {(*rowRect).x, (*rowRect).y};
                    size = {(*rowRect).z, (*rowRect).w};
                } else {
                    const glm::vec2 amin = r.anchor, amax = r.anchorMax.value_or(r.anchor);
                    const glm::vec2 cornerMin = parentSize * amin, cornerMax = parentSize * amax;
                    // The size is added to the span between the anchors. In a parent 1280 wide,
                    // anchors 0 to 1 with size -40 and pivot 0.5 give a width of 1240, pivot at
                    // 640 and left edge at 20; a single anchor at 0.5 with size 200 gives a left
                    // edge at 540.
                    size = (cornerMax - cornerMin) + r.size;
                    glm::vec2 pivotAt = cornerMin + (cornerMax - cornerMin) * r.pivot + r.offset;
                    if (auto* anchor = parts.anchor) {
                        glm::vec2 p;
                        // The anchor's point is in screen points, so it is taken relative to the
                        // parent's corner before the division by its scale. On failure the hidden
                        // state passes down to the children too.
                        if (anchor->ScreenPoint(screen, p))
                            pivotAt = ToReference(p - parent.rect.min, parent.scale) + r.offset;
                        else
                            mine.visible = false;
                    }
                    minRef = pivotAt - r.pivot * size;
                }
                // The object's scale works about the pivot, as a pop-in grows from the middle.
                const glm::vec2 pivotRef = minRef + r.pivot * size;
                // With a left edge at 540, size 200, pivot 0.5 and local scale 0.5, the pivot
                // stays at 640 and the edge moves to 590.
                const glm::vec2 scaledMin = pivotRef - r.pivot * size * local;
                mine.rect.min = parent.rect.min + scaledMin * parent.scale;
                mine.rect.max = mine.rect.min + size * local * parent.scale;
                mine.scale = parent.scale * local;
                mine.refSize = size;
            }
            // Kept out of mine.visible on purpose of the children: one that sticks out of a
            // clipped parent is judged by its own rectangle. Hidden widgets still get a placement,
            // so callers must check visible.
            const bool clippedAway = mine.rect.Intersect(parent.clip).Empty();
            for (Widget* w : widgets)
                out.push_back({w, mine.rect, parent.clip, mine.scale, mine.visible && !clippedAway, mine.overlay,
                               mine.alpha});
        }

        ScrollList* list = parts.list;
        if (list && !list->Enabled()) list = nullptr;
        Frame inner = mine;
        // Only what is inside the list is cut to its window; the list itself keeps its parent's
        // clip.
        if (list) inner.clip = mine.rect.Intersect(parent.clip);
        Transform* rowsHolder = list ? (list->content ? list->content : &o.transform()) : nullptr;

        for (Transform* child : o.transform().Children()) {
            // Here the list's own children are the rows. LayRows goes through them all, so one
            // call replaces the whole loop.
            if (rowsHolder == &o.transform()) {
                LayRows(*list, o.transform(), inner);
                break;
            }
            if (rowsHolder && child == rowsHolder) {
                // The content node takes the list's window; its children are the rows.
                if (!child->Owner().ActiveSelf() || child->Owner().Destroying()) continue;
                // The content node is never visited itself, so widgets on it get no placement.
                LayRows(*list, *child, inner);
                continue;
            }
            Visit(child->Owner(), inner, nullptr);
        }
    }

    void LayRows(ScrollList& list, Transform& holder, const Frame& listFrame) {
        const glm::vec2 listSize = listFrame.refSize;
        int index = 0;
        float extent = 0.0f;
        for (Transform* child : holder.Children()) {
            GameObject& row = child->Owner();
            // Skipped rows don't advance the index, so a hidden row leaves no gap.
            if (!row.ActiveSelf() || row.Destroying()) continue;
            Widget* w = row.GetComponent<Widget>();
            const glm::vec2 rowSize = w ? w->rect.size : glm::vec2(listSize.x, 80.0f);
            const glm::vec4 at = list.RowRect(index, rowSize, listSize);
            // The scroll is added back to get the far edge in the content: at scroll 50, a row at
            // y 130 and 80 high reaches 260.
            extent = std::max(extent, list.Horizontal() ? at.x + at.z + list.Scroll() : at.y + at.w + list.Scroll());
            Visit(row, listFrame, &at);
            ++index;
        }
        // Laying out also tells the list how long its content is; with no rows that is just the
        // padding.
        list.SetContentExtent(extent + list.padding, list.Horizontal() ? listSize.x : listSize.y);
    }
};

}  // namespace

// A 1920 × 1440 screen gives min(1.5, 2) = 1.5, hence a root of 1280 × 960 units. The floor keeps
// the division by this scale finite on a screen of size 0.
float CanvasScale(glm::vec2 screen) { return std::max(1e-3f, std::min(screen.x / kCanvasWidth, screen.y / kCanvasHeight)); }

std::vector<WidgetPlacement> LayoutWidgets(Engine& engine, glm::vec2 screen, const SafeAreaInsets& safe,
                                           const Transform* leftOut) {
    std::vector<WidgetPlacement> out;
    // Only the trees that hold widgets are walked; bones, bodies and the stage have none.
    UiSystem* ui = engine.FindService<UiSystem>();
    if (!ui) return out;  // no widget was ever shown
    UiLayoutCache& cache = ui->LayoutCache();
    const std::vector<WeakRef<Widget>>& registered = ui->Registered();
    if (cache.componentStamp != engine.ComponentStamp() || cache.hierarchyStamp != engine.HierarchyStamp() ||
        cache.registered != registered.size()) {
        cache.componentStamp = engine.ComponentStamp();
        cache.hierarchyStamp = engine.HierarchyStamp();
        cache.registered = registered.size();
        cache.parts.clear();
        // Climbs from each widget towards its root and stops at the first object already entered,
        // whose ancestors were entered with it.
        for (const WeakRef<Widget>& w : registered)
            for (const Transform* t = &w->transform(); t && cache.parts.try_emplace(&t->Owner()).second; t = t->Parent()) {
            }
        cache.roots.clear();
        for (GameObject* o : engine.Roots())
            if (cache.parts.count(o)) cache.roots.push_back(o);
    }
    out.reserve(cache.placements);
    Layouter l{screen, safe, out, cache, leftOut, {}};
    const float s = CanvasScale(screen);
    const Frame root{{{0.0f, 0.0f}, screen}, {s, s}, {{0.0f, 0.0f}, screen}, true, screen / s};
    for (GameObject* o : OrderUiRoots(cache.roots))
        if (!o->Destroying()) l.Visit(*o, root, nullptr);
    const auto under = [](const WidgetPlacement& p) { return !p.overlay; };
    // The stable partition keeps hierarchy order within both groups, so what a toast holds still
    // draws over the toast.
    if (!std::all_of(out.begin(), out.end(), under)) std::stable_partition(out.begin(), out.end(), under);
    cache.placements = out.size();
    return out;
}

}  // namespace purr::platform
