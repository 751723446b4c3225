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

float Area(const UiRect& r) {
    return r.Empty() ? 0.0f : r.Size().x * r.Size().y;
}

bool Overlaps(const UiRect& a, const UiRect& b) {
    return !a.Intersect(b).Empty();
}

UiRect Moved(const UiRect& r, glm::vec2 by) {
    return {r.min + by, r.max + by};
}

// What a plate must keep off: the buttons, sticks and toggles, and the small cards that carry
// them (the coin pill, the top plate); not the dimmers and full cards of dialogs, which lie over
// the plates anyway.
bool IsObstacle(const platform::WidgetPlacement& p, const platform::Transform& plates, glm::vec2 screen) {
    if (!p.visible || p.overlay || p.alpha <= 0.0f || !p.widget->blocksPointer) return false;
    if (p.widget->transform().IsChildOf(plates)) return false;
    const platform::Widget* w = p.widget;
    if (dynamic_cast<const platform::Button*>(w) || dynamic_cast<const platform::Joystick*>(w) ||
        dynamic_cast<const platform::Toggle*>(w) || dynamic_cast<const platform::Slider*>(w))
        return true;
    return Area(p.rect.Intersect(p.clip)) < screen.x * screen.y * 0.08f;
}

}  // namespace

void PlateArranger::LateUpdate() {
    Arrange(engine().Time().deltaTime);
}

void PlateArranger::Arrange(float dt) {
    placed_.clear();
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
        p.scale = std::clamp(fullSizeDistance / std::max(p.distance, 1e-3f), minScale, 1.0f);
        child->SetLocalScale({p.scale, p.scale, 1.0f});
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
    if (!inOrder)
        for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) it->plate->transform().SetAsLastSibling();

    std::vector<UiRect> obstacles;
    for (const platform::WidgetPlacement& w : platform::UiSystem::Of(e).Layout())
        if (IsObstacle(w, transform(), screen)) obstacles.push_back(w.rect.Intersect(w.clip));
    const UiRect onScreen{{0.0f, 0.0f}, screen};
    const auto clear = [&](const UiRect& r) {
        if (r.min.x < onScreen.min.x || r.min.y < onScreen.min.y || r.max.x > onScreen.max.x || r.max.y > onScreen.max.y)
            return false;
        return std::none_of(obstacles.begin(), obstacles.end(), [&](const UiRect& o) { return Overlaps(r, o); });
    };

    for (size_t i = 0; i < placed_.size(); ++i) {
        Placed& p = placed_[i];
        if (!p.shown) continue;
        // Off the buttons: the smallest move up, down or aside that clears them all.
        glm::vec2 shift(0.0f);
        bool free = clear(p.rect);
        if (!free) {
            std::vector<glm::vec2> tries;
            for (const UiRect& o : obstacles) {
                if (!Overlaps(p.rect, o)) continue;
                tries.push_back({0.0f, o.min.y - p.rect.max.y});
                tries.push_back({0.0f, o.max.y - p.rect.min.y});
                tries.push_back({o.min.x - p.rect.max.x, 0.0f});
                tries.push_back({o.max.x - p.rect.min.x, 0.0f});
            }
            // A second step, for a plate between two buttons.
            const size_t first = tries.size();
            for (size_t t = 0; t < first; ++t) {
                const UiRect r = Moved(p.rect, tries[t]);
                for (const UiRect& o : obstacles) {
                    if (!Overlaps(r, o)) continue;
                    tries.push_back(tries[t] + glm::vec2(0.0f, o.min.y - r.max.y));
                    tries.push_back(tries[t] + glm::vec2(o.min.x - r.max.x, 0.0f));
                    tries.push_back(tries[t] + glm::vec2(o.max.x - r.min.x, 0.0f));
                }
            }
            std::stable_sort(tries.begin(), tries.end(),
                             [](glm::vec2 a, glm::vec2 b) { return glm::length(a) < glm::length(b); });
            for (glm::vec2 t : tries) {
                if (glm::length(t) > maxShift * k) break;
                if (clear(Moved(p.rect, t))) {
                    shift = t;
                    free = true;
                    break;
                }
            }
        }
        p.rect = Moved(p.rect, shift);
        if (auto* back = p.plate->GetComponent<platform::Widget>()) back->rect.offset = shift / k;
        p.targetAlpha = free ? 1.0f : 0.0f;
    }
    // Over a farther plate: see-through, so both read.
    for (size_t i = 0; i < placed_.size(); ++i) {
        Placed& p = placed_[i];
        if (!p.shown || p.targetAlpha <= 0.0f) continue;
        for (size_t j = i + 1; j < placed_.size(); ++j) {
            const Placed& under = placed_[j];
            if (!under.shown || under.targetAlpha <= 0.0f) continue;
            const float shared = Area(p.rect.Intersect(under.rect));
            if (shared > overlapShare * std::min(Area(p.rect), Area(under.rect))) {
                p.targetAlpha = std::min(p.targetAlpha, coverFade);
                break;
            }
        }
    }
    for (Placed& p : placed_) {
        auto* fade = p.plate->GetComponent<platform::WidgetFade>();
        if (!fade) fade = &p.plate->AddComponent<platform::WidgetFade>();
        const float step = dt > 0.0f ? fadeSpeed * dt : 1.0f;
        if (fade->alpha < p.targetAlpha)
            fade->alpha = std::min(p.targetAlpha, fade->alpha + step);
        else
            fade->alpha = std::max(p.targetAlpha, fade->alpha - step);
    }
}

}  // namespace purr
