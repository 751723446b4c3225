// platform/device — the device's culture (how it writes dates) and what the device is.
//
// Dates come from ICU in the device locale: the locale variables on desktop (LC_ALL, LC_TIME,
// LANG). When the language stands in for another device (the sim's --lang), the culture follows
// that language. ICU stays inside this module.
#pragma once

#include <optional>
#include <string>

#include "platform/time/DateTime.h"

namespace purr::platform {

struct Culture {
    // The locale the device writes dates in, ICU style ("en_US", "ja_JP", "ja").
    static std::string LocaleName();
    // The locale of a POSIX locale value: "ja_JP.UTF-8" → "ja_JP"; "C", "POSIX" and "" → "en_US".
    static std::string LocaleOfPosix(std::string_view posixLocale);
    // Stands in for the device's culture (tests); nullopt goes back to the device's own.
    static void SetLocaleOverride(std::optional<std::string> locale);

    // The calendar date of `wallTime` in the culture's short date form, e.g. "12/21/26" in en_US,
    // "2026/12/21" in ja_JP. The time of day and the zone are ignored: the caller passes wall time.
    static std::string ShortDate(const DateTime& wallTime);
    // The culture's designator for the morning (pm false) or the afternoon, e.g. "AM", "午後".
    static std::string AmPmDesignator(bool pm);
};

// The device itself, as the few device-specific rules need it.
struct DeviceIdentity {
    // The name the owner gave the device; on desktop the host name.
    static std::string Name();
    // The maker's model name; on desktop the machine's product name when the firmware tells it.
    static std::string Model();
    static bool IsIOS();

    struct Override {
        std::string name;
        std::string model;
        bool ios = false;
    };
    // Stands in for another device (tests); nullopt goes back to this one.
    static void SetOverride(std::optional<Override> identity);
};

}  // namespace purr::platform
