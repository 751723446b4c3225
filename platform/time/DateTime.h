// platform/time — calendar moments.
//
// A DateTime is a count of 100 ns ticks since 0001-01-01T00:00:00 plus whether it is UTC or local
// time, so that a stored moment round-trips exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace purr::platform {

enum class DateTimeKind : std::uint8_t { Utc = 0, Local = 1 };

struct DateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // Ticks between 0001-01-01 and the Unix epoch.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Utc;

    static DateTime FromUnixSeconds(double seconds, DateTimeKind kind = DateTimeKind::Utc);
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Utc);
    // Parses "YYYY-MM-DDTHH:MM:SS[.fffffff][Z|±HH:MM]"; an offset is folded into a UTC moment.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    double ToUnixSeconds() const;
    DateTime AddSeconds(double seconds) const;
    double SecondsSince(const DateTime& earlier) const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    // "2026-12-22T09:00:00Z" for UTC, without the zone letter for local time; sub-second ticks are
    // written only when present.
    std::string ToIso8601() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace purr::platform
