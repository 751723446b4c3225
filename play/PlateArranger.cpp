#include "play/PlateArranger.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

bool Inside(const UiRect& r, const UiRect& bounds) {
    return r.min.x >= bounds.min.x && r.min.y >= bounds.min.y && r.max.x <= bounds.max.x && r.max.y <= bounds.max.y;
}

// A hair beyond an obstacle's edge, so rounding in the layout does not make them touch again.
constexpr float kGap = 2.0f;

}  // namespace

// The smallest move of `rect` (up, down, aside, or two such steps) that leaves it inside `bounds`
// and clear of every obstacle, up to `reach` screen points; `free` tells whether one was found.
// Of moves equally long, the one found first wins. Only obstacles within reach of the rect can
// stop a move that short or give one, so the rest are left out before the search.
glm::vec2 PlateArranger::ShiftSearch::Find(const UiRect& rect, const std::vector<UiRect>& obstacles,
                                           const UiRect& bounds, float reach, bool& free) {
    const float margin = std::max(reach, 0.0f) + kGap + 1.0f;
    const UiRect box{rect.min - glm::vec2(margin), rect.max + glm::vec2(margin)};
    near_.clear();
    for (const UiRect& o : obstacles)
        if (Overlaps(o, box)) near_.push_back(o);
    // The same question as at this point of the last arrangement gets the same answer.
    if (call_ == memo_.size()) memo_.emplace_back();
    Memo& memo = memo_[call_++];
    const auto same = [](const void* a, const void* b, size_t bytes) { return std::memcmp(a, b, bytes) == 0; };
    if (memo.valid && same(&memo.rect, &rect, sizeof rect) && same(&memo.bounds, &bounds, sizeof bounds) &&
        same(&memo.reach, &reach, sizeof reach) && memo.near.size() == near_.size() &&
        (near_.empty() || same(memo.near.data(), near_.data(), near_.size() * sizeof(UiRect)))) {
        free = memo.free;
        return memo.shift;
    }
    memo.valid = true;
    memo.rect = rect;
    memo.bounds = bounds;
    memo.reach = reach;
    memo.near.assign(near_.begin(), near_.end());
    memo.shift = Search(rect, bounds, reach, memo.free);
    free = memo.free;
    return memo.shift;
}

