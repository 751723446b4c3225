/*
 * Turns the system clock into UTC ticks and derives local wall time by adding the zone's offset
 * and relabelling the kind. ManualClock does the same sum from a stored moment and a fixed offset.
 */
#include "platform/time/Clock.h"

#include <chrono>
#include <ctime>

namespace purr::platform {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;

DateTime SystemUtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return {DateTime::kUnixEpochTicks + std::chrono::duration_cast<Ticks>(sinceEpoch).count(),
            DateTimeKind::Utc};
}

// The zone's offset at a given moment, so that a moment and its offset never straddle a DST change.
int OffsetAt(std::time_t when) {
    std::tm local{};
    // A failed lookup counts as offset 0, so local time then equals UTC.
    if (localtime_r(&when, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

// The division drops the sub-second part, which the zone lookup has no use for.
std::time_t ToTimeT(const DateTime& utc) {
    return static_cast<std::time_t>((utc.ticks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond);
}

}  // namespace

DateTime SystemClock::UtcNow() const {
    return SystemUtcNow();
}

DateTime SystemClock::Now() const {
    // One reading serves both the moment and its offset.
    const DateTime utc = SystemUtcNow();
    DateTime local = utc.AddSeconds(OffsetAt(ToTimeT(utc)));
    // AddSeconds keeps the kind, so without this the shifted time would still claim to be UTC.
    local.kind = DateTimeKind::Local;
    return local;
}

int SystemClock::UtcOffsetSeconds() const {
    return OffsetAt(std::time(nullptr));
}

ManualClock::ManualClock(DateTime utcNow, int utcOffsetSeconds) : offset_(utcOffsetSeconds) {
    SetUtcNow(utcNow);
}

DateTime ManualClock::Now() const {
    DateTime local = now_.AddSeconds(offset_);
    local.kind = DateTimeKind::Local;
    return local;
}

void ManualClock::SetUtcNow(DateTime utcNow) {
    now_ = utcNow;
    now_.kind = DateTimeKind::Utc;  // the clock's own moment is always UTC
}

}  // namespace purr::platform
