/*
 * Builds pets, toys and small furniture from primitive meshes coloured in code. Each model
 * function starts a ModelBuilder, chains named parts onto it and returns the built model. Bones
 * are looked up by name at the moment of the call, so a bone has to be added before any child bone
 * or part that names it. Only the pet has bones; the other models pass an empty bone name and
 * place their parts directly in model space.
 */
#include "content/models/Models.h"

#include <cmath>
#include <numbers>

#include "platform/scene/Transform.h"

namespace purr::models {

using platform::Material;
using platform::MaterialRef;

// One material, created on the first call and shared by every caller, so a change made through the
// returned pointer shows on everything painted with it.
platform::MaterialRef PaintedMaterial() {
    static const MaterialRef material = [] {
        auto m = std::make_shared<Material>();
        m->name = "Painted";
        m->gloss = 0.18f;
        return m;
    }();
    return material;
}

glm::vec4 Hex(std::string_view hex) {
    const platform::Color c = platform::ColorFromHex(hex);
    return {c.r, c.g, c.b, c.a};
}

ModelBuilder::ModelBuilder(std::string name, platform::MaterialRef material) : material_(std::move(material)) {
    model_.name = std::move(name);
}

ModelBuilder& ModelBuilder::Bone(std::string name, std::string_view parent, const glm::vec3& position,
                                 const glm::vec3& eulerDegrees) {
    // An empty parent name becomes index -1, which makes the bone a root.
    model_.AddBone(std::move(name), parent.empty() ? -1 : model_.FindBone(parent), position,
                   platform::EulerDegrees(eulerDegrees));
    return *this;
}

ModelBuilder& ModelBuilder::Part(std::string name, std::string_view bone, Mesh mesh, const glm::vec4& color,
                                 const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
    // The colour goes into the mesh itself, before it is shared, which lets parts of different
    // colours use the one material_.
    mesh.Tint(color);
    model_.AddPart(std::move(name), bone.empty() ? -1 : model_.FindBone(bone), Share(std::move(mesh)), material_,
                   position, platform::EulerDegrees(eulerDegrees), scale);
    return *this;
}

Model PetFigure(const PetLook& look) {
    const float len = look.bodyLength, leg = look.legLength;
    const float hip = 0.06f * leg;  // height of the body's underside above the feet
    ModelBuilder b(look.dog ? "Dog" : "Cat");
    // Parents come first in this chain because of the lookup by name. With legLength 1 the spine
    // sits at 0.06 + 0.045 = 0.105. Child rotations add up along the tail: -40, then -55, then -65
    // degrees.
    b.Bone("spine", "", {0, hip + 0.045f, 0})
        .Bone("chest", "spine", {0, 0.005f, 0.05f * len})
        .Bone("neck", "chest", {0, 0.035f, 0.03f})
        .Bone("head", "neck", {0, 0.035f, 0.025f})
        .Bone("jaw", "head", {0, -0.03f, 0.035f})
        .Bone("ear_L", "head", {-0.032f, 0.045f, -0.005f}, {0, 0, 18})
        .Bone("ear_R", "head", {0.032f, 0.045f, -0.005f}, {0, 0, -18})
        .Bone("tail1", "spine", {0, 0.015f, -0.085f * len}, {-40, 0, 0})
        .Bone("tail2", "tail1", {0, 0, -0.035f}, {-15, 0, 0})
        .Bone("tail3", "tail2", {0, 0, -0.035f}, {-10, 0, 0});
    // Front legs hang from the chest and hind legs from the spine, so bodyLength spreads the pairs
    // apart: at 1 they stand at z 0.055 and -0.055, at 2 at 0.105 and -0.11.
    const struct {
        const char* name;
        const char* parent;
        glm::vec3 at;
    } legs[] = {{"leg_FL", "chest", {-0.028f, -0.02f, 0.005f}},
                {"leg_FR", "chest", {0.028f, -0.02f, 0.005f}},
                {"leg_BL", "spine", {-0.03f, -0.02f, -0.055f * len}},
                {"leg_BR", "spine", {0.03f, -0.02f, -0.055f * len}}};
    const float upper = 0.035f * leg, lower = 0.035f * leg;
    for (const auto& l : legs) {
        const std::string u = std::string(l.name) + "_upper", w = std::string(l.name) + "_lower";
        b.Bone(u, l.parent, l.at).Bone(w, u, {0, -upper, 0});
        // Each capsule is longer than its bone, 0.065 against 0.035 at legLength 1, so the upper
        // and lower pieces overlap at the knee and leave no gap when it bends.
        b.Part(u + "_mesh", u, Capsule(0.017f, upper + 0.03f, 10, 3), look.coat, {0, -upper * 0.5f, 0});
        b.Part(w + "_mesh", w, Capsule(0.016f, lower + 0.025f, 10, 3), look.coat, {0, -lower * 0.5f + 0.002f, 0});
        b.Part(w + "_paw", w, Sphere(0.018f, 10, 6), look.belly, {0, -lower + 0.004f, 0.004f}, {}, {1, 0.6f, 1.2f});
    }
    // Capsules stand upright by default; the 90 degree turn about x lays this one along z, the way
    // the pet faces.
    b.Part("body", "spine", Capsule(0.05f, 0.17f * len, 16, 5), look.coat, {0, 0, -0.01f}, {90, 0, 0}, {1, 0.95f, 1});
    // Thinner than the body but set 0.012 lower, so it reaches 0.054 below the spine against the
    // body's 0.05 and shows only along the underside.
    b.Part("belly", "spine", Capsule(0.042f, 0.13f * len, 14, 4), look.belly, {0, -0.012f, 0}, {90, 0, 0});
    b.Part("chestFur", "chest", Sphere(0.048f, 14, 9), look.belly, {0, 0.004f, 0.012f});
    b.Part("neckFur", "neck", Sphere(0.035f, 12, 8), look.coat);
    b.Part("skull", "head", Sphere(0.062f, 18, 12), look.coat, {}, {}, {1.05f, 0.95f, 0.95f});
    // Pushes muzzle and nose forward: the nose ends up at z 0.09025 on a dog and 0.0835 on a cat.
    const float snout = look.dog ? 0.045f : 0.03f;
    b.Part("muzzle", "head", Sphere(0.03f, 14, 9), look.belly, {0, -0.018f, 0.045f + snout * 0.3f}, {},
           {1.1f, 0.75f, look.dog ? 1.4f : 0.9f});
    b.Part("nose", "head", Sphere(0.009f, 10, 6), look.nose, {0, -0.006f, 0.07f + snout * 0.45f}, {}, {1.3f, 0.9f, 1});
    b.Part("jawMesh", "jaw", Sphere(0.022f, 10, 6), look.belly, {0, 0, 0.01f}, {}, {1.2f, 0.5f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 eye(side * 0.026f, 0.012f, 0.052f);
        b.Part(side < 0 ? "eye_L" : "eye_R", "head", Sphere(0.013f, 12, 8), look.eyes, eye, {}, {1, 1.15f, 0.6f});
        // The highlight's x offset is deliberately not mirrored: it is 0 on the left eye and 0.006
        // on the right. The z offset brings it out through the front of the flattened eye.
        b.Part(side < 0 ? "shine_L" : "shine_R", "head", Sphere(0.0045f, 8, 5), kWhite,
               eye + glm::vec3(side * 0.003f + 0.003f, 0.005f, 0.007f));
    }
    for (const char* ear : {"ear_L", "ear_R"}) {
        // A floppy ear is a flattened ball hanging below its bone; an upright one is a cone, and
        // only that kind gets the inner cone set slightly in front.
        if (look.floppyEars)
            b.Part(std::string(ear) + "_mesh", ear, Sphere(0.028f, 10, 7), look.coat, {0, -0.03f, 0}, {0, 0, 0},
                   {0.5f, 1.2f, 0.9f});
        else
            b.Part(std::string(ear) + "_mesh", ear, Cone(0.024f, 0.045f, 10), look.coat, {0, -0.01f, 0});
        if (!look.floppyEars)
            b.Part(std::string(ear) + "_inner", ear, Cone(0.014f, 0.03f, 8), look.nose, {0, -0.004f, 0.008f});
    }
    // Tail bones are 0.035 apart; each piece is centred about halfway and is 0.05 long, so
    // neighbours overlap and the tail looks unbroken when it curls.
    for (const char* t : {"tail1", "tail2", "tail3"})
        b.Part(std::string(t) + "_mesh", t, Capsule(0.013f, 0.05f, 10, 3), look.coat, {0, 0, -0.017f}, {90, 0, 0});
    return b.Build();
}

Model RubberBall(const glm::vec4& color, float radius) {
    ModelBuilder b("RubberBall");
    // Lifted by its radius so that the model's origin is where the ball touches the ground.
    b.Part("ball", "", Sphere(radius, 20, 14), color, {0, radius, 0});
    return b.Build();
}

Model BeachBall(float radius) {
    // Six coloured wedges with crisp edges: every triangle its own corners, normals still round.
    Mesh m = FlatShaded(Sphere(radius, 24, 14));
    const glm::vec4 stripes[] = {Hex("#E53935"), Hex("#FFFFFF"), Hex("#1E88E5"), Hex("#FFFFFF"), Hex("#FDD835"),
                                 Hex("#FFFFFF")};
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        auto& a = m.vertices[m.indices[i]];
        auto& bb = m.vertices[m.indices[i + 1]];
        auto& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 centre = (a.position + bb.position + c.position) / 3.0f;
        // Adding pi moves the atan2 result to 0..2 pi, and each wedge covers pi / 3. A centre
        // straight along +z gives 1.5 pi, or 4.5 wedges, so index 4, the yellow one. The % 6 folds
        // an angle of exactly 2 pi back to wedge 0.
        const float angle = std::atan2(centre.z, centre.x) + std::numbers::pi_v<float>;
        const int wedge = static_cast<int>(angle / (std::numbers::pi_v<float> / 3.0f)) % 6;
        // Triangles near either pole are white whatever their wedge: with radius 0.1, those
        // centred more than 0.086 above or below the middle.
        const glm::vec4 colour = std::abs(centre.y) > radius * 0.86f ? Hex("#FFFFFF") : stripes[wedge];
        for (auto* v : {&a, &bb, &c}) {
            v->color = colour;
            // Works only while the sphere is centred on the origin, which is why the lift by the
            // radius is left to the part's position below.
            v->normal = glm::normalize(v->position);
        }
    }
    m.MarkChanged();
    ModelBuilder b("BeachBall");
    b.Part("ball", "", std::move(m), kWhite, {0, radius, 0});
    return b.Build();
}

Model CardboardBox(const glm::vec3& size) {
    const glm::vec4 card = Hex("#C8A165"), dark = Hex("#A47E48");
    const float wall = 0.012f;
    ModelBuilder b("CardboardBox");
    b.Part("bottom", "", Box({size.x, wall, size.z}), dark, {0, wall * 0.5f, 0});
    // Walls are moved in by half their thickness so the outer faces match `size`: with size.z 0.4
    // the front is centred at 0.194 and ends at 0.2.
    b.Part("front", "", Box({size.x, size.y, wall}), card, {0, size.y * 0.5f, size.z * 0.5f - wall * 0.5f});
    b.Part("back", "", Box({size.x, size.y, wall}), card, {0, size.y * 0.5f, -size.z * 0.5f + wall * 0.5f});
    b.Part("left", "", Box({wall, size.y, size.z}), card, {-size.x * 0.5f + wall * 0.5f, size.y * 0.5f, 0});
    b.Part("right", "", Box({wall, size.y, size.z}), card, {size.x * 0.5f - wall * 0.5f, size.y * 0.5f, 0});
    // Flaps folded open.
    b.Part("flapFront", "", Box({size.x * 0.96f, wall, size.z * 0.45f}), card,
           {0, size.y + size.z * 0.12f, size.z * 0.5f + size.z * 0.18f}, {-35, 0, 0});
    b.Part("flapBack", "", Box({size.x * 0.96f, wall, size.z * 0.45f}), card,
           {0, size.y + size.z * 0.12f, -size.z * 0.5f - size.z * 0.18f}, {35, 0, 0});
    // Lies on the inside of the bottom, its centre half its own thickness above that surface.
    b.Part("tape", "", Box({size.x * 0.2f, 0.004f, size.z * 0.3f}), Hex("#E0C9A0"), {0, wall + 0.002f, 0});
    return b.Build();
}

Model CushionBed(const glm::vec4& color) {
    ModelBuilder b("CushionBed");
    b.Part("rim", "", Torus(0.17f, 0.06f, 28, 12), color, {0, 0.06f, 0}, {}, {1, 0.9f, 1});
    // The radius of 0.16 reaches well under the rim, whose inner edge is at 0.17 - 0.06 = 0.11, so
    // no gap shows between them.
    b.Part("cushion", "", Cylinder(0.16f, 0.05f, 28), Hex("#FFF3E0"), {0, 0.035f, 0});
    return b.Build();
}

Model FoodBowl(const glm::vec4& color) {
    ModelBuilder b("FoodBowl");
    // The profile is radius and height pairs: out along the base, up the outside, over the lip and
    // down to the inner floor at 0.012. That gives the bowl real thickness.
    b.Part("bowl", "",
           Lathe({{0.0f, 0.0f}, {0.055f, 0.0f}, {0.07f, 0.045f}, {0.062f, 0.045f}, {0.048f, 0.012f}, {0.0f, 0.012f}}, 24),
           color);
    // At height 0.03 the inside is about 0.056 wide from the middle, so a disc of 0.05 fits
    // without poking through the side.
    b.Part("food", "", Cylinder(0.05f, 0.01f, 20), Hex("#8D6E63"), {0, 0.03f, 0});
    return b.Build();
}

Model Tree(float height) {
    ModelBuilder b("Tree");
    // Sizes scale with height. At height 1 the trunk ends at 0.4, inside the low crown that spans
    // 0.34 to 0.82, and the high crown tops out at 1.04, slightly over the nominal height.
    const float trunk = height * 0.4f;
    b.Part("trunk", "", Cylinder(height * 0.045f, trunk, 10), Hex("#8D6E63"), {0, trunk * 0.5f, 0});
    b.Part("crownLow", "", Sphere(height * 0.3f, 12, 8), Hex("#66BB6A"), {0, trunk + height * 0.18f, 0}, {}, {1, 0.8f, 1});
    b.Part("crownHigh", "", Sphere(height * 0.22f, 12, 8), Hex("#81C784"), {height * 0.05f, trunk + height * 0.42f, 0.02f});
    return b.Build();
}

}  // namespace purr::models
