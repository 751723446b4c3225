/*
 * Maps the device language to one of four numbers and picks the matching text, asking the device
 * anew at each call.
 */
#include "core/LocalizeGeneral.h"

#include "platform/device/Device.h"

namespace purr {

int LocalizeGeneral::LangOfCode(std::string_view code) {
    if (code == "ja") return Japanese;
    if (code == "ru" || code == "uk") return Russian;
    if (code == "es") return Spanish;
    // Any other code, such as "fr", reads the English texts.
    return English;
}

int LocalizeGeneral::GetLang() { return LangOfCode(platform::Device::SystemLanguage()); }

std::string LocalizeGeneral::DynamicLocalize(std::string_view en, std::string_view jp, std::string_view es,
                                             std::string_view ru) {
    std::string_view pick;
    switch (GetLang()) {
        case English: return std::string(en);
        case Japanese: pick = jp; break;
        case Spanish: pick = es; break;
        case Russian: pick = ru; break;
        default: return {};
    }
    // With ru empty, a Russian device gets en.
    return std::string(pick.empty() ? en : pick);
}

}  // namespace purr
