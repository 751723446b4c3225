/*
 * Answers what the game asks about the device from environment variables, uname and SDL, with a
 * stored override winning where one is set. The language and the data folder are worked out anew
 * on each call, so a changed variable or override shows at the next one. Overrides and the
 * hand-off flag are plain file globals shared by the setters and readers.
 */
#include "platform/device/Device.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/diag/EventLog.h"
#include "platform/diag/Log.h"

namespace purr::platform {

namespace {
std::optional<std::string> g_language;
std::optional<std::filesystem::path> g_dataFolder;
bool g_handOff = false;

// A file URL with everything but the plain path characters escaped.
std::string FileUrl(const std::filesystem::path& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    // A file URL has no working directory, so the path is made absolute first. Bytes are escaped
    // singly: "é" in UTF-8 becomes %C3%A9. The unsigned type keeps c >> 4 within 0 to 15.
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

std::string Device::LanguageOfLocale(std::string_view locale) {
    // Without a separator, end is npos and substr takes the whole name; "pt-BR" gives "pt".
    const auto end = locale.find_first_of("_.@-");
    std::string code(locale.substr(0, end));
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
}

std::string Device::SystemLanguage() {
    if (g_language) return *g_language;
    // The first of these that is set decides, as for the C library's message catalogues.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // Env turns an unset variable into "", so one that is set but empty is passed over in the
        // same way.
        const std::string v = Env(var);
        if (!v.empty()) return LanguageOfLocale(v);
    }
    return "en";
}

void Device::SetLanguageOverride(std::optional<std::string> code) { g_language = std::move(code); }

std::filesystem::path Device::DataFolder() {
    std::filesystem::path folder;
    if (g_dataFolder) {
        folder = *g_dataFolder;
    } else if (const std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        folder = std::filesystem::path(xdg) / "purrloft";
    } else {
        const std::string home = Env("HOME");
        folder = std::filesystem::path(home.empty() ? "." : home) / ".local" / "share" / "purrloft";
    }
    // The error_code overload does not throw. If creation fails the path is still returned, and
    // the caller notices when it first uses the folder.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

void Device::SetDesktopHandOff(bool on) { g_handOff = on; }

void Device::OpenFolder(const std::filesystem::path& folder) {
    EventLog::Record("folder", folder.string());
    if (!g_handOff) return;
    if (SDL_OpenURL(FileUrl(folder).c_str()) != 0) LogLine("device", std::string("cannot open the folder: ") + SDL_GetError());
}

void Device::SetDataFolderOverride(std::optional<std::filesystem::path> folder) { g_dataFolder = std::move(folder); }

// Android compilers define __linux__ as well, so __ANDROID__ has to be tested first.
std::string Device::PlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "Linux";
#else
    return "Unknown";
#endif
}

std::string Device::DeviceModel() {
    // The machine field is the hardware architecture, such as "x86_64", not a product name.
    utsname u{};
    if (uname(&u) == 0) return std::string(u.machine);
    return "unknown";
}

namespace {
std::optional<bool> g_reachable;
}  // namespace

bool Device::IsInternetReachable() { return g_reachable.value_or(true); }
void Device::SetReachabilityOverride(std::optional<bool> reachable) { g_reachable = reachable; }

// The hand-off flag is not an override and keeps its value here.
void Device::ResetOverrides() {
    g_language.reset();
    g_dataFolder.reset();
    g_reachable.reset();
}

}  // namespace purr::platform
