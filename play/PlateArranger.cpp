/*
 * Lays the child plates out afresh every LateUpdate. Arrange measures and scales the usable
 * children, sorts them nearest first, gathers the controls from the UI layout, then moves each
 * shown plate clear and picks its alpha. PlaceHints comes after that, because it keeps off the
 * plates that stay visible. Positions are worked out in screen points: multiplying by k turns
 * widget units into points, and dividing by k turns a shift back into an offset.
 */
#include "play/PlateArranger.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetFade.h"
#include "platform/ui/WorldAnchor.h"

namespace purr {

using platform::UiRect;

namespace {

// Without the check, a rect inverted on both axes would multiply to a positive area.
float Area(const UiRect& r) {
    return r.Empty() ? 0.0f : r.Size().x * r.Size().y;
}

UiRect Moved(const UiRect& r, glm::vec2 by) {
    return {r.min + by, r.max + by};
}

// What a plate must keep off: the buttons, sticks and toggles, and the small cards that carry
// them (the coin pill, the top plate); not the dimmers and full cards of dialogs, which lie over
// the plates anyway.
bool IsObstacle(const platform::WidgetPlacement& p, const platform::Transform& plates, glm::vec2 screen) {
    if (!p.visible || p.overlay || p.alpha <= 0.0f || !p.widget->blocksPointer) return false;
    // Needed when the layout includes the plates' own trees, or a plate would have to avoid
    // itself.
    if (p.widget->transform().IsChildOf(plates)) return false;
    const platform::Widget* w = p.widget;
    if (dynamic_cast<const platform::Button*>(w) || dynamic_cast<const platform::Joystick*>(w) ||
        dynamic_cast<const platform::Toggle*>(w) || dynamic_cast<const platform::Slider*>(w))
        return true;
    // Judged by the part left after clipping. On a 1000 by 2000 screen the limit is 160000: a 300
    // by 400 card is an obstacle, a 500 by 400 one is not.
    return Area(p.rect.Intersect(p.clip)) < screen.x * screen.y * 0.08f;
}

}  // namespace

void PlateArranger::AddHint(platform::GameObject& hint) {
    auto* w = hint.GetComponent<platform::Widget>();
    // The offset is read once, here, because PlaceHints overwrites it on each run. Adding a hint
    // again later would take its shifted place for the wanted one.
    hints_.push_back({&hint, w ? w->rect.offset : glm::vec2(0.0f)});
}

void PlateArranger::AddFixedHint(platform::GameObject& hint) {
    fixedHints_.emplace_back(&hint);
}

void PlateArranger::LateUpdate() {
    Arrange(engine().Time().deltaTime);
}

void PlateArranger::Arrange(float dt) {
    placed_.clear();
    // Rewinds the search's memory: the nth Find of this run is compared with the nth of the last,
    // and the same question reuses its answer.
    search_.Restart();
    platform::Engine& e = engine();
    const glm::vec2 screen = platform::ScreenSize(e);
    const float k = platform::CanvasScale(screen);

    for (platform::Transform* child : transform().Children()) {
        platform::GameObject& plate = child->Owner();
        if (!plate.ActiveSelf()) continue;
        auto* anchor = plate.GetComponent<platform::WorldAnchor>();
        auto* back = plate.GetComponent<platform::Widget>();
        if (!anchor || !back) continue;
        platform::Camera* cam = anchor->camera.Get();
        if (!cam) cam = platform::Camera::Main(e);
        if (!cam) continue;
        Placed p;
        p.plate = &plate;
        p.distance = glm::length(anchor->WorldPosition() - cam->transform().Position());
        // With the default settings a plate 2 m away is drawn at 0.65, one at 2.6 m or beyond at
        // 0.5, and one within 1.3 m at full size.
        p.scale = std::clamp(fullSizeDistance / std::max(p.distance, 1e-3f), minScale, 1.0f);
        child->SetLocalScale({p.scale, p.scale, 1.0f});
        // Drops the last run's shift: the rect below is measured for a zero offset, and a plate
        // that is not shown keeps none.
        back->rect.offset = glm::vec2(0.0f);
        glm::vec2 at;
        p.shown = anchor->ScreenPoint(screen, at);
        if (p.shown) {
            const glm::vec2 size = back->rect.size * p.scale * k;
            p.rect.min = at - back->rect.pivot * size;
            p.rect.max = p.rect.min + size;
        }
        placed_.push_back(p);
    }
    std::stable_sort(placed_.begin(), placed_.end(),
                     [](const Placed& a, const Placed& b) { return a.distance < b.distance; });

    // The nearer draws on top: the farthest first among the siblings.
    bool inOrder = true;
    for (size_t i = 1; i < placed_.size() && inOrder; ++i)
        inOrder = placed_[i - 1].plate->transform().SiblingIndex() > placed_[i].plate->transform().SiblingIndex();
    // Going from farthest to nearest leaves the nearest last. It waits until the walk over
    // Children() is done, since it changes their order.
    if (!inOrder)
        for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) it->plate->transform().SetAsLastSibling();

