// The bowls are one glazed lathe each, white in the mesh so that the bowl's material gives its
// colour; the milk is a disc and the dry food a little mound of kibble, also white in the mesh so
// that paint covers it. Bowl colours are taken from the collars themselves, so the two never drift.
#include "content/stage/Bowls.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/stage/StageKit.h"
#include "core/ResData.h"
#include "pet/Food.h"
#include "platform/render/Material.h"

namespace purr::stage {

using namespace platform;
using models::Cylinder;
using models::Lathe;
using models::Sphere;

namespace {

constexpr int kNoCollarBowl = 11;
constexpr float kFillHeight = 0.031f;

// Bottom up along the outside, over the lip and back down the inside.
Mesh BowlMesh() {
    return Lathe({{0.0f, 0.0f},
                  {0.058f, 0.0f},
                  {0.066f, 0.01f},
                  {0.072f, 0.04f},
                  {0.07f, 0.046f},
                  {0.063f, 0.045f},
                  {0.05f, 0.014f},
                  {0.0f, 0.014f}},
                 28);
}

Mesh MilkMesh() {
    // The inner wall runs from r 0.05 at 0.014 to r 0.063 at 0.045; the milk meets it.
    return Cylinder(0.0565f, 0.004f, 28);
}

Mesh KibbleMesh() {
    Mesh pile;
    // Pieces laid round a golden-angle spiral, the middle heaped higher, each a squashed bead in
    // a slightly different shade so the heap reads as many bits.
    const int count = 22;
    for (int i = 0; i < count; ++i) {
        const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float r = 0.047f * std::sqrt(f);
        const float a = 2.39996f * static_cast<float>(i);
        const float y = kFillHeight - 0.012f + 0.016f * (1.0f - f);
        const float shade = 0.82f + 0.18f * std::fmod(0.618f * static_cast<float>(i), 1.0f);
        Mesh bead = Sphere(0.0095f, 8, 5, glm::vec4(shade, shade, shade, 1.0f));
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(std::cos(a) * r, y, std::sin(a) * r));
        m = glm::rotate(m, a, glm::vec3(0, 1, 0));
        m = glm::scale(m, glm::vec3(1.15f, 0.6f, 0.9f));
        pile.Append(bead, m);
    }
    pile.RecalculateBounds();
    return pile;
}

std::shared_ptr<const Material> Glaze(const Color& color, std::string name, float gloss) {
    auto m = MakeMaterial(color);
    m->gloss = gloss;
    m->name = std::move(name);
    return m;
}

// One per collar, in the collars' order, so a collar number picks its bowl.
std::vector<std::shared_ptr<const Material>> BowlMats() {
    std::vector<std::shared_ptr<const Material>> mats;
    for (int i = 0; i < static_cast<int>(ResData::rings.size()); ++i) {
        const auto ring = ResData::GetRingMat(i);
        const Color color = ring ? ring->color : ColorFromHex("#FFF8EC");
        mats.push_back(Glaze(color, "Bowl_" + std::string(ResData::rings[static_cast<size_t>(i)]), 0.45f));
    }
    return mats;
}

void BuildBowl(GameObject& root, bool milk) {
    root.SetTag("Food");
    auto& food = root.AddComponent<Food>();
    food.bowlMats = BowlMats();
    food.karikariMat =
        milk ? Glaze(ColorFromHex("#FFFDF6"), "Milk", 0.55f) : Glaze(ColorFromHex("#B87A3D"), "Kibble", 0.2f);
    food.mr_bowl = &AddMesh(root, "bowl", BowlMesh(), glm::vec3(0.0f));
    food.mr_bowl->material = std::const_pointer_cast<Material>(food.bowlMats[kNoCollarBowl]);
    food.mr_karikari = milk ? &AddMesh(root, "milk", MilkMesh(), {0.0f, kFillHeight, 0.0f}, {}, false)
                            : &AddMesh(root, "karikari", KibbleMesh(), glm::vec3(0.0f));
    food.mr_karikari->material = std::const_pointer_cast<Material>(food.karikariMat);
}

}  // namespace

std::shared_ptr<const Prefab> MilkBowlTemplate() {
    static const auto bowl =
        std::make_shared<const Prefab>(Prefab{"MilkBowl", [](GameObject& root) { BuildBowl(root, true); }});
    return bowl;
}

std::shared_ptr<const Prefab> DryFoodBowlTemplate() {
    static const auto bowl = std::make_shared<const Prefab>(
        Prefab{"DryFoodBowl", [](GameObject& root) { BuildBowl(root, false); }});
    return bowl;
}

}  // namespace purr::stage
