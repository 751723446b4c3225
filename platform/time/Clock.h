// platform/time — wall clocks.
//
// Game code never reads the system clock itself: it asks the engine's clock, which tests and the
// sim replace with a settable one.
#pragma once

#include "platform/time/DateTime.h"

namespace purr::platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime UtcNow() const = 0;
    // Local wall time of the device, kind Local.
    virtual DateTime Now() const = 0;
    // Offset of local time from UTC at the current moment, in seconds.
    virtual int UtcOffsetSeconds() const = 0;
};

// The operating system's clock and time zone.
class SystemClock final : public Clock {
public:
    DateTime UtcNow() const override;
    DateTime Now() const override;
    int UtcOffsetSeconds() const override;
};

// A clock that moves only when told to; the time zone is a fixed offset.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime utcNow = DateTime::FromCivil(2026, 1, 1), int utcOffsetSeconds = 0);

    DateTime UtcNow() const override { return now_; }
    DateTime Now() const override;
    int UtcOffsetSeconds() const override { return offset_; }

    void SetUtcNow(DateTime utcNow);
    void SetUtcOffsetSeconds(int seconds) { offset_ = seconds; }
    void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

private:
    DateTime now_;
    int offset_;
};

}  // namespace purr::platform
