#include "play/PlateShift.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace purr {

using platform::UiRect;

namespace {

bool Overlaps(const UiRect& a, const UiRect& b) {
    return !a.Intersect(b).Empty();
}

UiRect Moved(const UiRect& r, glm::vec2 by) {
    return {r.min + by, r.max + by};
}

bool Inside(const UiRect& r, const UiRect& bounds) {
    return r.min.x >= bounds.min.x && r.min.y >= bounds.min.y && r.max.x <= bounds.max.x &&
           r.max.y <= bounds.max.y;
}

// A hair beyond an obstacle's edge, so rounding in the layout does not make them touch again.
constexpr float kGap = 2.0f;

}  // namespace

// Only obstacles within reach of the rect can stop a move that short or give one, so the rest are
// left out before the search.
glm::vec2 PlateShift::Find(const UiRect& rect, const std::vector<UiRect>& obstacles, const UiRect& bounds,
                           float reach, bool& free) {
    const float margin = std::max(reach, 0.0f) + kGap + 1.0f;
    const UiRect box{rect.min - glm::vec2(margin), rect.max + glm::vec2(margin)};
    near_.clear();
    for (const UiRect& o : obstacles)
        if (Overlaps(o, box)) near_.push_back(o);
    // The same question as at this point of the last arrangement gets the same answer.
    if (call_ == memo_.size()) memo_.emplace_back();
    Memo& memo = memo_[call_++];
    const auto same = [](const void* a, const void* b, size_t bytes) {
        return std::memcmp(a, b, bytes) == 0;
    };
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

glm::vec2 PlateShift::Search(const UiRect& rect, const UiRect& bounds, float reach, bool& free) {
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
    bool lines =
        rect.Size().x > 0.5f && rect.Size().y > 0.5f && small(rect) && small(bounds) && reach < kSmall;
    upDownBands_.clear();
    asideBands_.clear();
    for (size_t i = 0; lines && i < near_.size(); ++i) {
        const UiRect& o = near_[i];
        lines = small(o);
        if (!(o.min.x < o.max.x && o.min.y < o.max.y)) continue;  // an empty obstacle stops nothing
        upDownBands_.push_back(
            {o.min.y - rect.max.y + kSure, o.max.y - rect.min.y - kSure, o.min.x, o.max.x});
        asideBands_.push_back({o.min.x - rect.max.x + kSure, o.max.x - rect.min.x - kSure, o.min.y, o.max.y});
    }
    // A plate's neighbourhood holds a few dozen bands at most: inserting them in order is quicker.
    const auto sortByLo = [&](std::vector<Band>& v) {
        if (v.size() > 128) {
            std::sort(v.begin(), v.end(), [](const Band& a, const Band& b) { return a.lo < b.lo; });
            return;
        }
        for (size_t i = 1; i < v.size(); ++i) {
            const Band b = v[i];
            size_t j = i;
            for (; j > 0 && b.lo < v[j - 1].lo; --j) v[j] = v[j - 1];
            v[j] = b;
        }
    };
    sortByLo(upDownBands_);
    sortByLo(asideBands_);
    const float span = std::max(reach, 0.0f) + 0.5f;
    const auto half = [&](float across) {
        const float q = span * span - across * across;
        return q < 0.0f ? -1.0f : std::sqrt(q) + 0.5f;
    };
    const auto columnBlocked = [&](float x) {
        const float x0 = rect.min.x + x, x1 = rect.max.x + x;
        if (!(x0 >= bounds.min.x && x1 <= bounds.max.x)) return true;
        return LineBlocked(upDownBands_, x0, x1, bounds.min.y - rect.min.y - kSure,
                           bounds.max.y - rect.max.y + kSure, half(x));
    };
    const auto rowBlocked = [&](float y) {
        const float y0 = rect.min.y + y, y1 = rect.max.y + y;
        if (!(y0 >= bounds.min.y && y1 <= bounds.max.y)) return true;
        return LineBlocked(asideBands_, y0, y1, bounds.min.x - rect.min.x - kSure,
                           bounds.max.x - rect.max.x + kSure, half(y));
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
        // A second step up or down keeps the first one's sideways part, and the other way round:
        // from beyond reach (or the best so far) that way it cannot come back within it.
        const float limit = (found ? std::min(reach, bestLength) : reach) + 1.0f;
        const bool weighUpDown = (keepSteps || std::abs(from.x) <= limit) &&
                                 !(lines && (from.x == 0.0f ? columnBlocked0 : columnBlocked(from.x)));
        const bool weighAside = (keepSteps || std::abs(from.y) <= limit) &&
                                !(lines && (from.y == 0.0f ? rowBlocked0 : rowBlocked(from.y)));
        const bool upDown = keepSteps || weighUpDown;
        const bool aside = keepSteps || weighAside;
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
bool PlateShift::LineBlocked(const std::vector<Band>& bands, float across0, float across1, float below,
                             float above, float half) {
    if (!(across0 < across1)) return false;
    float stopped = std::max(-half, below);   // every move up to here is stopped
    const float end = std::min(half, above);  // and every one from here on
    for (const Band& b : bands) {
        if (stopped >= end) return true;
        if (!(b.across0 < across1 && across0 < b.across1)) continue;
        if (b.lo > stopped) return false;
        stopped = std::max(stopped, b.hi);
    }
    return stopped >= end;
}

void PlateShift::Seen::Clear() {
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

bool PlateShift::Seen::Insert(glm::vec2 v) {
    if ((count_ + 1) * 2 > keys_.size()) Grow();
    return Place(Key(v));
}

std::uint64_t PlateShift::Seen::Key(glm::vec2 v) {
    // The exact bits: only the very same move is the same.
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &v.x, sizeof x);
    std::memcpy(&y, &v.y, sizeof y);
    return (std::uint64_t{x} << 32) | y;
}

bool PlateShift::Seen::Place(std::uint64_t key) {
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

void PlateShift::Seen::Grow() {
    std::vector<std::uint64_t> keys(keys_.size() * 2);
    std::vector<std::uint32_t> stamps(keys_.size() * 2, 0u);
    keys.swap(keys_);
    stamps.swap(stamps_);
    count_ = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (stamps[i] == stamp_) Place(keys[i]);
}

}  // namespace purr
