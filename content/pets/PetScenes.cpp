/*
 * Builds two viewing scenes: a gallery with one pet of each shape, and a lineup with one row per
 * body and one column per motion. Both go through Stage, which sets up camera, sun and lawn, and
 * then through Seat, which instantiates a body, dresses it, starts its motion and advances the
 * animator to a chosen moment. RegisterPetScenes hands the two builders to the scene manager by
 * name. For the camera used here +x is on the left of the picture, hence the flipped signs in the
 * placement.
 */
#include "content/pets/PetScenes.h"

#include <string>
#include <vector>

#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "content/pets/PetBodies.h"
#include "core/ResData.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WorldAnchor.h"

namespace purr {

using namespace platform;
using models::Hex;

namespace {

// One pet on the set: its body, coat, wear and the motion it is caught in.
struct Sitter {
    int shape;
    int hair;
    glm::vec3 at;
    float yaw;
    const char* motion = CatAnim::STAND;
    // -1 stands for nothing worn. The numbers go unchanged to the body's setters; Seat itself
    // tests just back, to start the wings.
    int collar = -1, hat = -1, glass = -1, back = -1;
    float into = 0.0f;  // seconds already played, so the pets do not move in step
    const char* caption = nullptr;
};

void Stage(Engine& e, glm::vec3 eye, glm::vec3 target, float fov, float lawnRadius) {
    RenderSettings& look = RenderSettings::Of(e);
    look.sky = SkyMaterial::Day();
    look.shadowDistance = 6.0f;

    GameObject& cam = e.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().fieldOfView = fov;
    cam.transform().SetPosition(eye);
    cam.transform().LookAt(target);

    GameObject& sun = e.CreateGameObject("Sun");
    sun.AddComponent<Light>().shadowStrength = 0.45f;
    sun.transform().SetEulerAngles({50.0f, 200.0f, 0.0f});

    // A round lawn with a soft rim and a few flowers round the edge.
    GameObject& lawn = e.CreateGameObject("Lawn");
    lawn.AddComponent<MeshRenderer>(models::Share(models::Cylinder(lawnRadius, 0.1f, 64, Hex("#72BE62"))), models::PaintedMaterial());
    // Lowered by half its 0.1 thickness, which brings the top of the lawn to y = 0, where the
    // soles are.
    lawn.transform().SetPosition({0, -0.05f, 0});
    GameObject& rim = e.CreateGameObject("LawnRim");
    rim.AddComponent<MeshRenderer>(models::Share(models::Torus(lawnRadius, 0.03f, 64, 8, Hex("#62AD55"))), models::PaintedMaterial())
        .castShadows = false;
    const char* petals[] = {"#FF8A80", "#FFF59D", "#CE93D8", "#FFFFFF", "#FFAB91"};
    for (int i = 0; i < 26; ++i) {
        // Steps of 0.2417 of a turn, about 87 degrees, scatter successive flowers round the lawn,
        // while the radius cycles through 0.86, 0.90 and 0.94 of the lawn's.
        const float a = static_cast<float>(i) * 0.2417f * 6.2832f;
        const float r = lawnRadius * (0.86f + 0.08f * static_cast<float>(i % 3) / 2.0f);
        GameObject& f = e.CreateGameObject("Flower");
        f.AddComponent<MeshRenderer>(models::Share(models::Sphere(0.022f, 10, 6, Hex(petals[i % 5]))), models::PaintedMaterial()).castShadows = false;
        f.transform().SetPosition({std::sin(a) * r, 0.018f, std::cos(a) * r});
        GameObject& c = e.CreateGameObject("FlowerHeart", &f.transform());
        c.AddComponent<MeshRenderer>(models::Share(models::Sphere(0.009f, 8, 5, Hex("#FFD54F"))), models::PaintedMaterial()).castShadows = false;
        c.transform().SetLocalPosition({0, 0.016f, 0});
    }
}

void Caption(Engine& e, GameObject& pet, const std::string& text, float height) {
    GameObject& plate = e.CreateGameObject("Caption");
    auto& back = plate.AddComponent<Panel>();
    // The width is estimated from the byte count, not measured: ten characters give 10 * 13 + 34 =
    // 164. Text with multi-byte characters gets a wider plate than its letters need.
    back.rect.size = {static_cast<float>(text.size()) * 13.0f + 34.0f, 40};
    back.rect.pivot = {0.5f, 1.0f};
    back.cornerRadius = 20;
    back.shadow = false;
    back.color = Color{1, 0.973f, 0.925f, 0.92f};
    back.blocksPointer = false;
    auto& anchor = plate.AddComponent<WorldAnchor>();
    anchor.target = &pet;
    anchor.worldOffset = {0, height, 0};
    GameObject& label = e.CreateGameObject("CaptionTxt", &plate.transform());
    auto& l = label.AddComponent<Label>();
    l.rect = RectLayout::Fill();
    l.text = text;
    l.fontSize = 22;
    l.bold = true;
}

GameObject& Seat(Engine& e, const Sitter& s, float scale = 1.0f) {
    // Runs for each pet, ahead of the template lookup, so it has to tolerate being repeated. The
    // shape is then used as an index without a check and must be 0 to 11.
    RegisterPetContent();
    const auto& bodies = PetBodyTemplates();
    GameObject& pet = e.Instantiate(*bodies[static_cast<size_t>(s.shape)]);
    pet.transform().SetPosition(s.at);
    pet.transform().SetEulerAngles({0, s.yaw, 0});
    pet.transform().SetLocalScale(glm::vec3(scale));
    auto* body = pet.GetComponent<CatBody>();
    body->SetHair(s.hair);
    body->SetRing(s.collar);
    body->SetHat(s.hat);
    body->SetGlass(s.glass);
    body->SetBack(s.back);
    if (s.back >= 0) body->SwitchWingAnim(true);
    auto* anim = pet.GetComponent<Animator>();
    // STAND needs no trigger: the pet is left in the state its animator starts in.
    if (std::string_view(s.motion) != CatAnim::STAND) anim->SetTrigger(s.motion);
    // The first step passes no time, so that the trigger is dealt with before the real advance.
    // With into = -0.62 the second step is 0.7 - 0.62 = 0.08 s; a value below -0.7 would ask for a
    // negative one.
    anim->Evaluate(0.0f);
    anim->Evaluate(0.7f + s.into);
    if (s.caption) Caption(e, pet, s.caption, 0.25f * scale);
    return pet;
}

void BuildGallery(Engine& e) {
    Stage(e, {0, 0.66f, 2.0f}, {0, 0.1f, 0.02f}, 39.0f, 1.5f);
    // Cats in front, dogs behind and between them, all turned to show their profiles.
    const std::vector<Sitter> pets = {
        {0, 7, {-0.86f, 0, 0.34f}, 30, CatAnim::SIT, 7, -1, -1, -1, 0.4f},
        {1, 2, {-0.52f, 0, 0.38f}, 34, CatAnim::STAND, 0, -1, -1, -1, 1.1f},
        {2, 1, {-0.17f, 0, 0.4f}, 30, CatAnim::STAND, 1, -1, -1, -1, 2.0f},
        {3, 9, {0.17f, 0, 0.4f}, 26, CatAnim::SIT, -1, -1, -1, -1, 0.2f},
        {4, 4, {0.52f, 0, 0.38f}, 30, CatAnim::SIT, 12, -1, -1, -1, 1.7f},
        {5, 6, {0.86f, 0, 0.34f}, 28, CatAnim::STAND, 5, -1, -1, -1, 2.6f},
        {6, 3, {-0.93f, 0, -0.1f}, 34, CatAnim::STAND, 2, -1, -1, -1, 1.3f},
        {7, 0, {-0.57f, 0, -0.06f}, 34, CatAnim::SIT, 1, -1, -1, -1, 0.6f},
        {8, 2, {-0.2f, 0, -0.04f}, 34, CatAnim::STAND, 4, -1, -1, -1, 2.2f},
        {9, 1, {0.2f, 0, -0.04f}, 34, CatAnim::STAND, 0, -1, -1, -1, 0.9f},
        {10, 2, {0.57f, 0, -0.06f}, 34, CatAnim::SIT, 11, -1, -1, -1, 1.5f},
        {11, 4, {0.93f, 0, -0.1f}, 34, CatAnim::STAND, 6, -1, -1, -1, 0.3f},
    };
    // Taken by value because the mirrored x is written into the copy before seating.
    for (Sitter s : pets) {
        // Shape 0 on the left: for this camera that is +x.
        s.at.x = -s.at.x;
        Seat(e, s);
    }

    GameObject& ball = InstantiateModel(e, models::RubberBall(Hex("#E53935"), 0.035f), nullptr, "Ball");
    ball.transform().SetPosition({0.34f, 0, 0.66f});
    GameObject& beach = InstantiateModel(e, models::BeachBall(0.055f), nullptr, "BeachBall");
    beach.transform().SetPosition({-0.6f, 0, 0.66f});
    GameObject& bowl = InstantiateModel(e, models::FoodBowl(Hex("#4FC3F7")), nullptr, "FoodBowl");
    bowl.transform().SetPosition({0.02f, 0, 0.68f});
}

void BuildMotions(Engine& e) {
    const std::vector<std::string> cat = {CatAnim::SIT, CatAnim::SLEEP, CatAnim::WASH, CatAnim::WALK, CatAnim::CHODAI_DIRECT};
    const std::vector<std::string> dog = {CatAnim::STAND_CRY, CatAnim::LIE, CatAnim::RUN, CatAnim::PAW_LOOP, CatAnim::ERECT};
    // The dogs start later, so that the cry is caught with the mouth open.
    BuildPetLineup(e, {{1, 2, cat, 0.3f}, {9, 1, dog, -0.62f}}, -35.0f);
}

}  // namespace

void BuildPetLineup(Engine& e, const std::vector<PetRow>& rows, float yaw) {
    // The column count comes from the first row, so the rows are expected to be equally long; a
    // longer one would run on past the framed width.
    const std::size_t across = rows.empty() ? 1 : rows.front().motions.size();
    const float gap = 0.42f, rowGap = 0.7f;
    const float width = gap * static_cast<float>(across - 1);
    const float depth = rowGap * static_cast<float>(rows.size() - 1);
    // Close enough that the row fills the picture, high enough that the back row shows over the front.
    const float dist = std::max(0.9f, (width * 0.5f + 0.3f) / 0.55f);
    // For the two rows of five in PetMotions: width 1.68, depth 0.7, distance (0.84 + 0.3) / 0.55
    // = 2.07, so the eye stands at y = 2.07 * 0.62 + 0.12 = 1.41 and z = 0.35 + 2.07 * 0.78 =
    // 1.97.
    const float rise = rows.size() > 1 ? 0.62f : 0.36f;
    Stage(e, {0, dist * rise + 0.12f, depth * 0.5f + dist * (rows.size() > 1 ? 0.78f : 1.0f)}, {0, 0.1f, -depth * 0.3f}, 36.0f,
          std::max(1.6f, width * 0.75f + 0.5f));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t i = 0; i < rows[r].motions.size(); ++i) {
            // Screen left to right runs along -x for this camera.
            const float x = width * 0.5f - gap * static_cast<float>(i);
            // Row 0 is nearest to the camera. The motion pointer borrows from rows, which outlives
            // this Sitter. The last value is the collar: 0 on even rows, 1 on odd ones.
            Sitter s{rows[r].shape, rows[r].hair, {x, 0, depth * 0.5f - rowGap * static_cast<float>(r)}, yaw, rows[r].motions[i].c_str(),
                     r % 2 == 0 ? 0 : 1};
            s.caption = s.motion;
            s.into = rows[r].into;
            Seat(e, s);
        }
}

void RegisterPetScenes(SceneManager& scenes) {
    scenes.Register(kPetGalleryScene, BuildGallery);
    scenes.Register(kPetMotionsScene, BuildMotions);
}

}  // namespace purr
