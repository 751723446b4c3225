// purrloft: the game window. SDL2 with an OpenGL 3.3 core context; the scene and the widgets are
// drawn by the platform's GameView every frame at the display's rate.
//   purrloft [--data DIR] [--lang en|ja|es|ru|uk] [--silent] [--no-browser] [--shot PATH.png] [--frames N]
// --data keeps the game's data in DIR instead of the player's own folder, --lang stands in for the
// system language, --silent keeps the sound card closed, --no-browser only logs the menu's links.
// The mouse is the finger; Esc closes the topmost dialog or asks before quitting; F11 toggles
// fullscreen, F12 saves a picture into the data folder.
// With --frames the game runs N frames at the fixed step and quits, after writing --shot if given:
// that is how we look at the window under xvfb-run.
#include <SDL.h>

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/GameHost.h"
#include "platform/device/Device.h"
#include "platform/device/Links.h"
#include "platform/diag/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/storage/Stores.h"
#include "platform/time/Clock.h"
#include "platform/ui/GameView.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/UiSystem.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using namespace purr::platform;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kMaxFrameSeconds = 0.1f;  // a long stall (a drag, a breakpoint) must not leap the game ahead
constexpr int kFallbackFrameRate = 60;    // when the game asks for no rate and the display does not say

struct Args {
    purr::GameOptions options = [] {
        purr::GameOptions o;
        o.soundDevice = true;  // the window is heard
        return o;
    }();
    bool browser = true;
    std::string shotPath;
    long frames = 0;  // 0: play until closed
};

int Usage(const std::string& why) {
    std::cerr << "purrloft: " << why << "\n"
              << "usage: purrloft [--data DIR] [--lang en|ja|es|ru|uk] [--silent] [--no-browser] [--shot PATH.png] "
                 "[--frames N]\n";
    return 2;
}

std::optional<int> ParseArgs(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--data") {
            const char* v = value();
            if (!v) return Usage("--data needs a folder");
            args.options.dataFolder = v;
        } else if (a == "--lang") {
            const char* v = value();
            if (!v) return Usage("--lang needs a language code");
            args.options.language = v;
        } else if (a == "--silent") {
            args.options.soundDevice = false;
        } else if (a == "--no-browser") {
            args.browser = false;
        } else if (a == "--shot") {
            const char* v = value();
            if (!v) return Usage("--shot needs a PNG path");
            args.shotPath = v;
        } else if (a == "--frames") {
            const char* v = value();
            char* end = nullptr;
            args.frames = v ? std::strtol(v, &end, 10) : 0;
            if (!v || !end || *end || args.frames <= 0) return Usage("--frames needs a positive number");
        } else if (a == "-h" || a == "--help") {
            Usage("the game window");
            return 0;
        } else {
            return Usage("unknown argument " + a);
        }
    }
    if (!args.shotPath.empty() && args.frames == 0) args.frames = 1;
    return std::nullopt;
}

// The window and its context; made with the leak checker looking away, since the display and GL
// libraries keep what they allocate at start until the program ends.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    std::string error;
};

void OpenWindow(void* data) {
    auto& w = *static_cast<Window*>(data);
    constexpr const char* kNoDisplay = "no display to open a window on; run it on a desktop or under xvfb-run";
    // Asked first, so that SDL does not fall back to drawing where nobody can see (or probe Wayland noisily).
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        w.error = kNoDisplay;
        return;
    }
    // X hands typed text over through an input method only in a UTF-8 locale; in a bare "C" one an
    // emoji typed into a name would be lost. Only the character type changes, nothing of formats.
    const char* ctype = std::setlocale(LC_CTYPE, "");
    if (!ctype || std::string(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the first click on an unfocused window still presses
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
        w.error = std::string(kNoDisplay) + " (" + SDL_GetError() + ")";
        return;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        w.error = kNoDisplay;
        return;
    }
    for (int samples : {4, 0}) {  // smooth edges where the driver can, plain where it cannot
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        w.window = SDL_CreateWindow("Purrloft", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!w.window) {
            w.error = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        w.gl = SDL_GL_CreateContext(w.window);
        if (w.gl) {
            w.error.clear();
            return;
        }
        w.error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
    }
}

void CloseWindow(Window& w) {
    if (w.gl) SDL_GL_DeleteContext(w.gl);
    if (w.window) SDL_DestroyWindow(w.window);
    SDL_Quit();
}

glm::vec2 WindowPoints(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

glm::ivec2 DrawablePixels(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

std::string ScreenshotPath() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::filesystem::path folder = Device::DataFolder() / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / (std::string("purrloft-") + stamp + ".png")).string();
}

bool SavePicture(GameView& view, SDL_Window* window, const std::string& path) {
    const glm::ivec2 size = DrawablePixels(window);
    return WritePng(path, size.x, size.y, view.renderer().ReadPixels(size));
}

struct EventResult {
    bool running = true;
    bool screenshot = false;
};

// Hands the window's events to the game: the pointer and keys to Input, typing to the focused
// text field, the wheel to a list under the mouse first.
EventResult PollEvents(SDL_Window* window, Engine& engine) {
    EventResult r;
    UiSystem& ui = UiSystem::Of(engine);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const bool typing = ui.Focused() != nullptr;
        switch (event.type) {
            case SDL_QUIT:
                r.running = false;
                continue;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE && event.window.windowID == SDL_GetWindowID(window))
                    r.running = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // A system may end a game in the background without a word: what it wrote lands now.
                if (Stores::HasCurrent()) Stores::Current().Flush();
                continue;
            case SDL_TEXTINPUT:
                ui.TypeText(event.text.text);
                continue;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                float notches = event.wheel.preciseY;
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                if (ui.Wheel({static_cast<float>(x), static_cast<float>(y)}, notches)) continue;
                break;
            }
            case SDL_KEYDOWN: {
                const SDL_Keycode key = event.key.keysym.sym;
                if (key == SDLK_F11 && !event.key.repeat) {
                    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    continue;
                }
                if (key == SDLK_F12 && !event.key.repeat) {
                    r.screenshot = true;
                    continue;
                }
                if (typing) {
                    if (key == SDLK_BACKSPACE) ui.Backspace();
                    if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) ui.SubmitFocused();
                    continue;  // letters typed into a field do not walk the pet
                }
                break;  // Esc goes to the game: it closes the topmost dialog or asks before quitting
            }
            case SDL_KEYUP:
                if (typing) continue;
                break;
            default:
                break;
        }
        Input::FeedSdlEvent(&event);
    }
    // The on-screen keyboard (and the input method for Japanese) only while a field has the focus.
    if ((ui.Focused() != nullptr) != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (ui.Focused())
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    return r;
}

