// core — the device's local date and hour, read from the engine's clock.
#pragma once

#include <string>

namespace purr {

struct DateTimeMethod {
    // The half-day text: the local date in the culture's short form followed at once by the AM/PM
    // designator ("12/21/26PM"). Things allowed once per half-day compare it with a stored one.
    static std::string GetNowTxt();
    static int GetHour();  // local, 0 .. 23
    // Before 05:00 or from 18:00 on.
    static bool IsAtNight();
};

}  // namespace purr
