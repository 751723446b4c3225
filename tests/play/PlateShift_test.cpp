// Where a plate can go: the smallest move up, down or aside (or two such steps) that keeps it on
// the screen and off every obstacle, within reach. The search skips whole lines of moves that it
// can tell are stopped; it must still give exactly the answer of the plain search, which weighs
// every move in order of length.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "play/PlateShift.h"

namespace purr {
namespace {

using platform::UiRect;

constexpr float kGap = 2.0f;

bool Overlaps(const UiRect& a, const UiRect& b) {
    return !a.Intersect(b).Empty();
}

UiRect Moved(const UiRect& r, glm::vec2 by) {
    return {r.min + by, r.max + by};
}

bool Inside(const UiRect& r, const UiRect& b) {
    return r.min.x >= b.min.x && r.min.y >= b.min.y && r.max.x <= b.max.x && r.max.y <= b.max.y;
}

// Every move to just past an obstacle's edge, then the same again from each of those, sorted by
// length (equal ones in the order made); the first that is clear wins.
glm::vec2 PlainShift(const UiRect& rect, const std::vector<UiRect>& obstacles, const UiRect& bounds, float reach,
                     bool& free) {
    const auto clear = [&](const UiRect& r) {
        return Inside(r, bounds) && std::none_of(obstacles.begin(), obstacles.end(), [&](const UiRect& o) {
                   return Overlaps(r, o);
               });
    };
    free = clear(rect);
    if (free) return glm::vec2(0.0f);
    std::vector<glm::vec2> moves;
    const auto around = [&](glm::vec2 from) {
        const UiRect r = Moved(rect, from);
        for (const UiRect& o : obstacles) {
            if (!Overlaps(r, o)) continue;
            moves.push_back(from + glm::vec2(0.0f, o.min.y - r.max.y - kGap));
            moves.push_back(from + glm::vec2(0.0f, o.max.y - r.min.y + kGap));
            moves.push_back(from + glm::vec2(o.min.x - r.max.x - kGap, 0.0f));
            moves.push_back(from + glm::vec2(o.max.x - r.min.x + kGap, 0.0f));
        }
        glm::vec2 in(0.0f);
        if (r.min.x < bounds.min.x) in.x = bounds.min.x - r.min.x;
        if (r.max.x > bounds.max.x) in.x = bounds.max.x - r.max.x;
        if (r.min.y < bounds.min.y) in.y = bounds.min.y - r.min.y;
        if (r.max.y > bounds.max.y) in.y = bounds.max.y - r.max.y;
        if (in != glm::vec2(0.0f)) moves.push_back(from + in);
    };
    around(glm::vec2(0.0f));
    const size_t first = moves.size();
    for (size_t i = 0; i < first; ++i) around(moves[i]);
    std::stable_sort(moves.begin(), moves.end(),
                     [](glm::vec2 a, glm::vec2 b) { return glm::length(a) < glm::length(b); });
    for (glm::vec2 m : moves) {
        if (glm::length(m) > reach) break;
        if (clear(Moved(rect, m))) return free = true, m;
    }
    return glm::vec2(0.0f);
}

const UiRect kScreen{{0.0f, 0.0f}, {1280.0f, 720.0f}};

TEST(PlateShiftTest, TheShortestClearMoveInHandMadeCorners) {
    // A 100 × 30 plate under a bar A; above A a block C leaves no room, below A a block B.
    const UiRect plate{{500, 300}, {600, 330}};
    const UiRect a{{450, 290}, {650, 320}}, c{{450, 150}, {650, 289}};
    struct Case {
        const char* what;
        UiRect rect;
        std::vector<UiRect> obstacles;
        float reach;
        bool free;
        glm::vec2 move;
    };
    const Case cases[] = {
        {"clear where it is", plate, {{{0, 0}, {100, 100}}}, 150, true, {0, 0}},
        {"down into a gap that just fits (touching B)", plate, {a, c, {{450, 352}, {650, 500}}}, 150, true, {0, 22}},
        // D's foot leaves the moves down a tenth of a point between it and B.
        {"the same with D leaving it a tenth of a point", plate,
         {a, c, {{450, 352}, {650, 500}}, {{590, 295}, {640, 321.9f}}}, 150, true, {0, 22}},
        {"a gap a hair too small, and aside is beyond reach", plate, {a, c, {{450, 351.99f}, {650, 500}}}, 150, false,
         {0, 0}},
        {"the same with reach enough to go aside: the first of two equal moves", plate,
         {a, c, {{450, 351.99f}, {650, 500}}}, 152, true, {-152, 0}},
        {"only two steps get it clear: down, then aside off B", plate, {a, c, {{450, 340}, {560, 500}}}, 150, true,
         {62, 22}},
        // With A wider, the only clear move is down twice, to B's foot: 152, all the reach there is;
        // E covers all of the moves down to a tenth of a point short of it.
        {"the one clear move is at the very end of the reach", plate,
         {{{440, 290}, {660, 320}}, c, {{450, 322}, {650, 450}}, {{590, 440}, {640, 451.9f}}}, 152, true, {0, 152}},
        {"the same a point out of reach", plate,
         {{{440, 290}, {660, 320}}, c, {{450, 322}, {650, 450}}, {{590, 440}, {640, 451.9f}}}, 151, false, {0, 0}},
        // Down to the very bottom of the screen, D's foot a tenth of a point short of there.
        {"down onto the bottom edge", {{500, 660}, {600, 690}},
         {{{440, 650}, {660, 688}}, {{440, 500}, {660, 649}}, {{590, 670}, {640, 689.9f}}}, 150, true, {0, 30}},
        {"no reach at all", plate, {a}, 0, false, {0, 0}},
        {"half off the screen comes back in", {{-20, 100}, {80, 130}}, {}, 150, true, {20, 0}},
        // Up then aside and down then aside are as long: up is found first.
        {"off the screen in a block of plates: round the corner", {{-20, 100}, {80, 130}},
         {{{0, 90}, {100, 140}}, {{100, 90}, {200, 140}}, {{0, 140}, {100, 170}}, {{0, 60}, {100, 90}}}, 150, true,
         {122, -42}},
        {"a flat rect never overlaps", {{500, 300}, {600, 300}}, {a}, 150, true, {0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PlateShift search;
        bool free = !k.free;
        const glm::vec2 move = search.Find(k.rect, k.obstacles, kScreen, k.reach, free);
        EXPECT_EQ(free, k.free);
        EXPECT_EQ(move, k.move);
        bool plainFree = false;
        EXPECT_EQ(move, PlainShift(k.rect, k.obstacles, kScreen, k.reach, plainFree));
        EXPECT_EQ(free, plainFree);
    }
}

// Crowds of plates like those round a player with many hungry pets: clustered, touching, on a
// grid or not, some flat, some plates shrunk with distance, under a row of controls or not.
TEST(PlateShiftTest, CrowdsGetThePlainSearchsAnswerBitForBit) {
    std::mt19937 rng(15);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const auto chance = [&](int in) { return rng() % static_cast<unsigned>(in) == 0; };
    PlateShift search;
    int moved = 0, stuck = 0;
    for (int layout = 0; layout < 3000; ++layout) {
        const glm::vec2 size{uniform(30, 160), uniform(12, 50)};
        const float grid = chance(3) ? std::uniform_int_distribution<int>(1, 8)(rng) * 0.5f : 0.0f;
        const auto snap = [&](glm::vec2 p) { return grid > 0 ? glm::floor(p / grid) * grid : p; };
        const glm::vec2 centre{uniform(-50, 1330), uniform(-50, 770)};
        std::normal_distribution<float> spread(0.0f, uniform(10, 300));
        std::vector<UiRect> obstacles;
        for (int i = 0, n = std::uniform_int_distribution<int>(0, 70)(rng); i < n; ++i) {
            glm::vec2 at = snap(centre + glm::vec2(spread(rng), spread(rng)));
            glm::vec2 extent = chance(8) ? glm::vec2(uniform(40, 200), uniform(40, 200)) : size * uniform(0.5f, 1.0f);
            if (chance(40)) extent.x = 0.0f;
            if (!obstacles.empty() && chance(5))  // right against the last one
                at = chance(2) ? glm::vec2(obstacles.back().max.x, obstacles.back().min.y)
                               : glm::vec2(obstacles.back().min.x, obstacles.back().max.y + (chance(2) ? 4.0f : 0.0f));
            obstacles.push_back({at, at + extent});
        }
        // Some tight spots: a block just far enough past another for the plate to fit between
        // them (or a hundredth too near, or just more), and one that leaves only a sliver.
        const glm::vec2 plateSize = size * uniform(0.5f, 1.0f);
        for (int i = 0, n = obstacles.empty() ? 0 : std::uniform_int_distribution<int>(0, 6)(rng); i < n; ++i) {
            const UiRect from = obstacles[rng() % obstacles.size()];
            const float eps = std::array<float, 4>{-0.01f, 0.0f, 0.01f, 0.1f}[rng() % 4];
            const int axis = static_cast<int>(rng() % 2);
            glm::vec2 at = from.min;
            at[axis] = from.max[axis] + kGap + plateSize[axis] + eps;
            obstacles.push_back({at, at + size * uniform(0.5f, 1.5f)});
            if (chance(2)) {
                glm::vec2 foot = from.max;
                foot[axis] += kGap - std::array<float, 3>{0.01f, 0.1f, 0.5f}[rng() % 3];
                glm::vec2 head = foot - size * uniform(0.3f, 1.0f);
                obstacles.push_back({head, foot});
            }
        }
        const glm::vec2 at = snap(centre + 0.3f * glm::vec2(spread(rng), spread(rng)));
        UiRect rect{at, at + plateSize};
        if (chance(50)) rect.max.y = rect.min.y;
        const UiRect bounds = chance(4) ? UiRect{{8, 8}, {1272, uniform(300, 712)}} : kScreen;
        const float reach = chance(10) ? 0.0f : chance(4) ? 150.0f : uniform(10, 420);

        bool plainFree = false;
        const glm::vec2 plain = PlainShift(rect, obstacles, bounds, reach, plainFree);
        plainFree && plain != glm::vec2(0.0f) ? ++moved : !plainFree ? ++stuck : 0;
        // Asked afresh, then the same again in the next arrangement (answered from memory), then
        // with one obstacle nudged by a hair (not the same question any more).
        for (int ask = 0; ask < 3; ++ask) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << " ask " << ask);
            std::vector<UiRect> now = obstacles;
            if (ask == 2 && !now.empty()) now.front().min.x += 0.25f;
            bool expectFree = plainFree;
            const glm::vec2 expect = ask == 2 ? PlainShift(rect, now, bounds, reach, expectFree) : plain;
            search.Restart();
            bool free = !expectFree;
            const glm::vec2 got = search.Find(rect, now, bounds, reach, free);
            ASSERT_EQ(free, expectFree);
            ASSERT_EQ(got.x, expect.x);
            ASSERT_EQ(got.y, expect.y);
        }
    }
    // The crowds must really have tried both ways out.
    EXPECT_GT(moved, 600);
    EXPECT_GT(stuck, 300);
}

}  // namespace
}  // namespace purr
