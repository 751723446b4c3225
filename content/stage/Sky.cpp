// The sky's clouds, the night sky, the player's figure and the registration of the stage.
#include <string>

#include "content/stage/Stage.h"
#include "content/stage/StageKit.h"
#include "platform/resources/Resources.h"
#include "play/CloudCtrl.h"

namespace purr::stage {

using namespace platform;
using models::Hex;

namespace {

// A cloud of soft puffs along its own z, the way it drifts.
Prefab Cloud(int variant) {
    // The variant is captured by value because the lambda outlives this call and runs when the
    // prefab is instantiated.
    return Prefab{"Cloud" + std::to_string(variant), [variant](GameObject& root) {
                      auto& ctrl = root.AddComponent<CloudCtrl>();
                      const int puffs = 3 + variant;
                      for (int i = 0; i < puffs; ++i) {
                          // Centres the row on the root: three puffs get t = -1, 0, 1 and four get
                          // -1.5 to 1.5.
                          const float t = static_cast<float>(i) - static_cast<float>(puffs - 1) * 0.5f;
                          // The remainder varies the sizes without randomness, and the last term
                          // thins the ends. Variant 0 gives radii 0.98, 2.0 and 1.43, all wide
                          // enough to overlap at the 1.25 spacing.
                          const float r =
                              1.1f + 0.45f * static_cast<float>((i * 5 + variant) % 3) - 0.12f * std::abs(t);
                          auto& mesh = AddMesh(root, "Puff",
                                               models::Sphere(r, 14, 9, Hex(i % 2 ? "#FFFFFF" : "#F4F9FF")),
                                               {0.15f * t, r * 0.35f, t * 1.25f});
                          // AddMesh sets only position and rotation, so the flattening has to be
                          // applied afterwards.
                          mesh.gameObject().transform().SetLocalScale({1.0f, 0.72f, 1.0f});
                          ctrl.cloudMeshes.push_back(&mesh);
                      }
                  }};
}

}  // namespace

std::vector<std::shared_ptr<const Prefab>> CloudTemplates() {
    // Made on the first call; later callers get a copy of the list that shares the same three
    // prefabs.
    static const std::vector<std::shared_ptr<const Prefab>> clouds = {
        std::make_shared<const Prefab>(Cloud(0)), std::make_shared<const Prefab>(Cloud(1)),
        std::make_shared<const Prefab>(Cloud(2))};
    return clouds;
}

std::shared_ptr<const SkyMaterial> NightSky() {
    static const auto sky = [] {
        // Works on a copy, so the tint below does not leak into the stock night sky.
        auto s = std::make_shared<SkyMaterial>(*SkyMaterial::Night());
        s->name = "NightYard";
        s->horizon = Color{0.16f, 0.2f, 0.38f, 1};  // a little glow of the town left at the horizon
        return std::shared_ptr<const SkyMaterial>(s);
    }();
    return sky;
}

// No bones are added, so each part is placed directly in the model's space and the figure holds
// one pose. The shoes are 0.08 high and centred at 0.04, which puts the soles on y = 0.
Model PlayerFigure() {
    models::ModelBuilder b("Player");
    const glm::vec4 skin = Hex("#FFD7B5"), hoodie = Hex("#FF8A65"), jeans = Hex("#5C6BC0"),
                    shoes = Hex("#FFFFFF");
    for (float x : {-0.1f, 0.1f}) {
        b.Part("leg", "", models::Capsule(0.075f, 0.8f, 10, 3), jeans, {x, 0.45f, 0});
        b.Part("shoe", "", models::RoundedBox({0.13f, 0.08f, 0.24f}, 0.035f, 2), shoes, {x, 0.04f, 0.03f});
    }
    b.Part("body", "", models::RoundedBox({0.42f, 0.58f, 0.26f}, 0.11f, 3), hoodie, {0, 1.1f, 0});
    b.Part("pocket", "", models::RoundedBox({0.22f, 0.1f, 0.02f}, 0.03f, 2), Hex("#F4774F"),
           {0, 0.98f, 0.13f});
    // The sign of x mirrors the tilt, and the hand sits at 1.1 times x, 0.275, to follow the arm's
    // outward lean.
    for (float x : {-0.25f, 0.25f}) {
        b.Part("arm", "", models::Capsule(0.065f, 0.56f, 10, 3), hoodie, {x, 1.08f, 0.02f},
               {0, 0, x > 0 ? 8.0f : -8.0f});
        b.Part("hand", "", models::Sphere(0.055f, 10, 6), skin, {x * 1.1f, 0.8f, 0.03f});
    }
    b.Part("head", "", models::Sphere(0.14f, 16, 10), skin, {0, 1.58f, 0});
    // Moved back by 0.02 and flattened, so the hair covers the crown but its front stays behind
    // the face.
    b.Part("hair", "", models::Sphere(0.148f, 16, 10), Hex("#6D4C41"), {0, 1.62f, -0.02f}, {}, {1, 0.85f, 1});
    for (float x : {-0.05f, 0.05f})
        b.Part("eye", "", models::Sphere(0.018f, 8, 5), Hex("#3E2723"), {x, 1.59f, 0.13f});
    b.Part("hood", "", models::Torus(0.13f, 0.04f, 18, 6), hoodie, {0, 1.4f, -0.02f});
    return b.Build();
}

void RegisterStageTemplates() {
    Resources::Register<Prefab>("LocationBase/Yard", std::make_shared<const Prefab>(YardTemplate()));
    Resources::Register<Prefab>("LocationBase/Room", std::make_shared<const Prefab>(RoomTemplate()));
    RegisterPlaceItemTemplates();
}

}  // namespace purr::stage