    std::vector<UiRect>& obstacles = obstacles_;
    std::vector<UiRect>& fixedHints = fixedHintRects_;
    obstacles.clear();
    fixedHints.clear();
    // The plates themselves are no obstacles, so their trees need no laying out here; unless a
    // fixed hint hangs among them.
    const bool hintAmongPlates = std::any_of(fixedHints_.begin(), fixedHints_.end(), [&](const auto& h) {
        return h && h->transform().IsChildOf(transform());
    });
    platform::UiSystem& ui = platform::UiSystem::Of(e);
    for (const platform::WidgetPlacement& w : hintAmongPlates ? ui.Layout() : ui.LayoutWithout(transform())) {
        if (IsObstacle(w, transform(), screen)) obstacles.push_back(w.rect.Intersect(w.clip));
        if (w.visible && std::any_of(fixedHints_.begin(), fixedHints_.end(), [&](const auto& h) {
                return h.Get() == &w.widget->gameObject();
            }))
            fixedHints.push_back(w.rect);
    }
    std::vector<UiRect>& plateObstacles = plateObstacles_;
    plateObstacles.assign(obstacles.begin(), obstacles.end());
    plateObstacles.insert(plateObstacles.end(), fixedHints.begin(), fixedHints.end());
    const UiRect onScreen{{0.0f, 0.0f}, screen};

    // Off the buttons, and where it can, off the nearer plates too: the smallest move up, down
    // or aside that clears them all.
    std::vector<UiRect>& blockers = blockers_;
    // Starts with the controls and fixed hints, and grows by each plate that finds a place, so
    // farther plates give way to nearer ones.
    blockers.assign(plateObstacles.begin(), plateObstacles.end());
    for (Placed& p : placed_) {
        if (!p.shown) continue;
        bool free = false;
        glm::vec2 shift = search_.Find(p.rect, blockers, onScreen, maxShift * k, free);
        // No room clear of the nearer plates: try again with just the controls and fixed hints,
        // and let the overlap pass below deal with the plates. If this fails too, the shift is
        // zero and the plate heads for alpha 0.
        if (!free) shift = search_.Find(p.rect, plateObstacles, onScreen, maxShift * k, free);
        p.rect = Moved(p.rect, shift);
        if (auto* back = p.plate->GetComponent<platform::Widget>()) back->rect.offset = shift / k;
        p.targetAlpha = free ? 1.0f : 0.0f;
        if (free) blockers.push_back(p.rect);
    }
    // Over a farther plate: see-through, so both read.
    for (size_t i = 0; i < placed_.size(); ++i) {
        Placed& p = placed_[i];
        if (!p.shown || p.targetAlpha <= 0.0f) continue;
        for (size_t j = i + 1; j < placed_.size(); ++j) {
            const Placed& under = placed_[j];
            if (!under.shown || under.targetAlpha <= 0.0f) continue;
            const float shared = Area(p.rect.Intersect(under.rect));
            // Plates of 10000 and 5000 square points overlap from 600 on; sharing 1000 takes the
            // nearer one down to coverFade, while the farther keeps its alpha.
            if (shared > overlapShare * std::min(Area(p.rect), Area(under.rect))) {
                p.targetAlpha = std::min(p.targetAlpha, coverFade);
                break;
            }
        }
    }
    PlaceHints(obstacles, fixedHints, screen, k);
    for (Placed& p : placed_) {
        auto* fade = p.plate->GetComponent<platform::WidgetFade>();
        if (!fade) fade = &p.plate->AddComponent<platform::WidgetFade>();
        // At 0.02 s a frame the alpha moves by 0.12; a dt of zero gives a step of 1, which covers
        // the whole range at once.
        const float step = dt > 0.0f ? fadeSpeed * dt : 1.0f;
        if (fade->alpha < p.targetAlpha)
            fade->alpha = std::min(p.targetAlpha, fade->alpha + step);
        else
            fade->alpha = std::max(p.targetAlpha, fade->alpha - step);
    }
}

