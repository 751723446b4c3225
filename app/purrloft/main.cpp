// purrloft: the game window. SDL2 with an OpenGL 3.3 core context; the widgets are drawn with Dear ImGui.
//   purrloft [--data DIR] [--lang en|ja|es|ru|uk] [--shot PATH.png] [--frames N]
// With --frames the game runs N frames at the fixed step and quits, after writing --shot if given:
// that is how we look at the window under xvfb-run.
#include <GL/gl.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "GameFonts.h"
#include "WidgetPainter.h"
#include "content/GameHost.h"
#include "platform/diag/Log.h"
#include "platform/time/Clock.h"
#include "platform/ui/Widget.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kMaxFrameSeconds = 0.1f;  // a long stall (a drag, a breakpoint) must not leap the game ahead
constexpr int kFallbackFrameRate = 60;    // when the game asks for no rate and the display does not say
constexpr float kSky[3] = {0x9E / 255.0f, 0xD8 / 255.0f, 0xF5 / 255.0f};

struct Args {
    purr::GameOptions options;
    std::string shotPath;
    long frames = 0;  // 0: play until closed
};

int Usage(const std::string& why) {
    std::cerr << "purrloft: " << why << "\n"
              << "usage: purrloft [--data DIR] [--lang en|ja|es|ru|uk] [--shot PATH.png] [--frames N]\n";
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

// False once the player closes the window or presses Escape.
bool PollEvents(SDL_Window* window) {
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_QUIT) running = false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
            event.window.windowID == SDL_GetWindowID(window))
            running = false;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) running = false;
    }
    return running;
}

// The back buffer, as drawn this frame, to a PNG.
bool WriteBackBufferPng(SDL_Window* window, const std::string& path) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom up; PNG rows top down.
    const int stride = w * 3;
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), w, h, 3, pixels.data(), stride) != 0;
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
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH,
                "1");  // the first click on an unfocused window still presses
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::cerr << "purrloft: SDL_Init failed: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    SDL_Window* window =
        SDL_CreateWindow("Purrloft", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::cerr << "purrloft: SDL_CreateWindow failed: " << SDL_GetError() << "\n";
        SDL_Quit();
        return 1;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        std::cerr << "purrloft: OpenGL 3.3 core context failed: " << SDL_GetError() << "\n";
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(window, gl);
    if (SDL_GL_SetSwapInterval(1) != 0)
        purr::platform::LogLine("window", std::string("no vsync: ") + SDL_GetError());

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the window's layout is worth keeping
    io.LogFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");

    int windowW = 0, drawableW = 0, unusedH = 0;
    SDL_GetWindowSize(window, &windowW, &unusedH);
    SDL_GL_GetDrawableSize(window, &drawableW, &unusedH);
    purr::window::GameFonts fonts;
    fonts.Load(windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f);
    purr::window::WidgetPainter painter(fonts);

    int result = 0;
    {
        purr::platform::SystemClock clock;
        purr::GameHost host(clock, args.options);
        host.Boot();

        // Shots run at the fixed step so that N frames always mean the same game time.
        const bool fixedStep = args.frames > 0;
        auto last = SteadyClock::now();
        auto nextFrame = last;
        for (long frame = 1;; ++frame) {
            if (!PollEvents(window)) break;

            const auto now = SteadyClock::now();
            const float real = std::chrono::duration<float>(now - last).count();
            last = now;
            host.Frame(fixedStep ? purr::GameHost::kFixedStep : std::clamp(real, 0.0f, kMaxFrameSeconds));

            const std::vector<purr::platform::Widget*> widgets = purr::platform::ShownWidgets(host.engine());
            painter.PrepareText(widgets);
            fonts.Refresh();
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            purr::platform::Button* clicked = painter.Paint(widgets);
            ImGui::Render();

            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            glViewport(0, 0, w, h);
            glClearColor(kSky[0], kSky[1], kSky[2], 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

            if (args.frames > 0 && frame >= args.frames) {
                if (!args.shotPath.empty()) {
                    if (WriteBackBufferPng(window, args.shotPath)) {
                        std::cout << "purrloft: wrote " << args.shotPath << " (scene "
                                  << host.ActiveSceneName() << ")\n";
                    } else {
                        std::cerr << "purrloft: cannot write " << args.shotPath << "\n";
                        result = 1;
                    }
                }
                break;
            }
            SDL_GL_SwapWindow(window);
            if (clicked) clicked->Click();  // after drawing: the press takes effect in the next frame

            if (!fixedStep) HoldFrameRate(window, host.engine().Time().targetFrameRate, nextFrame);
        }
    }

    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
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
