/*
 * Answers how dates and day halves are written for the user and what the device is called. The
 * date functions ask LocaleName for a locale and hand it to ICU, with plain fallbacks when ICU
 * gives nothing. Both the locale and the device identity can be replaced by process-wide
 * overrides, which are checked before the environment or the system is asked.
 */
#include "platform/device/Culture.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>

#include "platform/device/Device.h"

namespace purr::platform {

namespace {
std::optional<std::string> g_locale;
std::optional<DeviceIdentity::Override> g_identity;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable reads as empty, since a std::string must not be built from a null pointer.
    return v ? std::string(v) : std::string();
}

std::string Utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Where ICU has no data, a plain year/month/day still changes with the date.
std::string FallbackDate(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", t.Year(), t.Month(), t.Day());
    return buf;
}
}  // namespace

// Cuts the encoding and modifier off a POSIX name: de_DE.UTF-8 becomes de_DE. The cut comes before
// the comparison, so C.UTF-8 is also recognised as C and gives en_US, as does an empty name.
std::string Culture::LocaleOfPosix(std::string_view posix) {
    const auto end = posix.find_first_of(".@");
    std::string name(posix.substr(0, end));
    if (name.empty() || name == "C" || name == "POSIX") return "en_US";
    return name;
}

// With LANG=en_US.UTF-8, LC_TIME=de_DE.UTF-8, LC_ALL and LC_MESSAGES unset, and a system language
// matching LANG, the result is de_DE. Variables that are set but empty are skipped like unset
// ones.
std::string Culture::LocaleName() {
    if (g_locale) return *g_locale;
    auto firstSet = [](std::initializer_list<const char*> vars) {
        for (const char* var : vars)
            if (std::string v = Env(var); !v.empty()) return v;
        return std::string();
    };
    // A language standing in for another device's (the sim's --lang) brings that language's dates;
    // the device's own language leaves the dates to the time locale, which may differ from it.
    const std::string language = Device::SystemLanguage();
    if (language != Device::LanguageOfLocale(firstSet({"LC_ALL", "LC_MESSAGES", "LANG"}))) return language;
    return LocaleOfPosix(firstSet({"LC_ALL", "LC_TIME", "LANG"}));
}

void Culture::SetLocaleOverride(std::optional<std::string> locale) {
    g_locale = std::move(locale);
}

std::string Culture::ShortDate(const DateTime& wallTime) {
    const icu::Locale locale(LocaleName().c_str());
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    if (!format) return FallbackDate(wallTime);
    // The wall time is read as if it were UTC and written in UTC, which keeps its calendar date.
    format->setTimeZone(*icu::TimeZone::getGMT());
    // ICU takes milliseconds since the Unix epoch, and 10,000 ticks make one: 864,000,000,000
    // ticks past the epoch become 86,400,000 ms, which is 2 January 1970.
    const double ms = static_cast<double>((wallTime.ticks - DateTime::kUnixEpochTicks) / 10'000);
    icu::UnicodeString text;
    format->format(ms, text);
    return text.isEmpty() ? FallbackDate(wallTime) : Utf8(text);
}

std::string Culture::AmPmDesignator(bool pm) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icu::Locale(LocaleName().c_str()), status);
    if (U_SUCCESS(status)) {
        int32_t count = 0;
        const icu::UnicodeString* strings = symbols.getAmPmStrings(count);
        // ICU lists the morning text first; the count is checked before index 1 is read.
        if (strings && count >= 2) return Utf8(strings[pm ? 1 : 0]);
    }
    return pm ? "PM" : "AM";
}

std::string DeviceIdentity::Name() {
    if (g_identity) return g_identity->name;
    char host[256] = {};
    // One byte less than the zeroed buffer is offered, so the name stays terminated even if it is
    // cut short.
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) return host;
    return "localhost";
}

std::string DeviceIdentity::Model() {
    if (g_identity) return g_identity->model;
    // Linux publishes the machine's product name here; when the file is missing or its first line
    // is empty, Device supplies the model.
    std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (product && std::getline(product, model) && !model.empty()) return model;
    return Device::DeviceModel();
}

bool DeviceIdentity::IsIOS() {
    if (g_identity) return g_identity->ios;
    return Device::PlatformName() == "iOS";
}

// Passing nullopt brings back the real device's answers.
void DeviceIdentity::SetOverride(std::optional<Override> identity) {
    g_identity = std::move(identity);
}

}  // namespace purr::platform