void PlateArranger::PlaceHints(const std::vector<UiRect>& obstacles, const std::vector<UiRect>& fixedHints,
                               glm::vec2 screen, float k) {
    constexpr float kMargin = 8.0f;
    std::erase_if(hints_, [](const Hint& h) { return !h.object; });
    for (Hint& h : hints_) {
        platform::GameObject& hint = *h.object.Get();
        auto* anchor = hint.GetComponent<platform::WorldAnchor>();
        auto* w = hint.GetComponent<platform::Widget>();
        if (!anchor || !w) continue;
        // Back to its own place first, so shifts do not add up and a hint skipped below is left
        // where it wants to be.
        w->rect.offset = h.wanted;
        glm::vec2 at;
        if (!hint.ActiveInHierarchy() || !anchor->ScreenPoint(screen, at)) continue;
        const glm::vec2 size = w->rect.size * k;
        UiRect r;
        r.min = at + h.wanted * k - w->rect.pivot * size;
        r.max = r.min + size;
        // Inside the screen, and above the controls along the bottom under it.
        UiRect bounds{{kMargin, kMargin}, screen - glm::vec2(kMargin)};
        // Settled before the height, because which bottom controls lie under the hint depends on
        // its final sideways place.
        const float left = std::clamp(r.min.x, bounds.min.x, bounds.max.x - size.x);
        for (const UiRect& o : obstacles)
            if (o.Center().y > screen.y * 0.7f && o.max.x > left && o.min.x < left + size.x)
                bounds.max.y = std::min(bounds.max.y, o.min.y - kMargin);
        glm::vec2 shift(0.0f);
        shift.x = left - r.min.x;
        // The inner max keeps the upper limit from dropping under the lower one, as std::clamp
        // requires; a hint too tall for the space goes to the top margin.
        shift.y = std::clamp(r.min.y, bounds.min.y, std::max(bounds.min.y, bounds.max.y - size.y)) - r.min.y;
        r = Moved(r, shift);
        // Off the buttons, the plates that show, the other hints, and the pet it is about: the body
        // between its paws and where its plate hangs over its head.
        std::vector<UiRect>& blockers = blockers_;
        blockers.assign(obstacles.begin(), obstacles.end());
        blockers.insert(blockers.end(), fixedHints.begin(), fixedHints.end());
        for (const Placed& p : placed_) {
            if (p.shown && p.targetAlpha > 0.0f) blockers.push_back(p.rect);
            auto* over = p.plate->GetComponent<platform::WorldAnchor>();
            glm::vec2 head;
            if (!over || !anchor->target.Get() || over->target.Get() != anchor->target.Get() ||
                !over->ScreenPoint(screen, head) || head.y >= at.y)
                continue;
            // With the head at (500, 300) and the hint's point at (500, 500), half is 120 and the
            // body blocks 380 to 620 across, 300 to 500 down.
            const float half = (at.y - head.y) * 0.6f;
            blockers.push_back({{std::min(head.x, at.x) - half, head.y}, {std::max(head.x, at.x) + half, at.y}});
        }
        bool free = false;
        const glm::vec2 more = search_.Find(r, blockers, bounds, 400.0f * k, free);
        // With no free spot within reach, the hint stays at the place clamped above, even if it
        // covers something.
        if (free) shift += more;
        w->rect.offset = h.wanted + shift / k;
    }
}

}  // namespace purr
