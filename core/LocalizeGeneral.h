// core — the four languages: which one the device speaks, and picking a text by it.
#pragma once

#include <string>
#include <string_view>

namespace purr {

struct LocalizeGeneral {
    static constexpr int English = 0, Japanese = 1, Spanish = 2, Russian = 3;

    // The current language number, from the device language (computed at each call).
    static int GetLang();
    // The language number of an ISO 639-1 code; Ukrainian reads the Russian texts.
    static int LangOfCode(std::string_view code);
    // The text of the current language; an empty translation falls back to English.
    static std::string DynamicLocalize(std::string_view en, std::string_view jp, std::string_view es,
                                       std::string_view ru);
};

}  // namespace purr