glm::vec2 PlateArranger::ShiftSearch::Search(const UiRect& rect, const UiRect& bounds, float reach, bool& free) {
    size_t lastHit = 0;
    const auto clear = [&](const UiRect& r) {
        if (!Inside(r, bounds)) return false;
        // The obstacle that stopped the last move most often stops the next one too.
        if (lastHit < near_.size() && Overlaps(r, near_[lastHit])) return false;
        for (size_t i = 0; i < near_.size(); ++i)
            if (Overlaps(r, near_[i])) {
                lastHit = i;
                return false;
            }
        return true;
    };
    free = clear(rect);
    if (free) return glm::vec2(0.0f);

    // Every move up or down from one spot keeps its sideways part, and every move aside its
    // height: a line of moves. In a crowd most lines are stopped all along their reach, and then
    // their moves need not be weighed one by one. The obstacles' bands are drawn in a little, so
    // that rounding cannot make a move judged stopped come out free; with numbers too big for
    // that margin, or a rect too thin, every move is weighed.
    constexpr float kSure = 1.0f / 16.0f, kSmall = 16384.0f;
    const auto small = [&](const UiRect& r) {
        return std::abs(r.min.x) < kSmall && std::abs(r.min.y) < kSmall && std::abs(r.max.x) < kSmall &&
               std::abs(r.max.y) < kSmall;
    };
    bool lines = rect.Size().x > 0.5f && rect.Size().y > 0.5f && small(rect) && small(bounds) && reach < kSmall;
    upDownBands_.clear();
    asideBands_.clear();
    for (size_t i = 0; lines && i < near_.size(); ++i) {
        const UiRect& o = near_[i];
        lines = small(o);
        if (!(o.min.x < o.max.x && o.min.y < o.max.y)) continue;  // an empty obstacle stops nothing
        upDownBands_.push_back({o.min.y - rect.max.y + kSure, o.max.y - rect.min.y - kSure, o.min.x, o.max.x});
        asideBands_.push_back({o.min.x - rect.max.x + kSure, o.max.x - rect.min.x - kSure, o.min.y, o.max.y});
    }
    const auto byLo = [](const Band& a, const Band& b) { return a.lo < b.lo; };
    std::sort(upDownBands_.begin(), upDownBands_.end(), byLo);
    std::sort(asideBands_.begin(), asideBands_.end(), byLo);
    const float span = std::max(reach, 0.0f) + 0.5f;
    const auto half = [&](float across) {
        const float q = span * span - across * across;
        return q < 0.0f ? -1.0f : std::sqrt(q) + 0.5f;
    };
    const auto columnBlocked = [&](float x) {
        const float x0 = rect.min.x + x, x1 = rect.max.x + x;
        if (!(x0 >= bounds.min.x && x1 <= bounds.max.x)) return true;
        return LineBlocked(upDownBands_, x0, x1, bounds.min.y - rect.min.y - kSure, bounds.max.y - rect.max.y + kSure,
                           half(x));
    };
    const auto rowBlocked = [&](float y) {
        const float y0 = rect.min.y + y, y1 = rect.max.y + y;
        if (!(y0 >= bounds.min.y && y1 <= bounds.max.y)) return true;
        return LineBlocked(asideBands_, y0, y1, bounds.min.x - rect.min.x - kSure, bounds.max.x - rect.max.x + kSure,
                           half(y));
    };
    const bool columnBlocked0 = lines && columnBlocked(0.0f), rowBlocked0 = lines && rowBlocked(0.0f);

    // The moves are weighed as they are found: most often none is free, and then their order
    // would not matter; where some are, the shortest wins, and of equal ones the first found.
    // A move met again (two steps in either order often land on the same spot) was weighed already.
    steps_.clear();
    tried_.Clear();
    bool found = false;
    float bestLength = 0.0f;
    glm::vec2 best(0.0f);
    const auto around = [&](glm::vec2 from, bool keepSteps) {
        const UiRect r = Moved(rect, from);
        const auto step = [&](glm::vec2 at, bool weigh) {
            if (keepSteps) steps_.push_back(at);
            if (!weigh) return;
            // Far beyond what could still win: no need for the exact length.
            const float limit = found ? std::min(reach, bestLength) : reach;
            if (at.x * at.x + at.y * at.y > (limit + 1.0f) * (limit + 1.0f)) return;
            const float length = glm::length(at);
            if (length > reach || (found && length >= bestLength)) return;
            const UiRect moved = Moved(rect, at);
            if (!Inside(moved, bounds) || !tried_.Insert(at) || !clear(moved)) return;
            found = true;
            bestLength = length;
            best = at;
        };
        const bool weighUpDown =
            !lines || !(from.x == 0.0f ? columnBlocked0 : columnBlocked(from.x));
        const bool weighAside = !lines || !(from.y == 0.0f ? rowBlocked0 : rowBlocked(from.y));
        // A second step up or down keeps the first one's sideways part, and the other way round:
        // from beyond reach (or the best so far) that way it cannot come back within it.
        const float limit = (found ? std::min(reach, bestLength) : reach) + 1.0f;
        const bool upDown = keepSteps || (weighUpDown && std::abs(from.x) <= limit);
        const bool aside = keepSteps || (weighAside && std::abs(from.y) <= limit);
        for (const UiRect& o : near_) {
            if (!(upDown || aside)) break;
            if (!Overlaps(r, o)) continue;
            if (upDown) {
                step(from + glm::vec2(0.0f, o.min.y - r.max.y - kGap), weighUpDown);
                step(from + glm::vec2(0.0f, o.max.y - r.min.y + kGap), weighUpDown);
            }
            if (aside) {
                step(from + glm::vec2(o.min.x - r.max.x - kGap, 0.0f), weighAside);
                step(from + glm::vec2(o.max.x - r.min.x + kGap, 0.0f), weighAside);
            }
        }
        // Back inside the bounds where a step took it out.
        glm::vec2 in(0.0f);
        if (r.min.x < bounds.min.x) in.x = bounds.min.x - r.min.x;
        if (r.max.x > bounds.max.x) in.x = bounds.max.x - r.max.x;
        if (r.min.y < bounds.min.y) in.y = bounds.min.y - r.min.y;
        if (r.max.y > bounds.max.y) in.y = bounds.max.y - r.max.y;
        if (in != glm::vec2(0.0f)) step(from + in, true);
    };
    around(glm::vec2(0.0f), true);
    // Then a second step from each first one, for a rect between two buttons.
    steppedFrom_.Clear();
    for (size_t t = 0; t < steps_.size(); ++t)
        if (steppedFrom_.Insert(steps_[t])) around(steps_[t], false);
    free = found;
    return best;
}

