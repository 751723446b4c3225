// Drawing cost on the GL driver at hand (llvmpipe under xvfb-run): a 1280 × 720 frame of 200 mixed
// objects with the sun's shadow, against a frame that only clears, with batching by material on
// and off. Counters: draw calls and shadow draw calls per frame, triangles, and the frame's cost in
// clear-only frames.
//   xvfb-run -a -s "-screen 0 1280x720x24" purrloft-bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"

namespace {

using namespace purr::platform;
namespace models = purr::models;

constexpr glm::ivec2 kFrame{1280, 720};

struct Bench {
    ManualClock clock;
    Engine engine{clock, 5};
    std::unique_ptr<Renderer> renderer;
    std::vector<Transform*> movers;
    double clearSeconds = 0;
};

// The renderer and a scene of 200 objects, made once; null with the reason when GL cannot start.
Bench* Shared(std::string* why) {
    static Bench* bench = nullptr;
    static std::string failure;
    if (bench) return bench;
    if (!failure.empty()) {
        *why = failure;
        return nullptr;
    }
    if (!GlContext::Shared(GlApi::Desktop, &failure)) {
        *why = failure;
        return nullptr;
    }
    auto b = std::make_unique<Bench>();
    b->renderer = Renderer::Create(&failure);
    if (!b->renderer) {
        *why = failure;
        return nullptr;
    }
    Engine& e = b->engine;
    Input::Of(e).SetScreenSize(glm::vec2(kFrame));
    GameObject& cam = e.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().fieldOfView = 50;
    cam.transform().SetPosition({0, 4.5f, -7.5f});
    cam.transform().LookAt({0, 0, 0.5f});
    e.CreateGameObject("Sun").AddComponent<Light>();
    e.Find("Sun")->transform().SetEulerAngles({50, 30, 0});
    GameObject& floor = e.CreateGameObject("Floor");
    // The floor takes shadows and casts none, as every floor of the game does.
    floor.AddComponent<MeshRenderer>(models::Share(models::Box({12, 0.2f, 12})), MakeMaterial(Color{0.48f, 0.78f, 0.42f, 1}))
        .castShadows = false;
    floor.transform().SetPosition({0, -0.1f, 0});

    // The mix of a furnished yard: rounded boxes, balls, capsules, cylinders, cones, rings.
    const MeshRef shapes[] = {
        models::Share(models::RoundedBox({0.4f, 0.3f, 0.4f}, 0.06f, 3)), models::Share(models::Sphere(0.2f, 16, 10)),
        models::Share(models::Capsule(0.1f, 0.45f, 12, 4)),              models::Share(models::Cylinder(0.18f, 0.3f, 16)),
        models::Share(models::Cone(0.18f, 0.4f, 16)),                    models::Share(models::Torus(0.16f, 0.05f, 20, 8)),
    };
    std::vector<MaterialRef> materials;
    for (const char* hex : {"#FF8A65", "#26A69A", "#FFF8EC", "#8D6E63", "#F48FB1", "#FFD54F", "#90CAF9", "#AED581"})
        materials.push_back(MakeMaterial(ColorFromHex(hex)));
    for (int i = 0; i < 200; ++i) {
        GameObject& o = e.CreateGameObject("Thing");
        o.AddComponent<MeshRenderer>(shapes[i % 6], materials[(i * 7) % materials.size()]);
        o.transform().SetPosition({-5.0f + static_cast<float>(i % 20) * 0.52f, 0.25f, -2.5f + static_cast<float>(i / 20) * 0.6f});
        o.transform().SetEulerAngles({0, static_cast<float>(i) * 17.0f, 0});
        if (i % 4 == 0) b->movers.push_back(&o.transform());  // a quarter walk about, as pets and toys do
    }

    // What a frame that only clears costs, for the ratio.
    b->renderer->BeginOffscreen(kFrame, 0);
    for (int i = 0; i < 5; ++i) b->renderer->Clear(Color{0.6f, 0.8f, 0.9f, 1}, kFrame), b->renderer->Finish();
    const auto start = std::chrono::steady_clock::now();
    constexpr int kClears = 100;
    for (int i = 0; i < kClears; ++i) {
        b->renderer->Clear(Color{0.6f, 0.8f, 0.9f, 1}, kFrame);
        b->renderer->Finish();
    }
    b->clearSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kClears;
    b->renderer->EndOffscreen();
    bench = b.release();
    return bench;
}

void BM_RenderClearOnly(benchmark::State& state) {
    std::string why;
    Bench* b = Shared(&why);
    if (!b) {
        state.SkipWithError(why.c_str());
        return;
    }
    b->renderer->BeginOffscreen(kFrame, 0);
    for (auto _ : state) {
        b->renderer->Clear(Color{0.6f, 0.8f, 0.9f, 1}, kFrame);
        b->renderer->Finish();
    }
    b->renderer->EndOffscreen();
}
BENCHMARK(BM_RenderClearOnly)->Unit(benchmark::kMillisecond);

// Arg 0: batching off/on; arg 1: a quarter of the objects moving each frame or all still.
void BM_RenderFrame200(benchmark::State& state) {
    std::string why;
    Bench* b = Shared(&why);
    if (!b) {
        state.SkipWithError(why.c_str());
        return;
    }
    const bool batching = state.range(0) != 0, moving = state.range(1) != 0;
    b->renderer->SetBatching(batching);
    b->renderer->BeginOffscreen(kFrame, 0);
    FrameStats stats;
    float t = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (moving) {
            t += 1.0f / 60.0f;
            for (Transform* m : b->movers) m->SetEulerAngles({0, t * 90.0f, 0});
        }
        stats = b->renderer->DrawScene(b->engine, kFrame);
        b->renderer->Finish();
    }
    const double perFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(state.iterations());
    b->renderer->EndOffscreen();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["x_clear_frame"] = b->clearSeconds > 0 ? perFrame / b->clearSeconds : 0;
}
BENCHMARK(BM_RenderFrame200)
    ->ArgNames({"batched", "moving"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
