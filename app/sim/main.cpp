// purrloft-sim: runs the game headless from the boot scene and executes a script of steps.
//   purrloft-sim --data DIR [--lang en|ja|es|ru|uk] [--now 2026-12-22T09:00:00Z] [--tz +09:00] [--seed N] [--draw] SCRIPT.json
// SCRIPT.json may be "-" for standard input. Each dump step prints one JSON line.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "content/Sim.h"
#include "online/OnlineService.h"

namespace {

// Prints to standard error so that standard output carries dump lines alone. The returned 2 is
// passed straight out of main as the exit code for bad arguments. --help prints the same text but
// drops the 2 and exits with 0.
int Usage(const std::string& why) {
    std::cerr << "purrloft-sim: " << why << "\n"
              << "usage: purrloft-sim --data DIR [--lang en|ja|es|ru|uk] [--now ISO-8601] [--tz +HH:MM] [--seed N] [--draw] "
                 "[--draw-scale K] [--server HOST:PORT] SCRIPT.json\n"
              << "  --draw          draw every frame offscreen and stop on a GL error or a shape that is not a number\n"
              << "  --draw-scale K  size of those pictures against the screen's (0.25 when not given)\n"
              << "  --server        every online region on this room service (purrloft-roomd)\n";
    return 2;
}

// "+09:00", "-05:30", "Z" → seconds east of UTC.
bool ParseOffset(const std::string& s, int& seconds) {
    // The comma expression stores 0 and then yields true as the return value.
    if (s == "Z" || s == "z") return seconds = 0, true;
    // The length test comes first, so the fixed indexes used here and below always lie inside the
    // string.
    if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':') return false;
    // With the four places known to be digits, std::stoi below can't throw.
    for (int i : {1, 2, 4, 5})
        if (s[i] < '0' || s[i] > '9') return false;
    const int h = std::stoi(s.substr(1, 2)), m = std::stoi(s.substr(4, 2));
    if (h > 14 || m > 59) return false;
    // The sign applies to hours and minutes together: "-05:30" gives -1 * (5 * 3600 + 30 * 60) =
    // -19800.
    seconds = (s[0] == '-' ? -1 : 1) * (h * 3600 + m * 60);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    purr::SimOptions options;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the option's value, so the loop doesn't read that value again as an
        // argument. It takes whatever comes next, even with a leading dash, which "--tz -05:30"
        // depends on. Null means that the option was the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--data") {
            const char* v = value();
            if (!v) return Usage("--data needs a folder");
            options.dataFolder = v;
        } else if (a == "--lang") {
            const char* v = value();
            if (!v) return Usage("--lang needs a language code");
            options.language = v;
        } else if (a == "--now") {
            const char* v = value();
            auto t = v ? purr::platform::DateTime::ParseIso8601(v) : std::nullopt;
            if (!t) return Usage("--now needs a time such as 2026-12-22T09:00:00Z");
            options.now = *t;
        } else if (a == "--tz") {
            const char* v = value();
            if (!v || !ParseOffset(v, options.utcOffsetSeconds)) return Usage("--tz needs an offset such as +09:00");
        } else if (a == "--seed") {
            const char* v = value();
            char* end = nullptr;
            if (!v) return Usage("--seed needs a number");
            options.seed = std::strtoull(v, &end, 10);
            // end points at the first character that was not read, so "12x" is refused because
            // *end is 'x'.
            if (!end || *end) return Usage("--seed needs a number");
        } else if (a == "--server") {
            const char* v = value();
            if (!v || !std::strchr(v, ':')) return Usage("--server needs HOST:PORT");
            // Takes effect while the arguments are being read, and so before the Sim is
            // constructed.
            purr::OnlineService::SetEveryRegion(v);
        } else if (a == "--draw") {
            options.drawEveryFrame = true;
        } else if (a == "--draw-scale") {
            const char* v = value();
            char* end = nullptr;
            const float k = v ? std::strtof(v, &end) : 0.0f;
            // The range test is negated as a whole so that NaN, which fails both comparisons, is
            // refused too.
            if (!v || !end || *end || !(k > 0.0f && k <= 1.0f)) return Usage("--draw-scale needs a number in (0, 1]");
            options.drawScale = k;
        } else if (a == "-h" || a == "--help") {
            Usage("headless runs of Purrloft");
            return 0;
        } else if (scriptPath.empty() && (a == "-" || a[0] != '-')) {
            scriptPath = a;
        } else {
            return Usage("unknown argument " + a);
        }
    }
    if (options.dataFolder.empty()) return Usage("--data is required, so that a run never touches a player's save");
    if (scriptPath.empty()) return Usage("no script given");

    std::stringstream text;
    if (scriptPath == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream in(scriptPath);
        if (!in) return Usage("cannot read " + scriptPath);
        text << in.rdbuf();
    }
    // The false turns exceptions off: bad JSON comes back as a discarded value, which the next
    // line tests.
    auto script = nlohmann::json::parse(text.str(), nullptr, false);
    if (script.is_discarded()) return Usage(scriptPath + " is not valid JSON");

    try {
        purr::Sim sim(options);
        // A script that fails exits with 1, which keeps it apart from the 2 of a bad command line
        // and the 3 of a data folder in use.
        return sim.RunScript(script, std::cout, std::cerr) ? 0 : 1;
    } catch (const purr::DataFolderInUse& busy) {
        std::cerr << "purrloft-sim: " << busy.what() << "\n";
        return purr::DataFolderInUse::kExitCode;
    }
}