// The bands are in the order of their low ends; a band stops the moves from lo to hi, ends
// included (they were drawn in), where it overlaps the moved rect across the line.
bool PlateArranger::ShiftSearch::LineBlocked(const std::vector<Band>& bands, float across0, float across1,
                                             float below, float above, float half) {
    if (!(across0 < across1)) return false;
    float stopped = std::max(-half, below);  // every move up to here is stopped
    const float end = std::min(half, above);  // and every one from here on
    for (const Band& b : bands) {
        if (stopped >= end) return true;
        if (!(b.across0 < across1 && across0 < b.across1)) continue;
        if (b.lo > stopped) return false;
        stopped = std::max(stopped, b.hi);
    }
    return stopped >= end;
}

void PlateArranger::ShiftSearch::Seen::Clear() {
    if (keys_.empty()) {
        keys_.resize(1024);
        stamps_.assign(1024, 0);
    }
    count_ = 0;
    if (++stamp_ == 0) {  // wrapped: forget every old mark for real
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
}

bool PlateArranger::ShiftSearch::Seen::Insert(glm::vec2 v) {
    if ((count_ + 1) * 2 > keys_.size()) Grow();
    return Place(Key(v));
}

std::uint64_t PlateArranger::ShiftSearch::Seen::Key(glm::vec2 v) {
    // The exact bits: only the very same move is the same.
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &v.x, sizeof x);
    std::memcpy(&y, &v.y, sizeof y);
    return (std::uint64_t{x} << 32) | y;
}

bool PlateArranger::ShiftSearch::Seen::Place(std::uint64_t key) {
    const size_t mask = keys_.size() - 1;
    for (size_t i = ((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;; i = (i + 1) & mask) {
        if (stamps_[i] != stamp_) {
            stamps_[i] = stamp_;
            keys_[i] = key;
            ++count_;
            return true;
        }
        if (keys_[i] == key) return false;
    }
}

void PlateArranger::ShiftSearch::Seen::Grow() {
    std::vector<std::uint64_t> keys(keys_.size() * 2);
    std::vector<std::uint32_t> stamps(keys_.size() * 2, 0u);
    keys.swap(keys_);
    stamps.swap(stamps_);
    count_ = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (stamps[i] == stamp_) Place(keys[i]);
}

void PlateArranger::AddHint(platform::GameObject& hint) {
    auto* w = hint.GetComponent<platform::Widget>();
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

    std::vector<UiRect>& obstacles = obstacles_;
    std::vector<UiRect>& fixedHints = fixedHintRects_;
    obstacles.clear();
    fixedHints.clear();
    for (const platform::WidgetPlacement& w : platform::UiSystem::Of(e).Layout()) {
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
    blockers.assign(plateObstacles.begin(), plateObstacles.end());
    for (Placed& p : placed_) {
        if (!p.shown) continue;
        bool free = false;
        glm::vec2 shift = search_.Find(p.rect, blockers, onScreen, maxShift * k, free);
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
        w->rect.offset = h.wanted;
        glm::vec2 at;
        if (!hint.ActiveInHierarchy() || !anchor->ScreenPoint(screen, at)) continue;
        const glm::vec2 size = w->rect.size * k;
        UiRect r;
        r.min = at + h.wanted * k - w->rect.pivot * size;
        r.max = r.min + size;
        // Inside the screen, and above the controls along the bottom under it.
        UiRect bounds{{kMargin, kMargin}, screen - glm::vec2(kMargin)};
        const float left = std::clamp(r.min.x, bounds.min.x, bounds.max.x - size.x);
        for (const UiRect& o : obstacles)
            if (o.Center().y > screen.y * 0.7f && o.max.x > left && o.min.x < left + size.x)
                bounds.max.y = std::min(bounds.max.y, o.min.y - kMargin);
        glm::vec2 shift(0.0f);
        shift.x = left - r.min.x;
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
            const float half = (at.y - head.y) * 0.6f;
            blockers.push_back({{std::min(head.x, at.x) - half, head.y}, {std::max(head.x, at.x) + half, at.y}});
        }
        bool free = false;
        const glm::vec2 more = search_.Find(r, blockers, bounds, 400.0f * k, free);
        if (free) shift += more;
        w->rect.offset = h.wanted + shift / k;
    }
}

}  // namespace purr
