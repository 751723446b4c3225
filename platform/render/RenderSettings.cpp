/*
 * Keeps one RenderSettings per scene handle in an engine service, and builds the ready-made skies.
 * Of is the route for changes: it adds a default entry where there is none and drops entries of
 * scenes no longer in use. Active is the route for drawing: it adds nothing and falls back to
 * shared defaults.
 */
#include "platform/render/RenderSettings.h"

#include <map>

#include "platform/scene/Engine.h"

namespace purr::platform {

namespace {
// Settings by scene handle; a handle is never reused, so a new load starts from the defaults.
struct SceneRenderSettings {
    explicit SceneRenderSettings(Engine&) {}
    std::map<int, RenderSettings> byScene;

    // Settings of scenes that are neither being built nor shown are dropped on the way.
    RenderSettings& For(int handle, int active) {
        // With handle 3 asked for and 5 active, an entry for 2 is erased, and references to it
        // dangle.
        std::erase_if(byScene, [&](const auto& kv) { return kv.first != handle && kv.first != active; });
        // Creates the defaults on first use. Map entries do not move, so the reference holds until
        // this entry itself is erased.
        return byScene[handle];
    }
};
}  // namespace

// Built on the first call and shared from then on, hence const: to vary a sky, copy it and assign
// the copy. The other skies work the same way.
std::shared_ptr<const SkyMaterial> SkyMaterial::Day() {
    static const auto sky = [] {
        auto s = std::make_shared<SkyMaterial>();
        s->name = "Day";
        s->clouds = 0.35f;
        return s;
    }();
    return sky;
}

std::shared_ptr<const SkyMaterial> SkyMaterial::Night() {
    static const auto sky = [] {
        auto s = std::make_shared<SkyMaterial>();
        s->name = "Night";
        s->top = Color{0.07f, 0.10f, 0.22f, 1};      // deeper than #1E2A4F overhead
        s->horizon = Color{0.118f, 0.165f, 0.31f, 1};  // #1E2A4F
        s->bottom = Color{0.08f, 0.09f, 0.15f, 1};
        s->stars = 1.0f;
        s->sunGlow = 0.0f;
        return s;
    }();
    return sky;
}

std::shared_ptr<const SkyMaterial> SkyMaterial::Evening() {
    static const auto sky = [] {
        auto s = std::make_shared<SkyMaterial>();
        s->name = "Evening";
        s->top = Color{0.36f, 0.45f, 0.72f, 1};
        s->horizon = Color{1.0f, 0.72f, 0.52f, 1};
        s->bottom = Color{0.55f, 0.45f, 0.45f, 1};
        s->clouds = 0.25f;
        s->sunGlow = 0.6f;
        return s;
    }();
    return sky;
}

std::shared_ptr<const SkyMaterial> SkyMaterial::Overcast() {
    static const auto sky = [] {
        auto s = std::make_shared<SkyMaterial>();
        s->name = "Overcast";
        s->top = Color{0.56f, 0.62f, 0.68f, 1};
        s->horizon = Color{0.78f, 0.81f, 0.84f, 1};
        s->bottom = Color{0.6f, 0.63f, 0.65f, 1};
        s->clouds = 0.85f;
        s->sunGlow = 0.0f;
        return s;
    }();
    return sky;
}

// Unlike Night, stars stays at its default of 0, so none show between the clouds.
std::shared_ptr<const SkyMaterial> SkyMaterial::NightOvercast() {
    static const auto sky = [] {
        auto s = std::make_shared<SkyMaterial>();
        s->name = "NightOvercast";
        s->top = Color{0.09f, 0.1f, 0.16f, 1};
        s->horizon = Color{0.17f, 0.19f, 0.27f, 1};
        s->bottom = Color{0.08f, 0.08f, 0.12f, 1};
        s->clouds = 0.6f;
        s->sunGlow = 0.0f;
        return s;
    }();
    return sky;
}

RenderSettings& RenderSettings::Of(Engine& engine) {
    // Without a target scene, the active scene's handle is used for both arguments, and just its
    // entry survives.
    Scene* scene = engine.Scenes().TargetScene();
    const int active = engine.Scenes().ActiveScene().Handle();
    return engine.Service<SceneRenderSettings>().For(scene ? scene->Handle() : active, active);
}

const RenderSettings& RenderSettings::Active(Engine& engine) {
    // Static, so the returned reference outlives the call.
    static const RenderSettings defaults;
    const auto* all = engine.FindService<SceneRenderSettings>();
    if (!all) return defaults;
    auto it = all->byScene.find(engine.Scenes().ActiveScene().Handle());
    return it == all->byScene.end() ? defaults : it->second;
}

}  // namespace purr::platform
