/*
 * Converts between tick counts and calendar dates by way of whole-day numbers, and reads and
 * writes ISO 8601 text. FromCivil and the parser build ticks from a date; the field getters and
 * ToIso8601 split ticks into a day and a time of day. FromCivil does not check its fields, so the
 * parser validates them first. The kind is only a label that the arithmetic carries along; just
 * the parser and the writer act on it.
 */
#include "platform/time/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace purr::platform {

namespace {

// 9999-12-31T23:59:59.9999999, the last moment we can write as four-digit years.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

// Days since 1970-01-01 of a proleptic Gregorian date; eras of 400 years keep it branch-light.
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years here start in March, which puts the leap day last: 2024-02-29 belongs to year 2023.
    y -= m <= 2 ? 1 : 0;
    // Rounds down for negative years too: -1 gives era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Days before a month counted from March: April (1) gives 155 / 5 = 31, May (2) gives 308 / 5
    // = 61.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01. For 1970-01-01
    // the era is 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and eras.
constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On an era's last day, 146096 - 100 + 4 - 1 =
    // 145999, which gives year 399 rather than 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula: day 31 gives 157 / 153 = 1, April, and the next line makes it day
    // 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the calendar year that follows their March-based one.
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// Ties the day formula to the tick constants at compile time; changing one without the other stops
// the build.
static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(1, 1, 1) == -kEpochDays);

constexpr bool IsLeap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table.
constexpr int DaysInMonth(std::int64_t y, int m) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Floor division, so that moments before a midnight belong to the day before it.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Plain division would put tick -1 in day 0; the correction makes it day -1.
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

std::int64_t DayNumber(std::int64_t ticks) {
    return FloorDiv(ticks, DateTime::kTicksPerDay);
}
// With the floored day number the result is at least 0 and less than a full day, even for negative
// ticks.
std::int64_t TicksOfDay(std::int64_t ticks) {
    return ticks - DayNumber(ticks) * DateTime::kTicksPerDay;
}

// Seconds become whole ticks, rounded; results past either end of the calendar stick to that end.
std::int64_t AddTicks(std::int64_t ticks, double seconds) {
    // 1/60 s becomes 166667 ticks.
    const double delta = std::round(seconds * static_cast<double>(DateTime::kTicksPerSecond));
    // NaN leaves the moment as it was; it could not be converted to an integer below.
    if (std::isnan(delta)) return ticks;
    // These two limits also catch infinities and keep the cast below within 64 bits.
    if (delta >= 4e18) return kMaxTicks;  // further than the whole calendar
    if (delta <= -4e18) return 0;
    std::int64_t result;
    // The ticks field is public and may lie far outside the calendar, so the sum can still
    // overflow.
    if (__builtin_add_overflow(ticks, static_cast<std::int64_t>(delta), &result))
        return delta > 0 ? kMaxTicks : 0;
    return std::clamp<std::int64_t>(result, 0, kMaxTicks);
}

