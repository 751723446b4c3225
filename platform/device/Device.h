// platform/device — what the game asks of the device: its language, where data lives, what it is.
//
// On desktop the language comes from the locale variables and the data folder from XDG. Both can
// be set from outside (the sim's --lang and --data) to stand for another device.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace purr::platform {

struct Device {
    // ISO 639-1 code of the system language, lower case ("en", "ja", "uk", ...).
    static std::string SystemLanguage();
    // The code within a locale name: "ja_JP.UTF-8" → "ja"; "C" and "POSIX" → "en".
    static std::string LanguageOfLocale(std::string_view locale);
    static void SetLanguageOverride(std::optional<std::string> code);

    // The folder the game keeps its data in; created on first use.
    static std::filesystem::path DataFolder();
    static void SetDataFolderOverride(std::optional<std::filesystem::path> folder);

    static std::string PlatformName();  // "Linux", ...
    static std::string DeviceModel();

    // Opens a folder in the desktop's file manager. Only the window hands it on; headless runs and
    // tests only log it.
    static void OpenFolder(const std::filesystem::path& folder);
    static void SetDesktopHandOff(bool on);

    // Whether any network is there to try the online room with; a desktop says yes unless told
    // otherwise (the sim's "offline" step stands for a phone without a network).
    static bool IsInternetReachable();
    static void SetReachabilityOverride(std::optional<bool> reachable);

    // Back to what the operating system says (tests).
    static void ResetOverrides();
};

}  // namespace purr::platform
