/*
 * Checks that draws stay inside their bounds, reach each value of a small integer range, and
 * repeat for the same seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/time/Random.h"

using purr::platform::Random;

TEST(Random, IntegerRangesIncludeBothEndsAndNothingElse) {
    struct Case { int min, max; };
    // The last two cases are a range of one value and one with its ends swapped, which must act
    // like 2 to 5.
    for (Case c : {Case{0, 1}, Case{0, 5}, Case{-3, 3}, Case{7, 7}, Case{5, 2}}) {
        Random r(42);
        std::set<int> seen;
        // The widest range has seven values, so 2000 draws leave practically no chance of missing
        // one.
        for (int i = 0; i < 2000; ++i) seen.insert(r.Range(c.min, c.max));
        const int lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        EXPECT_EQ(*seen.begin(), lo);
        EXPECT_EQ(*seen.rbegin(), hi);
        EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1);
    }
}

TEST(Random, IndexStaysBelowCountAndFloatRangeIsInclusive) {
    Random r(3);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(r.Index(4));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    // A count of zero has no valid index; the result is still 0, so callers must check for empty
    // themselves.
    EXPECT_EQ(r.Index(0), 0);
    for (int i = 0; i < 1000; ++i) {
        const float f = r.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SameSeedSameDraws) {
    Random a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}