// Sleeps until the next frame is due. We hold the rate ourselves because a swap interval can be
// granted and still not wait (Xvfb, some compositors); under a working vsync the deadline is met already.
void HoldFrameRate(SDL_Window* window, int targetFrameRate, SteadyClock::time_point& nextFrame) {
    int rate = targetFrameRate;
    if (rate <= 0) {
        SDL_DisplayMode mode{};
        const bool known = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0;
        rate = known ? mode.refresh_rate : kFallbackFrameRate;
    }
    const auto period =
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / rate));
    nextFrame += period;
    const auto now = SteadyClock::now();
    if (nextFrame < now - period) nextFrame = now;  // fell behind: start afresh rather than rush
    std::this_thread::sleep_until(nextFrame);
}

int Run(const Args& args) {
    Window w;
    WithoutLeakChecks(OpenWindow, &w);
    if (!w.window || !w.gl) {
        std::cerr << "purrloft: " << w.error << "\n";
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(w.window, w.gl);
    if (SDL_GL_SetSwapInterval(1) != 0) LogLine("window", std::string("no vsync: ") + SDL_GetError());
    SDL_StopTextInput();  // SDL starts with typing on; the text fields turn it on when they want it

    std::string why;
    const glm::vec2 points = WindowPoints(w.window);
    const glm::ivec2 pixels = DrawablePixels(w.window);
    std::unique_ptr<GameView> view = GameView::Create(points.x > 0 ? pixels.x / points.x : 1.0f, &why);
    if (!view) {
        std::cerr << "purrloft: cannot draw: " << why << "\n";
        CloseWindow(w);
        return 1;
    }

    int result = 0;
    {
        SystemClock clock;
        std::unique_ptr<purr::GameHost> game;
        try {
            game = std::make_unique<purr::GameHost>(clock, args.options);
        } catch (const purr::DataFolderInUse& busy) {
            // Said where a player looks (the window) and where a script does (standard error).
            std::cerr << "purrloft: " << busy.what() << "\n";
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Purrloft", busy.what(), w.window);
            view.reset();
            CloseWindow(w);
            return purr::DataFolderInUse::kExitCode;
        }
        purr::GameHost& host = *game;
        if (args.browser) Links::UseSystemBrowser();
        Input::Of(host.engine()).SetScreenSize(WindowPoints(w.window));
        UseMainCameraForScreenPoints(host.engine());
        // The game's own screenshots come from the frames this window draws; folders open on the desktop.
        ScreenCapture::Of(host.engine()).SetWindowAttached(true);
        Device::SetDesktopHandOff(true);
        host.Boot();

        // Shots run at the fixed step so that N frames always mean the same game time.
        const bool fixedStep = args.frames > 0;
        auto last = SteadyClock::now();
        auto nextFrame = last;
        for (long frame = 1;; ++frame) {
            const EventResult events = PollEvents(w.window, host.engine());
            if (!events.running || host.engine().QuitRequested()) break;

            const auto now = SteadyClock::now();
            const float real = std::chrono::duration<float>(now - last).count();
            last = now;
            host.Frame(fixedStep ? purr::GameHost::kFixedStep : std::clamp(real, 0.0f, kMaxFrameSeconds));

            view->Draw(host.engine(), WindowPoints(w.window), DrawablePixels(w.window));
            if (auto& capture = ScreenCapture::Of(host.engine()); capture.Pending())
                capture.Fulfil([&](const std::string& path) { return SavePicture(*view, w.window, path); });

            if (events.screenshot) {
                const std::string path = ScreenshotPath();
                LogLine("window", SavePicture(*view, w.window, path) ? "saved " + path : "cannot write " + path);
            }
            if (args.frames > 0 && frame >= args.frames) {
                if (!args.shotPath.empty()) {
                    if (SavePicture(*view, w.window, args.shotPath)) {
                        std::cout << "purrloft: wrote " << args.shotPath << " (scene " << host.ActiveSceneName()
                                  << ")\n";
                    } else {
                        std::cerr << "purrloft: cannot write " << args.shotPath << "\n";
                        result = 1;
                    }
                }
                break;
            }
            SDL_GL_SwapWindow(w.window);
            if (!fixedStep) HoldFrameRate(w.window, host.engine().Time().targetFrameRate, nextFrame);
        }
    }  // the game closes here, making every stored change durable

    view.reset();
    CloseWindow(w);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (auto exit = ParseArgs(argc, argv, args)) return *exit;
    try {
        return Run(args);
    } catch (const std::exception& e) {
        std::cerr << "purrloft: " << e.what() << "\n";
        return 1;
    }
}
