/*
 * Checks calendar moments held as a tick count plus a UTC or local kind, and the clocks that hand
 * them out. Fixed tables and a walk through the whole calendar tie civil dates to ticks, then ISO
 * 8601 text is parsed, refused and written back, and arithmetic is tried up to both ends of the
 * range. The clock tests come last: one sets time and offset by hand, the other changes the
 * process's TZ variable and puts it back. Expected moments in the later tables are built with
 * FromCivil, so they rest on the civil conversion tested first.
 */
#include "platform/time/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "platform/time/Clock.h"

namespace purr::platform {
namespace {

// Ticks count from 0 at 0001-01-01T00:00:00, with 10,000,000 to the second, so both ends of the
// range fit easily in a signed 64-bit integer.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999

struct CivilCase {
    int y, mo, d, h, mi, s;
    std::int64_t ticks;  // worked out independently of this code
    const char* iso;
};

// Leap days (every 4, not every 100, every 400), the days around them, the Unix epoch and both
// ends of the calendar.
const CivilCase kCivil[] = {
    {1, 1, 1, 0, 0, 0, 0, "0001-01-01T00:00:00Z"},
    {1, 12, 31, 23, 59, 59, 315'359'990'000'000, "0001-12-31T23:59:59Z"},
    {4, 2, 29, 0, 0, 0, 997'056'000'000'000, "0004-02-29T00:00:00Z"},
    {100, 3, 1, 0, 0, 0, 31'292'352'000'000'000, "0100-03-01T00:00:00Z"},
    {1600, 2, 29, 12, 0, 0, 504'646'416'000'000'000, "1600-02-29T12:00:00Z"},
    {1900, 2, 28, 0, 0, 0, 599'316'192'000'000'000, "1900-02-28T00:00:00Z"},
    {1900, 3, 1, 0, 0, 0, 599'317'056'000'000'000, "1900-03-01T00:00:00Z"},
    {1969, 12, 31, 23, 59, 59, 621'355'967'990'000'000, "1969-12-31T23:59:59Z"},
    {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000, "1970-01-01T00:00:00Z"},
    {2000, 2, 29, 0, 0, 0, 630'873'792'000'000'000, "2000-02-29T00:00:00Z"},
    {2000, 3, 1, 0, 0, 0, 630'874'656'000'000'000, "2000-03-01T00:00:00Z"},
    {2024, 2, 29, 6, 30, 15, 638'447'850'150'000'000, "2024-02-29T06:30:15Z"},
    {2026, 12, 22, 9, 0, 0, 639'335'268'000'000'000, "2026-12-22T09:00:00Z"},
    {2100, 3, 1, 0, 0, 0, 662'431'392'000'000'000, "2100-03-01T00:00:00Z"},
    {9999, 12, 31, 0, 0, 0, 3'155'378'112'000'000'000, "9999-12-31T00:00:00Z"},
    {9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000, "9999-12-31T23:59:59Z"},
};

TEST(DateTimeCivil, TableOfDatesConvertsBothWays) {
    for (const CivilCase& c : kCivil) {
        SCOPED_TRACE(c.iso);
        const DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.ticks, c.ticks);
        // No kind is passed to FromCivil above, so this pins UTC as the default.
        EXPECT_EQ(t.kind, DateTimeKind::Utc);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.ToIso8601(), c.iso);
    }
}

// Every day of the calendar follows the one before it: the day goes up by one, or it is the 1st
// and the month (or year) moved on after a month of 28 to 31 days.
TEST(DateTimeCivil, EveryDayFollowsThePreviousOne) {
    DateTime prev = DateTime::FromCivil(1, 1, 1);
    // Days counted so far in the current month. It starts at 1 because prev already stands on 1
    // January.
    int daysInMonth = 1;
    int februaryLength[2] = {0, 0};  // seen for 2000 (leap by 400) and 1900 (not leap by 100)
    // Starts at the second day and moves from midnight to midnight, so the last value is
    // 9999-12-31T00:00:00. The loop runs over 3.6 million times, and the ASSERT checks end it at
    // the first bad day instead of reporting every later one.
    for (std::int64_t t = DateTime::kTicksPerDay; t <= kMaxTicks; t += DateTime::kTicksPerDay) {
        const DateTime cur{t};
        if (cur.Day() == 1) {
            // On the 1st, daysInMonth still holds the full length of the month that prev closed.
            // On 1 March 2000, for example, it is 29.
            ASSERT_GE(daysInMonth, 28) << prev.ToIso8601();
            ASSERT_LE(daysInMonth, 31) << prev.ToIso8601();
            if (prev.Month() == 2 && prev.Year() == 2000) februaryLength[0] = daysInMonth;
            if (prev.Month() == 2 && prev.Year() == 1900) februaryLength[1] = daysInMonth;
            if (prev.Month() == 12) {
                ASSERT_EQ(cur.Year(), prev.Year() + 1);
                ASSERT_EQ(cur.Month(), 1);
            } else {
                ASSERT_EQ(cur.Year(), prev.Year());
                ASSERT_EQ(cur.Month(), prev.Month() + 1);
            }
            daysInMonth = 1;
        } else {
            ASSERT_EQ(cur.Day(), prev.Day() + 1) << cur.ToIso8601();
            ASSERT_EQ(cur.Month(), prev.Month());
            ++daysInMonth;
        }
        // The walk itself only tests ticks to date; this takes the date back to ticks and must
        // land on the same midnight.
        ASSERT_EQ(DateTime::FromCivil(cur.Year(), cur.Month(), cur.Day()).ticks, t);
        prev = cur;
    }
    // Shows that the walk really reached the last day, so the checks inside the loop covered the
    // whole calendar.
    EXPECT_EQ(prev.ToIso8601(), "9999-12-31T00:00:00Z");
    EXPECT_EQ(februaryLength[0], 29);
    EXPECT_EQ(februaryLength[1], 28);
}

struct ParseCase {
    const char* text;
    DateTime expected;
    const char* written;  // how the parsed moment writes itself back
};

// Builds an expected moment, with extraTicks as the fraction of a second: 5,000,000 is half a
// second and 9,999,999 is one tick short of the next. The ticks are added as they are, with no
// check against the end of the calendar.
DateTime Civil(int y, int mo, int d, int h, int mi, int s, std::int64_t extraTicks = 0,
               DateTimeKind kind = DateTimeKind::Utc) {
    DateTime t = DateTime::FromCivil(y, mo, d, h, mi, s, kind);
    t.ticks += extraTicks;
    return t;
}

// Text with a zone comes back as UTC with the offset taken off: 20:30 at -03:30 is 20:30 plus
// 3:30, midnight of the next day. Text without a zone stays local and is written without the Z. A
// fraction is written with all seven digits, and left out when it is zero.
TEST(DateTimeIso8601, ParsesZonesAndFractions) {
    const ParseCase cases[] = {
        {"2026-12-22T09:00:00Z", Civil(2026, 12, 22, 9, 0, 0), "2026-12-22T09:00:00Z"},
        // An offset names the wall time of that zone: Tokyo 09:00 is midnight UTC.
        {"2026-12-22T09:00:00+09:00", Civil(2026, 12, 22, 0, 0, 0), "2026-12-22T00:00:00Z"},
        {"2026-12-22T09:00:00+0900", Civil(2026, 12, 22, 0, 0, 0), "2026-12-22T00:00:00Z"},
        {"2026-12-21T20:30:00-03:30", Civil(2026, 12, 22, 0, 0, 0), "2026-12-22T00:00:00Z"},
        {"2026-01-01T00:30:00+01:00", Civil(2025, 12, 31, 23, 30, 0), "2025-12-31T23:30:00Z"},
        {"2024-02-29T23:30:00-01:00", Civil(2024, 3, 1, 0, 30, 0), "2024-03-01T00:30:00Z"},
        {"2026-12-22T09:00:00+00:00", Civil(2026, 12, 22, 9, 0, 0), "2026-12-22T09:00:00Z"},
        {"2026-01-01T00:00:00.5Z", Civil(2026, 1, 1, 0, 0, 0, 5'000'000), "2026-01-01T00:00:00.5000000Z"},
        {"2026-01-01T00:00:00.0000001Z", Civil(2026, 1, 1, 0, 0, 0, 1), "2026-01-01T00:00:00.0000001Z"},
        {"2000-02-29T23:59:59.9999999Z", Civil(2000, 2, 29, 23, 59, 59, 9'999'999),
         "2000-02-29T23:59:59.9999999Z"},
        {"2026-06-01T12:00:00", Civil(2026, 6, 1, 12, 0, 0, 0, DateTimeKind::Local), "2026-06-01T12:00:00"},
        {"2026-06-01t12:00:00z", Civil(2026, 6, 1, 12, 0, 0), "2026-06-01T12:00:00Z"},
        {"0001-01-01T00:00:00Z", DateTime{0}, "0001-01-01T00:00:00Z"},
        {"9999-12-31T23:59:59.9999999Z", DateTime{kMaxTicks}, "9999-12-31T23:59:59.9999999Z"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<DateTime> got = DateTime::ParseIso8601(c.text);
        // Must be an ASSERT, since the lines below dereference the optional.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->ticks, c.expected.ticks);
        EXPECT_EQ(got->kind, c.expected.kind);
        EXPECT_EQ(got->ToIso8601(), c.written);
    }
}

// Each entry breaks one rule: field widths, separators, ranges, days in the month, one to seven
// fraction digits, a complete offset, nothing after the end. The last two are well formed, but
// taking off their offset moves them outside the calendar, so the range has to be checked after
// the shift as well.
TEST(DateTimeIso8601, RejectsMalformedOrImpossibleMoments) {
    const char* const bad[] = {
        "",
        "2026",
        "26-01-01T00:00:00Z",
        "2026-1-01T00:00:00Z",
        "2026-01-01 00:00:00Z",
        "2026-01-01T00:00Z",
        "0000-01-01T00:00:00Z",
        "2026-00-10T00:00:00Z",
        "2026-13-01T00:00:00Z",
        "2026-04-31T00:00:00Z",
        "2026-02-29T00:00:00Z",  // not a leap year
        "1900-02-29T00:00:00Z",  // centuries are not, unless by 400
        "2026-01-01T24:00:00Z",
        "2026-01-01T00:60:00Z",
        "2026-01-01T00:00:60Z",
        "2026-01-01T00:00:00.Z",
        "2026-01-01T00:00:00.12345678Z",
        "2026-01-01T00:00:00Zjunk",
        "2026-01-01T00:00:00+9:00",
        "2026-01-01T00:00:00+24:00",
        "2026-01-01T00:00:00+09:60",
        "2026-01-01T00:00:00+09:00junk",
        "2026-01-01T00:00:00Y",
        "0001-01-01T00:00:00+01:00",  // before the first moment
        "9999-12-31T23:00:00-02:00",  // after the last
    };
    for (const char* text : bad) EXPECT_FALSE(DateTime::ParseIso8601(text).has_value()) << text;
}

TEST(DateTimeIso8601, WrittenMomentsReadBackExactly) {
    // The fixed seed makes a failure repeatable with the same standard library. The distribution's
    // algorithm is left to the implementation, so another library may draw other moments.
    std::mt19937_64 gen(20261222);
    std::uniform_int_distribution<std::int64_t> anyTick(0, kMaxTicks);
    for (int i = 0; i < 2000; ++i) {
        // The kinds alternate so that text both with and without the Z is read back.
        const DateTime t{anyTick(gen), i % 2 ? DateTimeKind::Local : DateTimeKind::Utc};
        const std::string text = t.ToIso8601();
        const std::optional<DateTime> back = DateTime::ParseIso8601(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(*back, t) << text;
    }
}

TEST(DateTimeArithmetic, UnixSecondsAndSteps) {
    EXPECT_EQ(DateTime::FromUnixSeconds(0).ticks, DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime::FromUnixSeconds(1'797'897'600).ToIso8601(), "2026-12-22T00:00:00Z");
    // Negative input counts back from the epoch: 1.5 s before midnight is 23:59:58.5 on the day
    // before, not a time with a negative fraction.
    EXPECT_EQ(DateTime::FromUnixSeconds(-1.5).ToIso8601(), "1969-12-31T23:59:58.5000000Z");
    EXPECT_EQ(DateTime::FromUnixSeconds(1.0, DateTimeKind::Local).kind, DateTimeKind::Local);
    EXPECT_DOUBLE_EQ(Civil(2026, 12, 22, 0, 0, 0, 2'500'000).ToUnixSeconds(), 1'797'897'600.25);

    struct Step {
        DateTime from;
        double seconds;
        DateTime to;
    };
    // The rows cross a year, a leap day and a month backwards by a single tick (1e-7 s), and keep
    // the local kind. The 1e300 rows are far beyond what a 64-bit tick count can hold, so the
    // limit has to apply before the seconds become an integer.
    const Step steps[] = {
        {Civil(2026, 12, 31, 23, 59, 59), 1.0, Civil(2027, 1, 1, 0, 0, 0)},
        {Civil(2024, 2, 28, 12, 0, 0), 86400.0, Civil(2024, 2, 29, 12, 0, 0)},
        {Civil(2026, 3, 1, 0, 0, 0), -1e-7, Civil(2026, 2, 28, 23, 59, 59, 9'999'999)},
        {Civil(2026, 1, 1, 0, 0, 0), 0.1, Civil(2026, 1, 1, 0, 0, 0, 1'000'000)},
        {Civil(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Local), 3600.0,
         Civil(2026, 1, 1, 1, 0, 0, 0, DateTimeKind::Local)},
        // Past the ends of the calendar a moment sticks to the end.
        {DateTime{10}, -1.0, DateTime{0}},
        {DateTime{kMaxTicks - 10}, 1.0, DateTime{kMaxTicks}},
        {Civil(2026, 1, 1, 0, 0, 0), 1e300, DateTime{kMaxTicks}},
        {Civil(2026, 1, 1, 0, 0, 0), -1e300, DateTime{0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from.ToIso8601() + " + " + std::to_string(s.seconds));
        EXPECT_EQ(s.from.AddSeconds(s.seconds), s.to);
        // A result held at either end has lost part of the step, so the difference no longer gives
        // it back: from ten ticks before the end, adding 1 s moves only 0.000001 s.
        if (s.to.ticks != 0 && s.to.ticks != kMaxTicks) {
            EXPECT_NEAR(s.to.SecondsSince(s.from), s.seconds, 1e-7);
        }
    }
}

TEST(ManualClock, LocalTimeIsUtcPlusItsOffset) {
    ManualClock clock(Civil(2026, 12, 22, 0, 0, 0), 9 * 3600);
    EXPECT_EQ(clock.UtcNow(), Civil(2026, 12, 22, 0, 0, 0));
    EXPECT_EQ(clock.Now(), Civil(2026, 12, 22, 9, 0, 0, 0, DateTimeKind::Local));

    // UTC goes to 15:00 on the 22nd, and nine hours more makes local midnight of the 23rd. The new
    // offset below leaves UTC at 15:00, so five hours behind it reads 10:00 on the 22nd.
    clock.Advance(15 * 3600.0);
    EXPECT_EQ(clock.Now(), Civil(2026, 12, 23, 0, 0, 0, 0, DateTimeKind::Local));
    clock.SetUtcOffsetSeconds(-5 * 3600);
    EXPECT_EQ(clock.Now(), Civil(2026, 12, 22, 10, 0, 0, 0, DateTimeKind::Local));

    // Handing it a local-kind moment still sets the UTC moment.
    clock.SetUtcNow(Civil(2027, 1, 1, 0, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(clock.UtcNow(), Civil(2027, 1, 1, 0, 0, 0));
}

// Restores the process's time zone after a case changes it.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* tz) {
        // The value is copied into a string because the setenv below may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library take up the new TZ; the destructor does the same after putting the
        // old value back.
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    // Empty when TZ was not set at all, which differs from set to an empty string: the destructor
    // then removes the variable.
    std::optional<std::string> old_;
};

TEST(SystemClock, FollowsTheDeviceTimeZone) {
    // POSIX zone strings: the sign is inverted, so "JST-9" is nine hours ahead of UTC.
    const struct {
        const char* tz;
        int offset;
    } zones[] = {{"UTC0", 0}, {"JST-9", 9 * 3600}, {"<-0330>3:30", -(3 * 3600 + 1800)}};
    // Built once, before any zone is set, so the clock has to look up the zone at each call and
    // not keep the one from its construction.
    const SystemClock clock;
    for (const auto& z : zones) {
        SCOPED_TRACE(z.tz);
        // Lives for one pass of the loop, so the original zone is back before the next one is set.
        ScopedTimeZone zone(z.tz);
        EXPECT_EQ(clock.UtcOffsetSeconds(), z.offset);
        const DateTime utc = clock.UtcNow();
        const DateTime local = clock.Now();
        EXPECT_EQ(utc.kind, DateTimeKind::Utc);
        EXPECT_EQ(local.kind, DateTimeKind::Local);
        // The two readings are moments apart; what separates them is the offset.
        EXPECT_NEAR(local.SecondsSince(utc), z.offset, 5.0);
    }
    // The system clock reads a present-day moment.
    EXPECT_GT(clock.UtcNow().Year(), 2020);
}

}  // namespace
}  // namespace purr::platform
