#include "core/DateTimeMethod.h"

#include "platform/device/Culture.h"
#include "platform/scene/Engine.h"

namespace purr {

std::string DateTimeMethod::GetNowTxt() {
    const platform::DateTime now = platform::Engine::Current().GetClock().Now();
    const bool pm = now.Hour() >= 12;
    std::string am = platform::Culture::AmPmDesignator(false);
    std::string pmText = platform::Culture::AmPmDesignator(true);
    // A culture that writes both halves alike would let a half-day event happen only once a day.
    if (am == pmText) am = "AM", pmText = "PM";
    return platform::Culture::ShortDate(now) + (pm ? pmText : am);
}

int DateTimeMethod::GetHour() {
    return platform::Engine::Current().GetClock().Now().Hour();
}

bool DateTimeMethod::IsAtNight() {
    const int hour = GetHour();
    return hour < 5 || hour > 17;
}

}  // namespace purr
