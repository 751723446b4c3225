// Scenes for looking at the wear: one pet per item in a grid, facing the camera, each numbered,
// so that a hat that floats over a head or sinks into it shows at a glance. Not part of the game:
// "WearGallery/<Hat|Glass|Back|Collar>/<shape>[/<page>]", a page holding 35 items, none: all.
#include "content/scenes/WearGallery.h"

#include <algorithm>
#include <string>

#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "content/pets/PetBodies.h"
#include "core/ResData.h"
#include "pet/CatBody.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WorldAnchor.h"

namespace purr::scenes {

using namespace platform;

namespace {

enum class Kind { Hat, Glass, Back, Collar };

// Lays one kind's items out on a grid of pets centred on the origin, then moves the camera back
// just far enough to frame it. A page below zero means the whole range.
void BuildGallery(Engine& e, Kind kind, int shape, int page) {
    RegisterPetContent();
    // Ids run from 0 to one less than these counts, so a new item shows here once its count is
    // raised.
    const int total = kind == Kind::Hat ? 70 : kind == Kind::Glass ? 30 : kind == Kind::Back ? 16 : 13;
    const int first = page < 0 ? 0 : page * 35;
    // A page past the end gives a negative count and the loop makes no pets: Glass page 1 is 30 -
    // 35 = -5.
    const int count = std::min(total - first, page < 0 ? total : 35);
    // 70 hats take 10 columns and 7 rows, a page of 35 takes 7 and 5; the division for the rows
    // rounds up.
    const int columns = count > 35 ? 10 : count > 16 ? 7 : count > 9 ? 5 : 4;
    const int rows = (count + columns - 1) / columns;
    const float dx = 0.34f, dy = 0.34f;
    RenderSettings::Of(e).sky = SkyMaterial::Day();
    // The pets stand on shelves one above another, seen straight on at head height.
    const float width = dx * static_cast<float>(columns - 1), height = dy * static_cast<float>(rows - 1);
    GameObject& cam = e.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().fieldOfView = 20.0f;
    // 0.176 is the tangent of half the 20 degree field of view and 0.313 is that times 16:9, so
    // changing fieldOfView means changing both. The larger distance wins: for 35 hats (0.68 +
    // 0.24) / 0.176 = 5.2 beats (1.02 + 0.22) / 0.313 = 4.0.
    const float distance = std::max((height * 0.5f + 0.24f) / 0.176f, (width * 0.5f + 0.22f) / 0.313f);
    cam.transform().SetPosition({0, 0.1f, distance});
    cam.transform().LookAt(glm::vec3(0, 0.1f, 0));
    GameObject& sun = e.CreateGameObject("Sun");
    sun.AddComponent<Light>().shadowStrength = 0.3f;
    sun.transform().SetEulerAngles({40.0f, 200.0f, 0.0f});
    const auto& bodies = PetBodyTemplates();
    for (int i = 0; i < count; ++i) {
        const int id = first + i;
        const int col = i % columns, row = i / columns;
        GameObject& pet = e.Instantiate(*bodies[static_cast<size_t>(std::clamp(shape, 0, 11))]);
        pet.transform().SetPosition(
            {width * 0.5f - dx * static_cast<float>(col), height * 0.5f - dy * static_cast<float>(row), 0});
        pet.transform().SetEulerAngles({0, 20, 0});
        // Used unchecked, like the Animator below, so a body template must carry both components.
        auto* body = pet.GetComponent<CatBody>();
        switch (kind) {
            case Kind::Hat: body->SetHat(id); break;
            case Kind::Glass: body->SetGlass(id); break;
            case Kind::Back: body->SetBack(id); break;
            case Kind::Collar: body->SetRing(id); break;
        }
        auto* anim = pet.GetComponent<Animator>();
        anim->Evaluate(0.0f);
        anim->Evaluate(0.5f);
        GameObject& plate = e.CreateGameObject("Caption");
        auto& label = plate.AddComponent<Label>();
        label.rect.size = {60, 26};
        label.text = std::to_string(id);
        label.fontSize = 20;
        label.bold = true;
        auto& anchor = plate.AddComponent<WorldAnchor>();
        anchor.target = &pet;
        anchor.worldOffset = {0.13f, 0.02f, 0};
    }
}

}  // namespace

void RegisterWearGalleries(SceneManager& scenes) {
    const std::pair<const char*, Kind> kinds[] = {
        {"Hat", Kind::Hat}, {"Glass", Kind::Glass}, {"Back", Kind::Back}, {"Collar", Kind::Collar}};
    for (const auto& [name, kind] : kinds)
        for (int shape = 0; shape < 12; ++shape)
            for (int page = -1; page < 2; ++page) {
                // Page -1 leaves the number off, as in "WearGallery/Hat/7"; pages 0 and 1 add "/0"
                // and "/1".
                std::string scene = std::string("WearGallery/") + name + "/" + std::to_string(shape);
                if (page >= 0) scene += "/" + std::to_string(page);
                // The builder runs after this function has returned, so it captures its kind,
                // shape and page by value.
                const Kind k = kind;
                scenes.Register(scene, [k, shape, page](Engine& e) { BuildGallery(e, k, shape, page); });
            }
}

}  // namespace purr::scenes