// Reads exactly `count` digits at `pos`; advances `pos` on success.
bool Digits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
    if (pos + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime DateTime::FromUnixSeconds(double seconds, DateTimeKind kind) {
    return {AddTicks(kUnixEpochTicks, seconds), kind};
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    // Fields are added up as they come: day 32 of January lands on February 1, and second 90 runs
    // into the next minute.
    const std::int64_t days = DaysFromCivil(year, month, day) + kEpochDays;
    const std::int64_t secs = static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
    return {days * kTicksPerDay + secs * kTicksPerSecond, kind};
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, day))
        return std::nullopt;
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't')) return std::nullopt;
    ++pos;
    if (!Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !Digits(text, pos, 2, second))
        return std::nullopt;
    // The month is tested before DaysInMonth uses it as an index. Hour 24 and a leap second of 60
    // are refused.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;

    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        std::size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (++digits > 7) return std::nullopt;  // finer than a tick cannot round-trip
            fraction = fraction * 10 + (text[pos] - '0');
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Scales the digits to ticks: ".5" reads as 5 and becomes 5000000.
        for (std::size_t i = digits; i < 7; ++i) fraction *= 10;
    }

    // Starts as Local; a zone suffix turns it into UTC below.
    DateTime result = FromCivil(year, month, day, hour, minute, second, DateTimeKind::Local);
    result.ticks += fraction;
    if (pos == text.size()) return result;  // no zone: the device's wall time

    const char zone = text[pos++];
    if (zone == 'Z' || zone == 'z') {
        if (pos != text.size()) return std::nullopt;
        result.kind = DateTimeKind::Utc;
        return result;
    }
    if (zone != '+' && zone != '-') return std::nullopt;
    int offHours = 0, offMinutes = 0;
    if (!Digits(text, pos, 2, offHours)) return std::nullopt;
    // The colon is optional, so "+0530" reads like "+05:30".
    if (pos < text.size() && text[pos] == ':') ++pos;
    if (!Digits(text, pos, 2, offMinutes) || pos != text.size() || offHours > 23 || offMinutes > 59)
        return std::nullopt;
    // "+02:00" is 7200 s or 72000000000 ticks, so 09:00 becomes 07:00 UTC.
    const std::int64_t offset =
        (static_cast<std::int64_t>(offHours) * 3600 + offMinutes * 60) * kTicksPerSecond;
    // Wall time minus its offset is the UTC moment.
    result.ticks += zone == '+' ? -offset : offset;
    result.kind = DateTimeKind::Utc;
    // An offset can push a valid date off the calendar, as in 0001-01-01T00:00:00+01:00; that is
    // refused, not clamped.
    if (result.ticks < 0 || result.ticks > kMaxTicks) return std::nullopt;
    return result;
}

// Near 1.7e9 seconds a double steps by about 2.4e-7 s, so single ticks do not survive the trip;
// keep the ticks where exactness matters.
double DateTime::ToUnixSeconds() const {
    return static_cast<double>(ticks - kUnixEpochTicks) / static_cast<double>(kTicksPerSecond);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return {AddTicks(ticks, seconds), kind};
}

// The kinds are not compared: mixing local and UTC moments adds the zone offset to the result.
double DateTime::SecondsSince(const DateTime& earlier) const {
    return static_cast<double>(ticks - earlier.ticks) / static_cast<double>(kTicksPerSecond);
}

// Day numbers count from year 1 but CivilFromDays counts from 1970, hence the shift.
int DateTime::Year() const {
    return static_cast<int>(CivilFromDays(DayNumber(ticks) - kEpochDays).year);
}
int DateTime::Month() const {
    return CivilFromDays(DayNumber(ticks) - kEpochDays).month;
}
int DateTime::Day() const {
    return CivilFromDays(DayNumber(ticks) - kEpochDays).day;
}
int DateTime::Hour() const {
    return static_cast<int>(TicksOfDay(ticks) / (3600 * kTicksPerSecond));
}
// 13:45:30 is 825 whole minutes into the day, and 825 % 60 = 45.
int DateTime::Minute() const {
    return static_cast<int>(TicksOfDay(ticks) / (60 * kTicksPerSecond) % 60);
}
int DateTime::Second() const {
    return static_cast<int>(TicksOfDay(ticks) / kTicksPerSecond % 60);
}

std::string DateTime::ToIso8601() const {
    const Civil date = CivilFromDays(DayNumber(ticks) - kEpochDays);
    const std::int64_t ofDay = TicksOfDay(ticks);
    const auto secs = static_cast<int>(ofDay / kTicksPerSecond);
    const auto fraction = static_cast<int>(ofDay % kTicksPerSecond);
    char buf[48];
    int n =
        std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02d", static_cast<long long>(date.year),
                      date.month, date.day, secs / 3600, secs / 60 % 60, secs % 60);
    // Zero padding keeps the place value: 5 ticks are written as ".0000005", which the parser
    // reads back as 5.
    if (fraction != 0) n += std::snprintf(buf + n, sizeof buf - n, ".%07d", fraction);
    std::string out(buf, static_cast<std::size_t>(n));
    // ParseIso8601 takes text without a zone as Local, so the kind survives the round trip as
    // well.
    if (kind == DateTimeKind::Utc) out += 'Z';
    return out;
}

}  // namespace purr::platform
