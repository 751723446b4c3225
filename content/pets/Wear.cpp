/*
 * Builds the pets' hats, glasses and back wings from simple primitives and registers them as
 * prefabs. A Kit gathers tinted parts, optionally on a bone, into a Model; two tables map an
 * item's name to the function that fills the Kit, while wings are worked out from the digits and
 * colour in their name. MakeAll wraps a name in a prefab whose build step makes the model on first
 * use, keeps it, and has Spawn turn it into objects. RegisterWear files the prefabs by their
 * position in the ResData name lists, so the order of those lists matters.
 */
#include "content/pets/Wear.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>

#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "content/pets/PetMotions.h"
#include "core/ResData.h"
#include "pet/PropellerHat.h"
#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"

namespace purr::pets {

using namespace platform;
using models::Hex;
using models::Mesh;
using models::Box;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The material functions here hand out one shared instance, created on the first call. Parts of
// different items point to the same object, so changing a field on the returned material at run
// time would change them together. The base colour is white at 0.62 alpha; the hue of a lens comes
// from the tint that Kit::Part puts on its mesh.
MaterialRef Lens() {
    static const MaterialRef m = [] {
        auto mat = MakeMaterial(Color{1, 1, 1, 0.62f}, BlendMode::Transparent);
        mat->gloss = 0.9f;
        mat->name = "Lens";
        return mat;
    }();
    return m;
}
// Unlit, so a part keeps its tint whatever the sun does; laser beams, the candle flame and the
// miner's lamp use it.
MaterialRef Glow() {
    static const MaterialRef m = [] {
        auto mat = std::make_shared<Material>();
        mat->lit = false;
        mat->name = "Glow";
        return mat;
    }();
    return m;
}
MaterialRef Shiny() {
    static const MaterialRef m = [] {
        auto mat = std::make_shared<Material>();
        mat->gloss = 0.75f;
        mat->name = "Shiny";
        return mat;
    }();
    return m;
}
// Double-sided because the cone it is used on is an open shell, seen from inside and outside at
// once.
MaterialRef Clear() {
    static const MaterialRef m = [] {
        auto mat = MakeMaterial(Color{1, 1, 1, 0.45f}, BlendMode::Transparent);
        mat->gloss = 0.6f;
        mat->doubleSided = true;
        mat->name = "ClearPlastic";
        return mat;
    }();
    return m;
}

// A model put together part by part, painted by vertex colour unless a material is given.
class Kit {
public:
    explicit Kit(std::string_view name) { m_.name = std::string(name); }

    // Takes the mesh by value, since tinting changes it and it is then moved into shared storage;
    // callers can pass a temporary or std::move a local. A null material falls back to the
    // vertex-painted one. Position, rotation and scale are local to the bone that is current at
    // the time of the call, or to the model's root before the first Bone.
    Kit& Part(Mesh mesh, glm::vec4 color, glm::vec3 at = glm::vec3(0), glm::vec3 euler = glm::vec3(0),
              glm::vec3 scale = glm::vec3(1), MaterialRef material = nullptr, std::string name = "Part") {
        mesh.Tint(color);
        m_.AddPart(std::move(name), bone_, models::Share(std::move(mesh)), material ? material : models::PaintedMaterial(), at,
                   EulerDegrees(euler), scale);
        return *this;
    }
    // Parts after this hang on a new bone.
    Kit& Bone(std::string name, glm::vec3 at, glm::vec3 euler = glm::vec3(0)) {
        // Parent -1 puts the bone directly under the root even when another bone is current, so a
        // Kit cannot build chains. The new index becomes current and there is no way back to the
        // root: parts that must stay still have to be added first.
        bone_ = m_.AddBone(std::move(name), -1, at, EulerDegrees(euler));
        return *this;
    }
    // Moves the model out, so the Kit is finished with after this call.
    Model Build() { return std::move(m_); }

private:
    Model m_;
    // -1 means the root, the same convention that Spawn reads.
    int bone_ = -1;
};

glm::vec4 K(std::string_view hex) { return Hex(hex); }

Mesh Dome(float r, float h, int seg = 20) {
    return models::Lathe({{0, 0}, {r, 0}, {r * 0.98f, h * 0.3f}, {r * 0.88f, h * 0.62f}, {r * 0.62f, h * 0.88f}, {r * 0.3f, h * 0.98f}, {0, h}}, seg);
}
Mesh Disc(float r, float t, int seg = 24) { return models::Cylinder(r, t, seg); }
// Stands on y = 0 like Dome and is closed at both ends; r0 is the bottom radius and r1 the top
// one.
Mesh Taper(float r0, float r1, float h, int seg = 20) { return models::Lathe({{0, 0}, {r0, 0}, {r1, h}, {0, h}}, seg); }
Mesh Ball(float r) { return models::Sphere(r, 12, 8); }
// Placements in the tables count a stick's offset from its middle, not its foot. In "Antenna" the
// 0.045 stick at (0.022, 0.01) leans 18 degrees, so its top is at x = 0.022 + 0.0225 * sin 18 =
// 0.029 and y = 0.01 + 0.0225 * cos 18 = 0.031, right at the ball on (0.029, 0.032).
Mesh Stick(float r, float h) { return models::Cylinder(r, h, 8); }

// The common hat shapes.
void Cap(Kit& k, glm::vec4 crown, glm::vec4 visor, float height = 0.034f) {
    // Hats share one frame, in metres: y up, z towards the face, x across. The rim lies below the
    // origin so that the hat sinks onto the skull.
    k.Part(Dome(0.043f, height), crown, {0, -0.014f, 0});
    // The visor is drawn in the xy plane and tipped 100 degrees about x, which sends its +y
    // forward and slightly down: the 0.036 tip ends 0.0355 further forward and 0.006 lower. A turn
    // of exactly 90 would leave it level.
    k.Part(models::Extrusion({{-0.036f, 0}, {0.036f, 0}, {0.03f, 0.024f}, {0.015f, 0.036f}, {-0.015f, 0.036f}, {-0.03f, 0.024f}}, 0.004f),
           visor, {0, -0.01f, 0.03f}, {100, 0, 0});
    // The dome's top is at height - 0.014, so the button's centre lies 1 mm inside it and the
    // upper part shows.
    k.Part(Ball(0.005f), crown * 0.85f, {0, height - 0.015f, 0});
}
// The crown widens upwards from 0.034 to 0.037, and the band must stay wider than the crown behind
// it. At y = 0.009 the default crown has reached 0.034 + 0.003 * 0.015 / 0.07 = 0.0346, under the
// band's 0.0352; with h = 0.03 it would be 0.0355 there and swallow the band's upper edge.
void TopHatShape(Kit& k, glm::vec4 c, glm::vec4 band, float h = 0.07f, float brim = 0.058f) {
    k.Part(Disc(brim, 0.005f), c, {0, -0.006f, 0}, {}, {1, 1, 0.9f});
    k.Part(Taper(0.034f, 0.037f, h), c, {0, -0.006f, 0});
    k.Part(Disc(0.0352f, 0.012f), band, {0, 0.003f, 0});
}
// The crown's radius is fixed at 0.04 and the band's 0.0405 keeps it half a millimetre proud. A
// larger h makes the dome steeper, not wider.
void Brimmed(Kit& k, glm::vec4 crown, glm::vec4 brimC, float brim, float h, glm::vec4 band) {
    k.Part(Disc(brim, 0.004f), brimC, {0, -0.008f, 0});
    k.Part(Dome(0.04f, h), crown, {0, -0.01f, 0});
    k.Part(Disc(0.0405f, 0.01f), band, {0, -0.002f, 0});
}
// Dome and rim use the same 1.05 stretch along z, so the rim follows the oval edge; change both
// together. A rim of 0 adds none.
void Helmet(Kit& k, glm::vec4 c, float rim = 0.0f) {
    k.Part(Dome(0.05f, 0.045f), c, {0, -0.022f, -0.002f}, {}, {1, 1, 1.05f});
    if (rim > 0) k.Part(models::Torus(0.05f, rim, 28, 6), c * 0.85f, {0, -0.021f, -0.002f}, {}, {1, 1, 1.05f});
}
// The tip colour matters just when tipR is above 0; "Wizard" and "Witch" pass 0 and get a bare
// point.
void PointyHat(Kit& k, glm::vec4 c, float r, float h, float bend, glm::vec4 tip, float tipR) {
    // A cone whose upper half flops back by `bend` degrees.
    k.Part(models::Cone(r, h * 0.55f), c, {0, -0.01f, 0});
    // The knee lies a little below the lower cone's point, which the wide base of the upper cone
    // then hides. For "Christmas", with h = 0.08, the knee is at y = 0.04 - 0.012 = 0.028 and the
    // hidden point at 0.044 - 0.01 = 0.034.
    const glm::vec3 knee(0, h * 0.5f - 0.012f, 0);
    k.Part(models::Cone(r * 0.56f, h * 0.5f), c, knee, {-bend, 0, 0});
    const float b = glm::radians(bend);
    // Turning +y by -bend about x gives (0, cos b, -sin b), the upper cone's axis, so the ball
    // lands on its point. For "Christmas", bent by 35 degrees, that is y = 0.028 + 0.04 * 0.819 =
    // 0.061 and z = -0.023.
    if (tipR > 0) k.Part(Ball(tipR), tip, knee + glm::vec3(0, std::cos(b), -std::sin(b)) * (h * 0.5f));
}
// The -8 degree tilt raises the front of the ring a little, and the 1.08 stretch makes it longer
// from front to back than across.
void Headband(Kit& k, glm::vec4 c, float y = -0.02f) { k.Part(models::Torus(0.047f, 0.0055f, 28, 6), c, {0, y, 0}, {-8, 0, 0}, {1, 1, 1.08f}); }
void Horns(Kit& k, glm::vec4 c, float r, float h, float spread, float lean = 0) {
    // s is -1 for the left side and 1 for the right, as in the other mirrored pairs. A positive
    // turn about z carries +y towards -x, so an angle of -s * spread leans both horns outwards.
    for (float s : {-1.0f, 1.0f}) k.Part(models::Cone(r, h), c, {s * 0.03f, -0.008f, 0.004f}, {lean, 0, -s * spread});
}
// The vane is a flattened sphere of diameter 0.024, so a y scale of len / 0.024 makes it exactly
// len long. Vane and quill are lifted by half the length and then turn about their own centres: a
// tilted feather pivots round its middle, and its foot moves away from the given point.
void Feather(Kit& k, glm::vec4 c, glm::vec3 at, glm::vec3 euler, float len = 0.05f) {
    k.Part(models::Sphere(0.012f, 10, 6), c, at + glm::vec3(0, len * 0.5f, 0), euler, {0.45f, len / 0.024f, 0.16f});
    // The vane reaches 0.012 * 0.16 = 0.0019 forward, so a quill centred 0.002 ahead shows on its
    // face.
    k.Part(Stick(0.0012f, len), K("#FFFFFF"), at + glm::vec3(0, len * 0.5f, 0.002f), euler);
}
void Flowers(Kit& k, glm::vec3 at, int n, float spread) {
    const glm::vec4 colors[] = {K("#F06292"), K("#FFD54F"), K("#BA68C8"), K("#FF8A65")};
    for (int i = 0; i < n; ++i) {
        // Steps of 0.9 radian walk the blooms round an ellipse half as deep as it is wide. Seven
        // would make a full round; the tables ask for three or four. Neighbours differ in height
        // by 2 mm, and the colours repeat after the fourth.
        const float a = static_cast<float>(i) * 0.9f;
        const glm::vec3 p = at + glm::vec3(std::sin(a) * spread, 0.002f * static_cast<float>(i % 2), std::cos(a) * spread * 0.5f);
        k.Part(models::Sphere(0.008f, 10, 6), colors[i % 4], p, {}, {1, 0.7f, 1});
        k.Part(Ball(0.003f), K("#FFF59D"), p + glm::vec3(0, 0.005f, 0));
    }
}
void Star(Kit& k, glm::vec4 c, glm::vec3 at, float r, glm::vec3 euler = glm::vec3(0), MaterialRef m = nullptr) {
    // Inner radius and thickness follow r, so a star keeps its proportions at different sizes. A
    // null material passes on to Part's fallback.
    k.Part(models::Extrusion(models::StarOutline(5, r, r * 0.45f), r * 0.35f), c, at, euler, glm::vec3(1), m);
}
void Eye(Kit& k, glm::vec3 at, float r) {
    k.Part(Ball(r), K("#FFFFFF"), at);
    // The pupil's front lies at 0.6 r + 0.55 r = 1.15 r, ahead of the white's surface at r, so it
    // shows as a dark cap.
    k.Part(Ball(r * 0.55f), K("#212121"), at + glm::vec3(0, 0, r * 0.6f));
}

using HatFn = std::function<void(Kit&)>;

// HatModel looks the keys up letter for letter with the names RegisterWear takes from
// ResData::hats, odd spellings such as "Propeler" included; renaming a key without the list leaves
// that hat empty. The string_view keys point at literals and so stay valid. The entries hold
// functions, not models, so filling the table builds no meshes.
const std::map<std::string_view, HatFn>& Hats() {
    static const std::map<std::string_view, HatFn> hats = {
        {"BaseballCap", [](Kit& k) { Cap(k, K("#1E88E5"), K("#1565C0")); }},
        {"SweatBand", [](Kit& k) {
             k.Part(models::Torus(0.05f, 0.009f, 28, 8), K("#FAFAFA"), {0, -0.026f, 0.002f}, {-14, 0, 0}, {1, 1, 1.05f});
             k.Part(models::Torus(0.0505f, 0.0035f, 28, 6), K("#E53935"), {0, -0.026f, 0.002f}, {-14, 0, 0}, {1, 1.9f, 1.05f});
         }},
        {"Bowler", [](Kit& k) { Brimmed(k, K("#3E2723"), K("#3E2723"), 0.056f, 0.042f, K("#1B1B1B")); }},
        {"Lady", [](Kit& k) {
             Brimmed(k, K("#F8BBD0"), K("#F8BBD0"), 0.078f, 0.034f, K("#EC407A"));
             Flowers(k, {0.03f, 0.004f, 0.02f}, 4, 0.012f);
         }},
        {"SunHat", [](Kit& k) {
             Brimmed(k, K("#F3D58E"), K("#EFCB74"), 0.085f, 0.036f, K("#EF5350"));
             k.Part(models::Torus(0.085f, 0.003f, 36, 5), K("#D9B35E"), {0, -0.008f, 0});
         }},
        {"Cowboy", [](Kit& k) {
             // The brim is stretched to 0.077 across and 0.063 deep. Two capsules turned to lie
             // front to back at x = 0.072 thicken its sides into a rolled edge, and the dark strip
             // at y = 0.037 lies on the crown's top, -0.008 + 0.045.
             k.Part(Disc(0.07f, 0.004f), K("#A1714B"), {0, -0.008f, 0}, {}, {1.1f, 1, 0.9f});
             for (float s : {-1.0f, 1.0f})
                 k.Part(models::Capsule(0.006f, 0.09f, 8, 3), K("#A1714B"), {s * 0.072f, -0.002f, 0}, {90, 0, s * 20}, {1, 1, 0.7f});
             k.Part(Taper(0.038f, 0.033f, 0.045f), K("#B07F56"), {0, -0.008f, 0});
             k.Part(Box({0.012f, 0.004f, 0.05f}), K("#8B5E3C"), {0, 0.037f, 0});
             k.Part(Disc(0.0385f, 0.008f), K("#5D4037"), {0, 0.0f, 0});
         }},
        {"TopHat", [](Kit& k) { TopHatShape(k, K("#212121"), K("#C62828")); }},
        {"Sleeping", [](Kit& k) {
             // Cones leaning back by 0, 50 and 110 degrees make the cap fold over. The last starts
             // at y = 0.034, z = -0.034 and is 0.035 long, so its point is near y = 0.034 + 0.035
             // * cos 110 = 0.022 and z = -0.034 - 0.035 * sin 110 = -0.067. The pompom sits close
             // to that point and has to move with the cones.
             k.Part(models::Cone(0.042f, 0.045f), K("#5C6BC0"), {0, -0.014f, 0});
             k.Part(models::Cone(0.026f, 0.04f), K("#FFFFFF"), {0, 0.022f, -0.008f}, {-50, 0, 0});
             k.Part(models::Cone(0.016f, 0.035f), K("#5C6BC0"), {0, 0.034f, -0.034f}, {-110, 0, 0});
             k.Part(Ball(0.01f), K("#FFF59D"), {0, 0.022f, -0.064f});
             k.Part(models::Torus(0.042f, 0.006f, 24, 6), K("#FFFFFF"), {0, -0.013f, 0});
         }},
        {"Fancy", [](Kit& k) {
             k.Part(Disc(0.03f, 0.016f), K("#7E57C2"), {0.012f, -0.002f, 0.006f}, {0, 0, -12});
             Feather(k, K("#CE93D8"), {0.02f, 0.004f, 0}, {-20, 0, -30}, 0.07f);
             k.Part(Ball(0.008f), K("#FFEB3B"), {0.003f, 0.005f, 0.02f}, {}, glm::vec3(1), Shiny());
         }},
        {"Fez", [](Kit& k) {
             k.Part(Taper(0.033f, 0.026f, 0.046f), K("#C62828"), {0, -0.012f, 0});
             k.Part(Stick(0.0015f, 0.03f), K("#212121"), {0.022f, 0.022f, 0}, {0, 0, 30});
             k.Part(Ball(0.005f), K("#212121"), {0.03f, 0.008f, 0});
         }},
        {"Graduation", [](Kit& k) {
             k.Part(Disc(0.036f, 0.022f), K("#263238"), {0, -0.003f, 0});
             // Turned 45 degrees so that a corner of the board points forward, 0.067 from the
             // centre.
             k.Part(Box({0.095f, 0.004f, 0.095f}), K("#263238"), {0, 0.01f, 0}, {0, 45, 0});
             k.Part(Ball(0.004f), K("#FFC107"), {0, 0.014f, 0});
             k.Part(Stick(0.0012f, 0.05f), K("#FFC107"), {0.025f, 0.012f, 0.025f}, {0, 0, 20});
             k.Part(Stick(0.0025f, 0.012f), K("#FFC107"), {0.035f, -0.014f, 0.028f});
         }},
        {"Christmas", [](Kit& k) { PointyHat(k, K("#E53935"), 0.04f, 0.08f, 35, K("#FFFFFF"), 0.01f); k.Part(models::Torus(0.041f, 0.009f, 24, 8), K("#FFFFFF"), {0, -0.01f, 0}); }},
        {"Sailor", [](Kit& k) {
             k.Part(models::Lathe({{0, 0}, {0.04f, 0}, {0.046f, 0.012f}, {0.04f, 0.026f}, {0.036f, 0.03f}, {0, 0.03f}}, 24), K("#FAFAFA"), {0, -0.014f, 0});
             k.Part(Disc(0.0405f, 0.006f), K("#1A237E"), {0, -0.006f, 0});
         }},
        {"Police", [](Kit& k) {
             k.Part(Taper(0.038f, 0.048f, 0.03f), K("#1A237E"), {0, -0.012f, 0});
             k.Part(Disc(0.039f, 0.008f), K("#111111"), {0, -0.006f, 0});
             k.Part(models::Extrusion({{-0.032f, 0}, {0.032f, 0}, {0.02f, 0.024f}, {-0.02f, 0.024f}}, 0.003f), K("#111111"), {0, -0.01f, 0.032f}, {100, 0, 0});
             Star(k, K("#FFD54F"), {0, 0.008f, 0.042f}, 0.008f, {-12, 0, 0}, Shiny());
         }},
        {"FrenchPoliceman", [](Kit& k) {
             k.Part(Taper(0.034f, 0.031f, 0.04f), K("#1A237E"), {0, -0.012f, 0});
             k.Part(Disc(0.0312f, 0.004f), K("#C62828"), {0, 0.028f, 0});
             k.Part(Disc(0.0345f, 0.005f), K("#FFD54F"), {0, -0.006f, 0}, {}, glm::vec3(1), Shiny());
             k.Part(models::Extrusion({{-0.028f, 0}, {0.028f, 0}, {0.016f, 0.02f}, {-0.016f, 0.02f}}, 0.003f), K("#111111"), {0, -0.011f, 0.03f}, {95, 0, 0});
         }},
        {"Fireman", [](Kit& k) {
             Helmet(k, K("#D32F2F"));
             // A sphere squashed to 8 percent of its height serves as the brim. With the 1.15
             // stretch and the shift of -0.012 it reaches 0.057 forward but 0.081 back, over the
             // neck.
             k.Part(models::Sphere(0.06f, 20, 6), K("#D32F2F"), {0, -0.02f, -0.012f}, {}, {1, 0.08f, 1.15f});
             k.Part(models::Extrusion(models::StarOutline(6, 0.012f, 0.008f), 0.004f), K("#FFD54F"), {0, 0.0f, 0.05f}, {-20, 0, 0}, glm::vec3(1), Shiny());
             k.Part(Box({0.006f, 0.008f, 0.085f}), K("#B71C1C"), {0, 0.022f, -0.002f});
         }},
        {"ConeOfShame", [](Kit& k) {
             // The profile keeps off the axis, so the cone stays open at the neck. The quarter
             // turn sends its height along +z: it widens from 0.05 at z = -0.02 to 0.11 at z =
             // 0.05, and the clear material leaves the head visible.
             k.Part(models::Lathe({{0.05f, 0}, {0.11f, 0.07f}, {0.106f, 0.072f}, {0.046f, 0.004f}}, 32), K("#E3F2FD"), {0, -0.06f, -0.02f}, {90, 0, 0},
                    glm::vec3(1), Clear());
             k.Part(models::Torus(0.05f, 0.004f, 28, 6), K("#90CAF9"), {0, -0.06f, -0.02f}, {90, 0, 0});
         }},
        {"Umbrella", [](Kit& k) {
             k.Part(Stick(0.0018f, 0.06f), K("#6D4C41"), {0, 0.02f, 0});
             // The white cone beneath has the same eight sides but a radius 1 mm larger, so a thin
             // pale edge shows round the red cloth. Both need the same number of sides for the
             // corners to match.
             k.Part(models::FlatShaded(models::Cone(0.07f, 0.03f, 8)), K("#EF5350"), {0, 0.048f, 0});
             k.Part(models::Cone(0.071f, 0.004f, 8), K("#FFFFFF"), {0, 0.046f, 0});
             k.Part(Ball(0.004f), K("#FFFFFF"), {0, 0.08f, 0});
         }},
        {"Sombrero", [](Kit& k) {
             k.Part(Disc(0.11f, 0.005f), K("#F2C14E"), {0, -0.008f, 0});
             k.Part(models::Torus(0.11f, 0.006f, 36, 6), K("#E53935"), {0, -0.004f, 0});
             k.Part(Taper(0.04f, 0.026f, 0.06f), K("#F2C14E"), {0, -0.008f, 0});
             k.Part(Disc(0.036f, 0.01f), K("#43A047"), {0, 0.004f, 0});
         }},
        {"Asian", [](Kit& k) { k.Part(models::Cone(0.09f, 0.05f, 24), K("#E8C77D"), {0, -0.012f, 0}); k.Part(models::Torus(0.09f, 0.002f, 36, 4), K("#B8934A"), {0, -0.012f, 0}); }},
        {"Roman", [](Kit& k) {
             Helmet(k, K("#C9A227"), 0.004f);
             k.Part(models::Sphere(0.05f, 18, 8), K("#C62828"), {0, 0.03f, -0.004f}, {}, {0.12f, 0.35f, 1.0f});
         }},
        {"Valkyre", [](Kit& k) {
             Helmet(k, K("#B0BEC5"), 0.004f);
             for (float s : {-1.0f, 1.0f}) {
                 k.Part(models::Sphere(0.03f, 12, 8), K("#FFFFFF"), {s * 0.052f, 0.008f, -0.006f}, {0, 0, -s * 40}, {0.2f, 1.0f, 0.6f});
                 k.Part(models::Sphere(0.024f, 12, 8), K("#ECEFF1"), {s * 0.058f, 0.014f, -0.018f}, {0, 0, -s * 55}, {0.2f, 1.0f, 0.5f});
             }
         }},
        {"Viking", [](Kit& k) {
             Helmet(k, K("#90A4AE"), 0.005f);
             k.Part(Box({0.006f, 0.005f, 0.1f}), K("#8D6E63"), {0, 0.022f, 0});
             // A bent horn made of two straight cones. The first leans out 70 degrees and ends
             // near x = 0.073, y = 0.010; the second starts just short of that point and leans 15
             // degrees, which turns the tip upwards.
             for (float s : {-1.0f, 1.0f}) {
                 k.Part(models::Cone(0.011f, 0.03f), K("#FFF8E1"), {s * 0.045f, 0.0f, 0.0f}, {0, 0, -s * 70});
                 k.Part(models::Cone(0.006f, 0.024f), K("#FFF8E1"), {s * 0.066f, 0.012f, 0.0f}, {0, 0, -s * 15});
             }
         }},
        {"Pirate", [](Kit& k) {
             k.Part(models::Extrusion({{-0.07f, 0}, {0.07f, 0}, {0.05f, 0.02f}, {0.02f, 0.045f}, {-0.02f, 0.045f}, {-0.05f, 0.02f}}, 0.04f),
                    K("#212121"), {0, -0.012f, 0});
             // The trim lies at z = 0.021, a millimetre beyond half of the hat's 0.04 thickness,
             // so that it shows on the front face.
             k.Part(models::Torus(0.04f, 0.0025f, 20, 4), K("#FFD54F"), {0, 0.003f, 0.021f}, {90, 0, 0}, {1.6f, 1, 0.5f});
             k.Part(Ball(0.007f), K("#FAFAFA"), {0, 0.014f, 0.021f});
             k.Part(Box({0.016f, 0.003f, 0.002f}), K("#FAFAFA"), {0, 0.005f, 0.021f}, {0, 0, 30});
             k.Part(Box({0.016f, 0.003f, 0.002f}), K("#FAFAFA"), {0, 0.005f, 0.021f}, {0, 0, -30});
         }},
        {"NativeAmerican", [](Kit& k) {
             Headband(k, K("#8D6E63"));
             const char* colors[] = {"#E53935", "#FFFFFF", "#FFB300", "#FFFFFF", "#1E88E5"};
             for (int i = 0; i < 5; ++i) {
                 // Runs from -36 to 36 degrees. The negative cosine puts the arc at the back of
                 // the head, and the factor 0.6 fans the feathers out less than their places are
                 // spread.
                 const float a = (static_cast<float>(i) - 2.0f) * 18.0f;
                 Feather(k, K(colors[i]), {std::sin(glm::radians(a)) * 0.045f, -0.016f, -std::cos(glm::radians(a)) * 0.045f}, {-20, 0, -a * 0.6f}, 0.06f);
             }
         }},
        {"Hunter", [](Kit& k) {
             k.Part(Dome(0.045f, 0.036f), K("#FF6F00"), {0, -0.016f, 0});
             k.Part(models::Extrusion({{-0.034f, 0}, {0.034f, 0}, {0.02f, 0.022f}, {-0.02f, 0.022f}}, 0.003f), K("#E65100"), {0, -0.012f, 0.034f}, {100, 0, 0});
             for (float s : {-1.0f, 1.0f}) k.Part(models::Sphere(0.02f, 10, 6), K("#E65100"), {s * 0.044f, -0.026f, 0}, {}, {0.2f, 1, 0.8f});
         }},
        {"Elf", [](Kit& k) {
             PointyHat(k, K("#43A047"), 0.04f, 0.085f, 50, K("#FFD54F"), 0.008f);
             k.Part(models::Torus(0.041f, 0.006f, 24, 6), K("#C62828"), {0, -0.01f, 0});
         }},
        {"Wizard", [](Kit& k) {
             k.Part(Disc(0.068f, 0.004f), K("#4527A0"), {0, -0.01f, 0});
             PointyHat(k, K("#5E35B1"), 0.038f, 0.11f, 20, K("#FFD54F"), 0.0f);
             Star(k, K("#FFD54F"), {0.012f, 0.02f, 0.028f}, 0.009f, {-20, 20, 0}, Shiny());
             Star(k, K("#FFF59D"), {-0.014f, 0.04f, 0.016f}, 0.006f, {-30, -20, 0}, Shiny());
         }},
        {"Soldier", [](Kit& k) { Helmet(k, K("#558B2F"), 0.006f); k.Part(Box({0.09f, 0.004f, 0.004f}), K("#33691E"), {0, 0.0f, 0.047f}); }},
        {"BlueHelmet", [](Kit& k) {
             Helmet(k, K("#29B6F6"), 0.006f);
             k.Part(Disc(0.01f, 0.003f), K("#FFFFFF"), {0, 0.006f, 0.047f}, {80, 0, 0});
         }},
        {"Football", [](Kit& k) {
             Helmet(k, K("#C62828"));
             k.Part(Box({0.008f, 0.004f, 0.1f}), K("#FFFFFF"), {0, 0.024f, 0});
             for (int i = 0; i < 2; ++i)
                 k.Part(models::Torus(0.045f, 0.002f, 20, 4), K("#ECEFF1"), {0, -0.06f - 0.012f * static_cast<float>(i), 0.035f}, {0, 0, 0}, {1, 1, 0.6f});
         }},
        {"WeldingMask", [](Kit& k) {
             k.Part(models::RoundedBox({0.1f, 0.085f, 0.012f}, 0.01f), K("#455A64"), {0, -0.05f, 0.065f});
             // The glass reaches z = 0.074, ahead of the mask's front at 0.065 + 0.006 = 0.071;
             // with both fronts in one plane they would compete for the same depth.
             k.Part(Box({0.06f, 0.016f, 0.004f}), K("#1B5E20"), {0, -0.042f, 0.072f}, {}, glm::vec3(1), Shiny());
             Headband(k, K("#263238"));
         }},
        {"LaserGlasses", [](Kit& k) {
             Headband(k, K("#37474F"), -0.04f);
             k.Part(models::RoundedBox({0.085f, 0.016f, 0.01f}, 0.004f), K("#FF1744"), {0, -0.052f, 0.066f}, {}, glm::vec3(1), Glow());
             // A beam is 0.1 long and centred at z = 0.12, so it runs from 0.07 to 0.17 and starts
             // just inside the visor, whose front is at 0.071.
             for (float s : {-1.0f, 1.0f}) k.Part(Stick(0.0015f, 0.1f), K("#FF5252"), {s * 0.024f, -0.052f, 0.12f}, {90, 0, 0}, glm::vec3(1), Glow());
         }},
        {"Devil", [](Kit& k) { Headband(k, K("#212121")); Horns(k, K("#D32F2F"), 0.009f, 0.028f, 22, 10); }},
        {"Party", [](Kit& k) {
             k.Part(models::Cone(0.026f, 0.07f), K("#EC407A"), {0.01f, -0.01f, 0}, {0, 0, -12});
             for (int i = 0; i < 4; ++i)
                 k.Part(Ball(0.004f), K(i % 2 ? "#FFEB3B" : "#4FC3F7"), {0.016f - 0.004f * static_cast<float>(i), 0.005f + 0.012f * static_cast<float>(i), 0.016f - 0.003f * static_cast<float>(i)});
             k.Part(Ball(0.008f), K("#FFEB3B"), {-0.004f, 0.059f, 0});
         }},
        {"Mohawk", [](Kit& k) {
             // The spikes stand from z = 0.03 back to -0.03 and tilt from 20 degrees forward to 20
             // degrees back, so the crest fans out.
             for (int i = 0; i < 5; ++i)
                 k.Part(models::Cone(0.009f, 0.035f), K(i % 2 ? "#E040FB" : "#76FF03"), {0, -0.004f, 0.03f - 0.015f * static_cast<float>(i)}, {-10.0f * static_cast<float>(i - 2), 0, 0}, {0.5f, 1, 1});
         }},
        {"Crown", [](Kit& k) {
             k.Part(Taper(0.036f, 0.04f, 0.022f), K("#FFC107"), {0, -0.008f, 0}, {}, glm::vec3(1), Shiny());
             for (int i = 0; i < 6; ++i) {
                 // Six points 60 degrees apart. The jewels use the same angle and so sit below the
                 // points; with an even count the two colours alternate all the way round.
                 const float a = static_cast<float>(i) * kPi / 3.0f;
                 k.Part(models::Cone(0.009f, 0.02f), K("#FFC107"), {std::sin(a) * 0.038f, 0.013f, std::cos(a) * 0.038f}, {}, glm::vec3(1), Shiny());
                 k.Part(Ball(0.004f), K(i % 2 ? "#E53935" : "#1E88E5"), {std::sin(a) * 0.04f, 0.004f, std::cos(a) * 0.04f}, {}, glm::vec3(1), Shiny());
             }
         }},
        {"Jester", [](Kit& k) {
             k.Part(Dome(0.044f, 0.03f), K("#7B1FA2"), {0, -0.016f, 0});
             const char* colors[] = {"#7B1FA2", "#43A047", "#E53935"};
             for (int i = 0; i < 3; ++i) {
                 // Gives -55, 0 and 55 degrees. The bell repeats the cone's sine and cosine to
                 // stay at its end: for 55 degrees the cone's point is at x = 0.053, y = 0.034 and
                 // the bell at x = 0.049 with the same y.
                 const float a = (static_cast<float>(i) - 1.0f) * 55.0f;
                 k.Part(models::Cone(0.014f, 0.045f), K(colors[i]), {std::sin(glm::radians(a)) * 0.02f, 0.008f, 0}, {0, 0, -a});
                 k.Part(Ball(0.006f), K("#FFD54F"), {std::sin(glm::radians(a)) * 0.06f, 0.008f + std::cos(glm::radians(a)) * 0.045f, 0}, {}, glm::vec3(1), Shiny());
             }
         }},
        {"Headphones", [](Kit& k) {
             k.Part(models::Torus(0.058f, 0.005f, 32, 6), K("#212121"), {0, -0.03f, 0}, {0, 0, 90}, {1, 1, 1});
             for (float s : {-1.0f, 1.0f}) {
                 k.Part(Disc(0.02f, 0.014f), K("#E53935"), {s * 0.058f, -0.045f, 0}, {0, 0, 90});
                 k.Part(Disc(0.016f, 0.006f), K("#212121"), {s * 0.066f, -0.045f, 0}, {0, 0, 90});
             }
         }},
        {"Drinking", [](Kit& k) {
             Helmet(k, K("#FDD835"));
             for (float s : {-1.0f, 1.0f}) {
                 k.Part(Disc(0.012f, 0.034f), K(s < 0 ? "#E53935" : "#1E88E5"), {s * 0.052f, 0.012f, 0});
                 k.Part(models::Capsule(0.0016f, 0.11f, 6, 2), K("#FFFFFF"), {s * 0.03f, -0.03f, 0.05f}, {70, 0, s * 30});
             }
         }},
        {"TrafficCone", [](Kit& k) {
             k.Part(Box({0.075f, 0.006f, 0.075f}), K("#212121"), {0, -0.012f, 0});
             k.Part(models::Cone(0.036f, 0.09f), K("#FF6D00"), {0, -0.01f, 0});
             // The stripes are short tapers slightly wider than the cone they wrap. At y = 0.014
             // the cone's radius is 0.036 * (1 - 0.024 / 0.09) = 0.0264 against 0.0285 here, and
             // at the stripe's top, y = 0.028, it is 0.0208 against 0.022. Resizing the cone means
             // working out these radii again.
             k.Part(Taper(0.0285f, 0.022f, 0.014f), K("#FFFFFF"), {0, 0.014f, 0});
             k.Part(Taper(0.0165f, 0.0105f, 0.012f), K("#FFFFFF"), {0, 0.044f, 0});
         }},
        {"Propeler", [](Kit& k) {
             k.Part(Dome(0.044f, 0.032f), K("#FDD835"), {0, -0.016f, 0});
             k.Part(models::Sphere(0.0445f, 20, 10), K("#E53935"), {0, -0.016f, 0}, {}, {1, 0.725f, 0.5f});
             k.Part(Stick(0.002f, 0.016f), K("#9E9E9E"), {0, 0.022f, 0});
             // MakeAll's build step searches for this bone name to attach the PropellerHat
             // component, so it must stay "Propeller" although the hat's key has one l. Dome and
             // stick are added before it and stay on the root; the blade and its hub come after
             // and hang on the bone.
             k.Bone("Propeller", {0, 0.031f, 0});
             k.Part(models::Capsule(0.006f, 0.09f, 8, 3), K("#1E88E5"), {}, {0, 0, 90}, {1, 1, 0.3f});
             k.Part(Ball(0.004f), K("#E53935"));
         }},
        {"Fan", [](Kit& k) {
             Cap(k, K("#26A69A"), K("#00897B"));
             k.Part(Stick(0.0025f, 0.03f), K("#9E9E9E"), {0, 0.022f, 0.018f});
             // The same bone name gives this hat a PropellerHat too. The quarter turn points the
             // bone's y axis forward, so the ring and blades, laid out flat around y, face the
             // front.
             k.Bone("Propeller", {0, 0.038f, 0.018f}, {90, 0, 0});
             k.Part(models::Torus(0.026f, 0.0015f, 24, 4), K("#B0BEC5"), {}, {0, 0, 0});
             // The blades' places use radians and their yaw degrees, but both describe the same
             // three directions, 2.09 being close to 120 degrees. That keeps the long side of a
             // blade pointing out from the hub.
             for (int i = 0; i < 3; ++i)
                 k.Part(models::Sphere(0.012f, 10, 6), K("#E1F5FE"), {std::sin(static_cast<float>(i) * 2.09f) * 0.013f, 0, std::cos(static_cast<float>(i) * 2.09f) * 0.013f},
                        {0, static_cast<float>(i) * 120.0f, 0}, {0.35f, 0.15f, 1});
         }},
        {"King", [](Kit& k) {
             k.Part(Dome(0.036f, 0.045f), K("#B71C1C"), {0, -0.01f, 0});
             k.Part(models::Torus(0.042f, 0.008f, 28, 8), K("#FAFAFA"), {0, -0.008f, 0});
             for (int i = 0; i < 5; ++i) {
                 const float a = static_cast<float>(i) * 2.0f * kPi / 5.0f;
                 k.Part(models::Cone(0.01f, 0.03f), K("#FFC107"), {std::sin(a) * 0.036f, 0.0f, std::cos(a) * 0.036f}, {}, glm::vec3(1), Shiny());
             }
             k.Part(Ball(0.007f), K("#FFC107"), {0, 0.04f, 0}, {}, glm::vec3(1), Shiny());
         }},
        {"Detective", [](Kit& k) {
             k.Part(Dome(0.045f, 0.034f), K("#8D6E63"), {0, -0.016f, 0});
             for (float s : {-1.0f, 1.0f})
                 k.Part(models::Extrusion({{-0.03f, 0}, {0.03f, 0}, {0.016f, 0.02f}, {-0.016f, 0.02f}}, 0.003f), K("#6D4C41"), {0, -0.012f, s * 0.034f}, {s * 100, s < 0 ? 180.0f : 0.0f, 0});
             k.Part(Ball(0.005f), K("#5D4037"), {0, 0.018f, 0});
         }},
        {"Mafia", [](Kit& k) {
             k.Part(Disc(0.062f, 0.004f), K("#212121"), {0, -0.008f, 0});
             k.Part(Taper(0.038f, 0.03f, 0.04f), K("#262626"), {0, -0.008f, 0});
             k.Part(Disc(0.0385f, 0.009f), K("#FAFAFA"), {0, -0.002f, 0});
             k.Part(Box({0.008f, 0.004f, 0.04f}), K("#111111"), {0, 0.032f, 0});
         }},
        {"Winter", [](Kit& k) {
             k.Part(Dome(0.045f, 0.044f), K("#E53935"), {0, -0.018f, 0});
             k.Part(Disc(0.0455f, 0.012f), K("#FAFAFA"), {0, -0.012f, 0});
             k.Part(models::Torus(0.041f, 0.0035f, 24, 4), K("#FAFAFA"), {0, 0.01f, 0});
             k.Part(Ball(0.013f), K("#FAFAFA"), {0, 0.028f, 0});
         }},
        {"Aviation", [](Kit& k) {
             k.Part(Taper(0.038f, 0.046f, 0.028f), K("#FAFAFA"), {0, -0.012f, 0});
             k.Part(Disc(0.039f, 0.009f), K("#263238"), {0, -0.006f, 0});
             k.Part(models::Extrusion({{-0.03f, 0}, {0.03f, 0}, {0.02f, 0.022f}, {-0.02f, 0.022f}}, 0.003f), K("#111111"), {0, -0.01f, 0.032f}, {100, 0, 0});
             for (float s : {-1.0f, 1.0f}) k.Part(models::Sphere(0.012f, 10, 6), K("#FFD54F"), {s * 0.011f, 0.006f, 0.041f}, {0, 0, s * 20}, {1, 0.3f, 0.2f}, Shiny());
         }},
        {"Chef", [](Kit& k) {
             k.Part(Disc(0.037f, 0.022f), K("#FAFAFA"), {0, 0.0f, 0});
             // Five balls of radius 0.024 stand 0.02 from the centre, so they overlap into one
             // puffy ring; the raised ball after the loop fills the middle.
             for (int i = 0; i < 5; ++i) {
                 const float a = static_cast<float>(i) * 2.0f * kPi / 5.0f;
                 k.Part(Ball(0.024f), K("#FFFFFF"), {std::sin(a) * 0.02f, 0.03f, std::cos(a) * 0.02f});
             }
             k.Part(Ball(0.026f), K("#FFFFFF"), {0, 0.04f, 0});
         }},
        {"Nurse", [](Kit& k) {
             k.Part(models::RoundedBox({0.06f, 0.026f, 0.03f}, 0.006f), K("#FAFAFA"), {0, 0.0f, 0.008f}, {-15, 0, 0});
             k.Part(Box({0.012f, 0.004f, 0.002f}), K("#E53935"), {0, 0.003f, 0.024f}, {-15, 0, 0});
             k.Part(Box({0.004f, 0.012f, 0.002f}), K("#E53935"), {0, 0.003f, 0.024f}, {-15, 0, 0});
         }},
        {"Jester2", [](Kit& k) {
             k.Part(Dome(0.044f, 0.03f), K("#1E88E5"), {0, -0.016f, 0});
             for (float s : {-1.0f, 1.0f}) {
                 k.Part(models::Cone(0.015f, 0.05f), K(s < 0 ? "#1E88E5" : "#FDD835"), {s * 0.015f, 0.008f, 0}, {0, 0, -s * 50});
                 k.Part(Ball(0.0065f), K("#E53935"), {s * 0.055f, 0.04f, 0}, {}, glm::vec3(1), Shiny());
             }
         }},
        {"Witch", [](Kit& k) {
             k.Part(Disc(0.07f, 0.004f), K("#212121"), {0, -0.01f, 0});
             PointyHat(k, K("#2B2B2B"), 0.036f, 0.1f, 35, K("#2B2B2B"), 0.0f);
             k.Part(Disc(0.0345f, 0.01f), K("#8E24AA"), {0, -0.002f, 0});
             k.Part(Box({0.012f, 0.012f, 0.003f}), K("#FFD54F"), {0, -0.002f, 0.035f}, {}, glm::vec3(1), Shiny());
         }},
        {"Miner", [](Kit& k) {
             Helmet(k, K("#FBC02D"), 0.005f);
             k.Part(Disc(0.011f, 0.012f), K("#424242"), {0, 0.0f, 0.048f}, {80, 0, 0});
             k.Part(Disc(0.008f, 0.003f), K("#FFF59D"), {0, 0.0f, 0.055f}, {80, 0, 0}, glm::vec3(1), Glow());
         }},
        {"Winged", [](Kit& k) {
             Cap(k, K("#FAFAFA"), K("#B0BEC5"));
             // Going outwards, the three feathers of a side sit 8 mm further out and 8 mm higher
             // each time and lean 30, 48 and 66 degrees, like an opened fan.
             for (float s : {-1.0f, 1.0f})
                 for (int i = 0; i < 3; ++i)
                     k.Part(models::Sphere(0.015f, 10, 6), K("#FFFFFF"), {s * (0.04f + 0.008f * static_cast<float>(i)), 0.002f + 0.008f * static_cast<float>(i), -0.005f},
                            {0, 0, -s * (30.0f + 18.0f * static_cast<float>(i))}, {0.25f, 1.0f, 0.6f});
         }},
        {"Spiky", [](Kit& k) {
             for (int i = 0; i < 7; ++i) {
                 // Splitting the 30 degree lean into a cosine about x and a negative sine about z
                 // tips a spike away from the centre: at a = 0 it leans purely forwards, after a
                 // quarter turn purely towards +x.
                 const float a = static_cast<float>(i) * 2.0f * kPi / 7.0f;
                 k.Part(models::Cone(0.012f, 0.03f), K("#5D4037"), {std::sin(a) * 0.02f, -0.006f, std::cos(a) * 0.02f}, {std::cos(a) * 30, 0, -std::sin(a) * 30});
             }
             k.Part(models::Cone(0.012f, 0.036f), K("#5D4037"), {0, -0.004f, 0});
         }},
        {"Samurai", [](Kit& k) {
             Helmet(k, K("#263238"));
             k.Part(models::Lathe({{0.05f, 0}, {0.068f, -0.02f}, {0.066f, -0.024f}, {0.046f, -0.004f}}, 24), K("#37474F"), {0, -0.02f, -0.004f});
             Mesh crest = models::Extrusion({{-0.04f, 0.04f}, {-0.025f, 0.0f}, {0.025f, 0.0f}, {0.04f, 0.04f}, {0.02f, 0.012f}, {-0.02f, 0.012f}}, 0.003f);
             k.Part(std::move(crest), K("#FFC107"), {0, 0.0f, 0.05f}, {-10, 0, 0}, glm::vec3(1), Shiny());
         }},
        {"Antenna", [](Kit& k) {
             Headband(k, K("#90A4AE"));
             for (float s : {-1.0f, 1.0f}) {
                 k.Part(Stick(0.0015f, 0.045f), K("#B0BEC5"), {s * 0.022f, 0.01f, 0}, {0, 0, -s * 18});
                 k.Part(Ball(0.007f), K("#E53935"), {s * 0.029f, 0.032f, 0}, {}, glm::vec3(1), Glow());
             }
         }},
        {"Alien", [](Kit& k) {
             Headband(k, K("#7CB342"));
             for (float s : {-1.0f, 1.0f}) {
                 k.Part(Stick(0.002f, 0.04f), K("#9CCC65"), {s * 0.02f, 0.008f, 0}, {0, 0, -s * 22});
                 Eye(k, {s * 0.028f, 0.03f, 0}, 0.01f);
             }
         }},
        {"Antler", [](Kit& k) {
             for (float s : {-1.0f, 1.0f}) {
                 k.Part(models::Capsule(0.004f, 0.05f, 8, 3), K("#8D6E63"), {s * 0.028f, 0.01f, 0}, {0, 0, -s * 20});
                 k.Part(models::Capsule(0.003f, 0.025f, 8, 3), K("#8D6E63"), {s * 0.042f, 0.018f, 0}, {0, 0, -s * 60});
                 k.Part(models::Capsule(0.003f, 0.022f, 8, 3), K("#8D6E63"), {s * 0.03f, 0.036f, 0.004f}, {20, 0, s * 25});
             }
         }},
        {"Winder", [](Kit& k) {
             k.Part(Stick(0.004f, 0.03f), K("#BDBDBD"), {0, 0.006f, 0}, {}, glm::vec3(1), Shiny());
             for (float s : {-1.0f, 1.0f})
                 k.Part(models::Torus(0.012f, 0.0035f, 16, 6), K("#FFC107"), {s * 0.013f, 0.028f, 0}, {90, 0, 0}, glm::vec3(1), Shiny());
         }},
        {"Pot", [](Kit& k) {
             k.Part(models::Lathe({{0, 0}, {0.05f, 0}, {0.05f, 0.038f}, {0.046f, 0.042f}, {0, 0.042f}}, 24), K("#B0BEC5"), {0, -0.02f, 0}, {}, glm::vec3(1), Shiny());
             for (float s : {-1.0f, 1.0f}) k.Part(Box({0.018f, 0.005f, 0.012f}), K("#424242"), {s * 0.057f, 0.0f, 0});
             k.Part(Stick(0.0025f, 0.012f), K("#424242"), {0, 0.026f, 0});
         }},
        {"Fruit", [](Kit& k) {
             k.Part(Ball(0.022f), K("#FB8C00"), {0.012f, 0.006f, 0.006f});
             // Six grapes in two rows of three: i % 3 picks the column and i / 3, an integer
             // division, the row.
             for (int i = 0; i < 6; ++i)
                 k.Part(Ball(0.007f), K("#8E24AA"), {-0.016f + 0.006f * static_cast<float>(i % 3), 0.0f + 0.008f * static_cast<float>(i / 3), -0.006f});
             k.Part(models::Capsule(0.006f, 0.05f, 8, 3), K("#FFEB3B"), {0, 0.018f, -0.012f}, {0, 0, 70});
             k.Part(models::Sphere(0.012f, 8, 5), K("#43A047"), {0.014f, 0.03f, 0.006f}, {0, 0, -30}, {0.5f, 1, 0.2f});
         }},
        {"Candle", [](Kit& k) {
             k.Part(Disc(0.02f, 0.004f), K("#FFC107"), {0, -0.004f, 0}, {}, glm::vec3(1), Shiny());
             k.Part(Stick(0.009f, 0.045f), K("#FFF8E1"), {0, 0.02f, 0});
             k.Part(Stick(0.0008f, 0.006f), K("#212121"), {0, 0.045f, 0});
             // Unlit, so the flame does not darken on its shaded side; the 1.8 stretch makes it
             // 0.0216 tall.
             k.Part(models::Sphere(0.006f, 10, 6), K("#FFB300"), {0, 0.053f, 0}, {}, {1, 1.8f, 1}, Glow());
         }},
        {"PaperBag", [](Kit& k) {
             k.Part(models::Box({0.13f, 0.13f, 0.13f}), K("#C8A165"), {0, -0.045f, 0.005f});
             // The bag is 0.13 deep and centred at z = 0.005, so its front is at 0.07. Eyes and
             // mouth are centred 1 mm ahead of that and are dark patches, not openings.
             for (float s : {-1.0f, 1.0f}) k.Part(Disc(0.011f, 0.002f), K("#3E2723"), {s * 0.025f, -0.035f, 0.071f}, {90, 0, 0});
             k.Part(Box({0.03f, 0.004f, 0.002f}), K("#3E2723"), {0, -0.07f, 0.071f});
         }},
        {"Unicorn", [](Kit& k) {
             Headband(k, K("#F8BBD0"));
             k.Part(models::Cone(0.01f, 0.055f), K("#FFF9C4"), {0, -0.004f, 0.02f}, {18, 0, 0}, glm::vec3(1), Shiny());
             // The rings shrink by 2 mm and climb 12 mm a step while moving 4 mm forward, which is
             // close to 0.012 * tan 18 and keeps them on the axis of the tilted horn.
             for (int i = 0; i < 3; ++i) k.Part(models::Torus(0.008f - 0.002f * static_cast<float>(i), 0.0012f, 12, 4), K("#F48FB1"), {0, 0.01f + 0.012f * static_cast<float>(i), 0.024f + 0.004f * static_cast<float>(i)}, {18, 0, 0});
             Flowers(k, {-0.03f, -0.01f, 0.01f}, 3, 0.01f);
         }},
        {"Dino", [](Kit& k) {
             k.Part(Dome(0.052f, 0.05f), K("#66BB6A"), {0, -0.026f, -0.004f});
             for (int i = 0; i < 4; ++i)
                 k.Part(models::Cone(0.01f, 0.02f), K("#FFCA28"), {0, 0.02f - 0.006f * std::abs(static_cast<float>(i) - 1.5f), 0.02f - 0.016f * static_cast<float>(i)}, {-20.0f * (static_cast<float>(i) - 1.5f), 0, 0}, {0.4f, 1, 1});
             for (float s : {-1.0f, 1.0f}) Eye(k, {s * 0.02f, 0.016f, 0.04f}, 0.008f);
         }},
        {"Shark", [](Kit& k) {
             k.Part(Dome(0.052f, 0.05f), K("#78909C"), {0, -0.026f, -0.004f});
             k.Part(models::Extrusion({{0, 0}, {-0.03f, 0}, {-0.018f, 0.04f}}, 0.006f), K("#607D8B"), {0, 0.02f, 0.01f}, {0, 90, 0});
             for (int i = 0; i < 6; ++i) {
                 // Spreads six teeth over about 43 degrees to either side of the front; the half
                 // turn about x makes them point down.
                 const float a = (static_cast<float>(i) - 2.5f) * 0.3f;
                 k.Part(models::Cone(0.0045f, 0.01f), K("#FFFFFF"), {std::sin(a) * 0.05f, -0.022f, std::cos(a) * 0.05f}, {180, 0, 0});
             }
         }},
        {"Bunny", [](Kit& k) {
             Headband(k, K("#F8BBD0"));
             for (float s : {-1.0f, 1.0f}) {
                 k.Part(models::Sphere(0.014f, 12, 8), K("#FAFAFA"), {s * 0.022f, 0.03f, 0}, {0, 0, -s * 10}, {0.8f, 2.6f, 0.4f});
                 // The pink inner ear is moved 4 mm forward: its front is at 0.004 + 0.009 * 0.3 =
                 // 0.0067, beyond the white ear's 0.014 * 0.4 = 0.0056, so it is not buried.
                 k.Part(models::Sphere(0.009f, 10, 6), K("#F48FB1"), {s * 0.022f, 0.03f, 0.004f}, {0, 0, -s * 10}, {0.7f, 2.6f, 0.3f});
             }
         }},
        {"Flamingo", [](Kit& k) {
             Headband(k, K("#F06292"));
             k.Part(models::Capsule(0.005f, 0.05f, 8, 3), K("#F48FB1"), {0, 0.015f, -0.004f}, {-15, 0, 0});
             k.Part(models::Capsule(0.005f, 0.03f, 8, 3), K("#F48FB1"), {0, 0.042f, 0.006f}, {40, 0, 0});
             k.Part(Ball(0.01f), K("#F48FB1"), {0, 0.05f, 0.016f});
             k.Part(models::Cone(0.004f, 0.014f), K("#212121"), {0, 0.048f, 0.026f}, {110, 0, 0});
         }},
        {"Elephant", [](Kit& k) {
             k.Part(Dome(0.052f, 0.05f), K("#90A4AE"), {0, -0.026f, -0.004f});
             for (float s : {-1.0f, 1.0f}) k.Part(models::Sphere(0.035f, 14, 8), K("#90A4AE"), {s * 0.055f, -0.016f, -0.008f}, {0, -s * 20, 0}, {0.15f, 1.0f, 0.9f});
             k.Part(models::Capsule(0.008f, 0.04f, 8, 3), K("#90A4AE"), {0, 0.012f, 0.05f}, {60, 0, 0});
             for (float s : {-1.0f, 1.0f}) Eye(k, {s * 0.018f, 0.014f, 0.045f}, 0.006f);
         }},
    };
    return hats;
}

// --- glasses: lenses at x = ±0.025, the frame's centre on the origin facing +z ---

constexpr float kEyeX = 0.025f;

// The arms run back from the frame, from about z = -0.001 to -0.051. halfWidth is the x at which
// they leave it, so callers pass a value near the outer edge of their frame.
void Temples(Kit& k, glm::vec4 c, float halfWidth) {
    for (float s : {-1.0f, 1.0f}) k.Part(Box({0.003f, 0.003f, 0.05f}), c, {s * halfWidth, 0.002f, -0.026f});
}
void RoundGlasses(Kit& k, glm::vec4 frame, glm::vec4 lens, float r, float thick = 0.0022f) {
    for (float s : {-1.0f, 1.0f}) {
        // A torus lies flat around y, so a quarter turn about x stands the rim up to face +z. The
        // lens gets the same turn and the rim's own radius, which hides its edge inside the rim's
        // tube.
        k.Part(models::Torus(r, thick, 24, 6), frame, {s * kEyeX, 0, 0}, {90, 0, 0});
        k.Part(Disc(r, 0.0015f), lens, {s * kEyeX, 0, 0}, {90, 0, 0}, glm::vec3(1), Lens());
    }
    // The bridge spans the gap between the rims plus 2 mm into either one: for r = 0.016 that is 2
    // * 0.009 + 0.004 = 0.022. This needs r to stay below kEyeX; the table goes up to 0.018.
    k.Part(models::Capsule(0.0015f, 2 * (kEyeX - r) + 0.004f, 6, 2), frame, {0, 0.003f, 0}, {0, 0, 90});
    Temples(k, frame, kEyeX + r);
}
// The outline is drawn for the right lens, around (0, 0). mirror flips it in x for the left one
// and is needed when a shape has an inner and an outer side, as CatEye has; symmetrical shapes
// leave it off.
void ShapedGlasses(Kit& k, const std::vector<glm::vec2>& outline, glm::vec4 frame, glm::vec4 lens, float frameScale = 1.22f, bool mirror = false) {
    std::vector<glm::vec2> big;
    // Scaling about the origin makes the frame a solid, larger copy that shows as a border round
    // the lens, not a ring. An outline that is off-centre would get an uneven border; "Hearts"
    // lowers its points by 0.014 before passing them in.
    for (auto p : outline) big.push_back(p * frameScale);
    for (float s : {-1.0f, 1.0f}) {
        const glm::vec3 sc = mirror && s < 0 ? glm::vec3(-1, 1, 1) : glm::vec3(1);
        k.Part(models::Extrusion(big, 0.0025f), frame, {s * kEyeX, 0, -0.0015f}, {}, sc);
        // Set 2.3 mm ahead of the frame's plate, since a lens at the same depth would sink into
        // the solid frame.
        k.Part(models::Extrusion(outline, 0.0015f), lens, {s * kEyeX, 0, 0.0008f}, {}, sc, Lens());
    }
    k.Part(Box({0.012f, 0.0025f, 0.002f}), frame, {0, 0.004f, -0.001f});
    Temples(k, frame, kEyeX + 0.018f);
}
std::vector<glm::vec2> Ellipse(float w, float h, float tilt = 0, int n = 20) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < n; ++i) {
        // The points run counter-clockwise from +x and do not repeat the first one at the end. w
        // and h are half sizes. A positive tilt raises the +x end, so a tilted outline needs
        // mirror to match on both sides.
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        glm::vec2 p(std::cos(a) * w, std::sin(a) * h);
        const float t = glm::radians(tilt);
        out.push_back({p.x * std::cos(t) - p.y * std::sin(t), p.x * std::sin(t) + p.y * std::cos(t)});
    }
    return out;
}
std::vector<glm::vec2> RoundRect(float w, float h, float r) {
    std::vector<glm::vec2> out;
    // w and h are half sizes, and r must not exceed the smaller one. The arc centres are listed in
    // the order in which q sweeps the quarters: top right, top left, bottom left, bottom right;
    // changing one order without the other makes the outline cross itself. For (0.017, 0.012,
    // 0.004) the first centre is (0.013, 0.008) and the first point (0.017, 0.008).
    const glm::vec2 c[4] = {{w - r, h - r}, {-w + r, h - r}, {-w + r, -h + r}, {w - r, -h + r}};
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i <= 4; ++i) {
            // Five points per quarter, both ends included, give 20 in all; the straight sides are
            // the steps from one arc's last point to the next arc's first.
            const float a = (static_cast<float>(q) + static_cast<float>(i) / 4.0f) * kPi * 0.5f;
            out.push_back(c[q] + glm::vec2(std::cos(a), std::sin(a)) * r);
        }
    return out;
}
// The raised corner at (0.019, 0.014) is the outer one of the right eye, so this outline goes with
// mirror set to true.
std::vector<glm::vec2> CatEye() { return {{-0.016f, 0.006f}, {-0.006f, 0.009f}, {0.012f, 0.011f}, {0.019f, 0.014f}, {0.016f, 0.0f}, {0.008f, -0.01f}, {-0.008f, -0.011f}, {-0.016f, -0.004f}}; }
std::vector<glm::vec2> Drop() { return {{-0.017f, 0.01f}, {0.0f, 0.011f}, {0.017f, 0.01f}, {0.016f, -0.002f}, {0.008f, -0.013f}, {-0.004f, -0.014f}, {-0.014f, -0.008f}}; }
std::vector<glm::vec2> Bolt() { return {{-0.004f, 0.018f}, {0.012f, 0.018f}, {0.003f, 0.003f}, {0.012f, 0.003f}, {-0.01f, -0.02f}, {-0.003f, -0.004f}, {-0.012f, -0.004f}}; }
std::vector<glm::vec2> Flame() {
    return {{0.0f, -0.014f}, {0.012f, -0.008f}, {0.015f, 0.004f}, {0.008f, 0.01f}, {0.01f, 0.02f}, {0.002f, 0.012f}, {-0.004f, 0.022f}, {-0.008f, 0.01f}, {-0.015f, 0.006f}, {-0.012f, -0.008f}};
}
std::vector<glm::vec2> Lips() { return {{-0.018f, 0.0f}, {-0.008f, 0.008f}, {0.0f, 0.004f}, {0.008f, 0.008f}, {0.018f, 0.0f}, {0.008f, -0.009f}, {-0.008f, -0.009f}}; }

using GlassFn = std::function<void(Kit&)>;

// Kept apart from the hats, since "Alien" and "Flamingo" are names in both tables. The numbered
// items are matched as text, leading zero included.
const std::map<std::string_view, GlassFn>& Glasses() {
    static const std::map<std::string_view, GlassFn> g = {
        {"01", [](Kit& k) { RoundGlasses(k, K("#212121"), K("#E3F2FD"), 0.016f, 0.0016f); }},
        {"02", [](Kit& k) { RoundGlasses(k, K("#E53935"), K("#37474F"), 0.017f); }},
        {"03", [](Kit& k) { ShapedGlasses(k, RoundRect(0.017f, 0.012f, 0.004f), K("#1E88E5"), K("#BBDEFB")); }},
        {"04", [](Kit& k) { ShapedGlasses(k, Drop(), K("#FFC107"), K("#2E7D32"), 1.15f, true); }},
        {"06", [](Kit& k) { ShapedGlasses(k, RoundRect(0.018f, 0.012f, 0.003f), K("#FAFAFA"), K("#263238")); }},
        {"08", [](Kit& k) { ShapedGlasses(k, CatEye(), K("#8E24AA"), K("#4A148C"), 1.2f, true); }},
        {"09", [](Kit& k) { RoundGlasses(k, K("#FDD835"), K("#FFF176"), 0.018f, 0.003f); }},
        {"Blinds", [](Kit& k) {
             for (float s : {-1.0f, 1.0f}) {
                 k.Part(models::RoundedBox({0.036f, 0.026f, 0.003f}, 0.004f), K("#FF4081"), {s * kEyeX, 0, -0.002f});
                 for (int i = 0; i < 4; ++i) k.Part(Box({0.032f, 0.0025f, 0.004f}), K("#FFFFFF"), {s * kEyeX, -0.009f + 0.006f * static_cast<float>(i), 0.001f});
             }
             Temples(k, K("#FF4081"), kEyeX + 0.018f);
         }},
        {"Swag", [](Kit& k) {
             k.Part(Box({0.1f, 0.006f, 0.004f}), K("#111111"), {0, 0.008f, 0});
             // Each lower row is 6 mm narrower and its centre moves 3 mm towards -x, so the -x
             // edge stays straight, 0.015 from the lens centre, while the +x edge steps in like a
             // staircase of pixels. Both lenses step the same way and are not mirrored.
             for (float s : {-1.0f, 1.0f})
                 for (int row = 0; row < 3; ++row)
                     k.Part(Box({0.03f - 0.006f * static_cast<float>(row), 0.006f, 0.004f}), K("#111111"), {s * kEyeX - 0.003f * static_cast<float>(row), 0.002f - 0.006f * static_cast<float>(row), 0});
             for (float s : {-1.0f, 1.0f}) k.Part(Box({0.005f, 0.005f, 0.005f}), K("#FFFFFF"), {s * kEyeX - 0.006f, 0.002f, 0.001f});
             Temples(k, K("#111111"), 0.05f);
         }},
        {"Cinema", [](Kit& k) {
             k.Part(models::RoundedBox({0.095f, 0.032f, 0.003f}, 0.005f), K("#FAFAFA"), {0, 0, -0.002f});
             k.Part(models::RoundedBox({0.034f, 0.022f, 0.002f}, 0.003f), K("#F44336"), {-kEyeX, 0, 0}, {}, glm::vec3(1), Lens());
             k.Part(models::RoundedBox({0.034f, 0.022f, 0.002f}, 0.003f), K("#00BCD4"), {kEyeX, 0, 0}, {}, glm::vec3(1), Lens());
             Temples(k, K("#FAFAFA"), 0.047f);
         }},
        {"Snow", [](Kit& k) {
             k.Part(models::RoundedBox({0.1f, 0.036f, 0.01f}, 0.012f), K("#FFFFFF"), {0, 0, -0.002f});
             k.Part(models::RoundedBox({0.09f, 0.028f, 0.006f}, 0.01f), K("#FF9800"), {0, 0, 0.003f}, {}, glm::vec3(1), Shiny());
             // The strap is a level ring centred behind the goggles. Squeezed to 0.9 along z, it
             // passes z = -0.05 + 0.0558, about 0.006, in front and -0.106 at the back, which
             // leaves room for the head.
             k.Part(models::Torus(0.062f, 0.004f, 28, 4), K("#1E88E5"), {0, 0, -0.05f}, {}, {1, 1.5f, 0.9f});
         }},
        {"Hearts", [](Kit& k) { ShapedGlasses(k, [] { auto h = models::HeartOutline(0.034f); for (auto& p : h) p.y -= 0.014f; return h; }(), K("#E91E63"), K("#F48FB1"), 1.18f); }},
        {"Lip", [](Kit& k) { ShapedGlasses(k, Lips(), K("#C2185B"), K("#F06292"), 1.2f); }},
        {"Star", [](Kit& k) { ShapedGlasses(k, models::StarOutline(5, 0.02f, 0.009f), K("#FFC107"), K("#FFF176"), 1.2f); }},
        {"Dollar", [](Kit& k) {
             ShapedGlasses(k, RoundRect(0.017f, 0.012f, 0.002f), K("#FFC107"), K("#66BB6A"));
             for (float s : {-1.0f, 1.0f}) {
                 k.Part(Box({0.0018f, 0.02f, 0.002f}), K("#1B5E20"), {s * kEyeX, 0, 0.002f});
                 k.Part(models::Torus(0.0045f, 0.0012f, 12, 4), K("#1B5E20"), {s * kEyeX, 0.004f, 0.002f}, {90, 0, 0});
                 k.Part(models::Torus(0.0045f, 0.0012f, 12, 4), K("#1B5E20"), {s * kEyeX, -0.004f, 0.002f}, {90, 0, 0});
             }
         }},
        {"Euro", [](Kit& k) {
             RoundGlasses(k, K("#1565C0"), K("#1E88E5"), 0.017f);
             for (float s : {-1.0f, 1.0f})
                 for (int i = 0; i < 8; ++i) {
                     // Eight stars 45 degrees apart on a circle of radius 0.011, well inside the
                     // 0.017 lens.
                     const float a = static_cast<float>(i) * kPi / 4.0f;
                     Star(k, K("#FFEB3B"), {s * kEyeX + std::cos(a) * 0.011f, std::sin(a) * 0.011f, 0.002f}, 0.0025f, {}, Glow());
                 }
         }},
        {"PalmTrees", [](Kit& k) {
             RoundGlasses(k, K("#00897B"), K("#80DEEA"), 0.017f);
             for (float s : {-1.0f, 1.0f}) {
                 k.Part(Stick(0.0015f, 0.02f), K("#8D6E63"), {s * (kEyeX + 0.012f), 0.02f, 0}, {0, 0, -s * 10});
                 for (int i = 0; i < 4; ++i)
                     k.Part(models::Sphere(0.007f, 8, 5), K("#43A047"), {s * (kEyeX + 0.014f), 0.031f, 0}, {0, 0, 45.0f + 90.0f * static_cast<float>(i)}, {0.35f, 1.2f, 0.3f});
             }
         }},
        {"Lightning", [](Kit& k) { ShapedGlasses(k, Bolt(), K("#FFA000"), K("#FFEB3B"), 1.2f, true); }},
        {"Fire", [](Kit& k) { ShapedGlasses(k, Flame(), K("#D84315"), K("#FF9800"), 1.18f, true); }},
        {"Octopuses", [](Kit& k) {
             RoundGlasses(k, K("#AB47BC"), K("#E1BEE7"), 0.016f);
             for (float s : {-1.0f, 1.0f})
                 for (int i = 0; i < 4; ++i)
                     k.Part(models::Capsule(0.0022f, 0.014f, 6, 2), K("#AB47BC"), {s * kEyeX - 0.009f + 0.006f * static_cast<float>(i), -0.021f, 0.001f}, {0, 0, 10.0f * (static_cast<float>(i) - 1.5f)});
         }},
        {"Flamingo", [](Kit& k) {
             ShapedGlasses(k, Ellipse(0.018f, 0.013f), K("#F06292"), K("#F8BBD0"));
             for (float s : {-1.0f, 1.0f}) k.Part(Ball(0.004f), K("#212121"), {s * (kEyeX + 0.018f), 0.012f, 0.002f});
         }},
        {"Cat", [](Kit& k) {
             ShapedGlasses(k, Ellipse(0.017f, 0.013f), K("#212121"), K("#B3E5FC"));
             for (float s : {-1.0f, 1.0f})
                 for (float e : {-1.0f, 1.0f}) k.Part(models::Cone(0.005f, 0.009f), K("#212121"), {s * kEyeX + e * 0.011f, 0.015f, -0.001f}, {0, 0, -e * 20}, {1, 1, 0.4f});
         }},
        {"Feathers", [](Kit& k) {
             RoundGlasses(k, K("#FFB300"), K("#FFF8E1"), 0.016f);
             for (float s : {-1.0f, 1.0f})
                 for (int i = 0; i < 3; ++i)
                     Feather(k, K(i == 1 ? "#E91E63" : "#00BCD4"), {s * (kEyeX + 0.016f), 0.004f, -0.002f}, {0, 0, -s * (20.0f + 22.0f * static_cast<float>(i))}, 0.03f);
         }},
        {"Horned", [](Kit& k) { ShapedGlasses(k, RoundRect(0.016f, 0.011f, 0.005f), K("#6D4C41"), K("#FFF3E0"), 1.32f); }},
        {"Alien", [](Kit& k) { ShapedGlasses(k, Ellipse(0.019f, 0.01f, 25), K("#212121"), K("#212121"), 1.08f, true); }},
        {"Hypnotic", [](Kit& k) {
             RoundGlasses(k, K("#212121"), K("#FFFFFF"), 0.017f);
             for (float s : {-1.0f, 1.0f})
                 for (int i = 0; i < 3; ++i) k.Part(models::Torus(0.004f + 0.0045f * static_cast<float>(i), 0.0012f, 20, 4), K("#212121"), {s * kEyeX, 0, 0.0015f}, {90, 0, 0});
         }},
        {"Eyelash", [](Kit& k) {
             RoundGlasses(k, K("#EC407A"), K("#FCE4EC"), 0.016f);
             for (float s : {-1.0f, 1.0f})
                 for (int i = 0; i < 5; ++i) {
                     // The lashes stand at 40 to 140 degrees, an arc over the top of the lens. A
                     // box's long side is along y, which is already 90 degrees, so turning it by a
                     // - 90 makes the lash point straight out from the lens: the first one turns
                     // by -50.
                     const float a = glm::radians(40.0f + 25.0f * static_cast<float>(i));
                     k.Part(Box({0.0012f, 0.008f, 0.001f}), K("#212121"), {s * kEyeX + std::cos(a) * 0.02f, std::sin(a) * 0.02f, 0}, {0, 0, glm::degrees(a) - 90});
                 }
         }},
        {"Nose", [](Kit& k) {
             RoundGlasses(k, K("#212121"), K("#E3F2FD"), 0.016f, 0.003f);
             k.Part(models::Sphere(0.011f, 12, 8), K("#FFAB91"), {0, -0.016f, 0.01f}, {}, {1, 1.1f, 1.2f});
             for (float s : {-1.0f, 1.0f}) {
                 k.Part(models::Capsule(0.004f, 0.026f, 8, 3), K("#3E2723"), {s * 0.012f, -0.03f, 0.006f}, {0, 0, s * 70});
                 k.Part(Box({0.024f, 0.004f, 0.003f}), K("#3E2723"), {s * kEyeX, 0.02f, 0.001f}, {0, 0, -s * 8});
             }
         }},
        {"NightVision", [](Kit& k) {
             k.Part(Box({0.085f, 0.02f, 0.012f}), K("#37474F"), {0, 0, -0.002f});
             for (float s : {-1.0f, 1.0f}) {
                 // The tube is 0.024 long and centred at 0.014, so it ends at z = 0.026, where the
                 // glowing disc, centred at 0.027, caps it.
                 k.Part(Disc(0.01f, 0.024f), K("#263238"), {s * kEyeX, 0, 0.014f}, {90, 0, 0});
                 k.Part(Disc(0.0085f, 0.002f), K("#76FF03"), {s * kEyeX, 0, 0.027f}, {90, 0, 0}, glm::vec3(1), Glow());
             }
             k.Part(models::Torus(0.062f, 0.004f, 28, 4), K("#263238"), {0, 0, -0.05f}, {}, {1, 1.5f, 0.9f});
         }},
        {"VR", [](Kit& k) {
             k.Part(models::RoundedBox({0.1f, 0.045f, 0.04f}, 0.01f), K("#FAFAFA"), {0, 0, 0.014f});
             k.Part(models::RoundedBox({0.09f, 0.035f, 0.004f}, 0.008f), K("#263238"), {0, 0, 0.035f}, {}, glm::vec3(1), Shiny());
             k.Part(models::Torus(0.062f, 0.005f, 28, 4), K("#455A64"), {0, 0, -0.045f}, {}, {1, 1.5f, 0.9f});
         }},
    };
    return g;
}

}  // namespace

// An unlisted name gives a model that carries the name but has no parts. Spawn then adds nothing,
// so a misspelt key shows up as a missing hat and not as an error.
Model HatModel(std::string_view name) {
    Kit k(name);
    auto it = Hats().find(name);
    if (it != Hats().end()) it->second(k);
    return k.Build();
}

// The same lookup in the glasses table, with the same empty result for an unlisted name.
Model GlassesModel(std::string_view name) {
    Kit k(name);
    auto it = Glasses().find(name);
    if (it != Glasses().end()) it->second(k);
    return k.Build();
}

Model WingsModel(std::string_view name) {
    // "Wing" + feathers + colour: the number of feathers sets the size of the wing.
    std::string_view rest = name.substr(4);
    // The name must have at least four characters, or substr throws std::out_of_range; the prefix
    // itself is not compared. "Wing8Gold" would leave feathers = 8 and rest = "Gold". Without
    // digits feathers stays 0 and the minimum further down applies.
    int feathers = 0;
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
        feathers = feathers * 10 + (rest.front() - '0');
        rest.remove_prefix(1);
    }
    // The first colour of a pair is the light one, used for the arm, the coverts and every second
    // feather; the dark one is mixed into the feathers between. A colour that is not listed falls
    // back to white and light grey.
    static const std::map<std::string_view, std::pair<std::string_view, std::string_view>> colours = {
        {"White", {"#FFFFFF", "#E3F2FD"}}, {"Gold", {"#FFD54F", "#FFB300"}},  {"Red", {"#EF5350", "#C62828"}},
        {"Blue", {"#64B5F6", "#1E88E5"}},  {"Purple", {"#BA68C8", "#7B1FA2"}}, {"Black", {"#424242", "#212121"}},
        {"Brown", {"#A1887F", "#6D4C41"}}, {"Green", {"#81C784", "#388E3C"}}};
    auto it = colours.find(rest);
    const glm::vec4 light = K(it != colours.end() ? it->second.first : "#FFFFFF");
    const glm::vec4 dark = K(it != colours.end() ? it->second.second : "#E0E0E0");
    const bool gold = rest == "Gold";
    // The feather count picks one of three sizes: under 8 gives 0.95, 8 or 9 gives 1.15, and 10 or
    // more gives 1.35. The arm is then 0.0665, 0.0805 or 0.0945 long.
    const float size = feathers >= 10 ? 1.35f : feathers >= 8 ? 1.15f : 0.95f;
    Kit k(name);
    const float span = 0.07f * size;  // length of the wing's arm, from the shoulder out
    // Opening a bone for a side makes it current, so the parts that follow belong to that wing and
    // their offsets start at its shoulder. The left wing extends towards -x, which is why s
    // appears in x positions and z angles alike.
    for (float s : {-1.0f, 1.0f}) {
        // Each wing leaves the back upwards and outwards, swept a little back; the flap turns it about z.
        k.Bone(s < 0 ? "wing_L" : "wing_R", {s * 0.01f, 0.004f, -0.006f}, {0, -s * 18, s * 28});
        // The quarter turn lays the capsule along x, and the offset of half a span lets it reach
        // from the shoulder to the tip. A null material gives the painted one.
        k.Part(models::Capsule(0.007f * size, span, 10, 3), light, {s * span * 0.5f, 0, 0}, {0, 0, 90}, {1, 1, 0.6f}, gold ? Shiny() : nullptr);
        // At least three feathers, which also keeps the divisor n - 1 above zero.
        const int n = std::max(3, feathers);
        for (int i = 0; i < n; ++i) {
            // f goes from 0 near the shoulder to 1 at the tip and drives length, lean and place
            // together. With eight feathers and size 1.15 the first is 0.028 * 1.15 = 0.032 long
            // and the last 0.058 * 1.15 = 0.067.
            const float f = static_cast<float>(i) / static_cast<float>(n - 1);
            const float len = (0.028f + 0.03f * f) * size;
            // Hanging from the arm, fanning outwards towards the tip.
            const float out = 8.0f + 42.0f * f;
            const float x = s * span * (0.12f + 0.88f * f);
            // This is -y turned by s * out degrees, the same turn the feather gets below, so
            // moving its centre by half its length keeps the root on the arm. Different angles in
            // the two places would pull the feathers off it.
            const glm::vec3 dir(s * std::sin(glm::radians(out)), -std::cos(glm::radians(out)), 0);
            // Even feathers take the light colour, odd ones a mix with 55 percent of it. The odd
            // ones also sit 1 mm further back, so overlapping neighbours do not share a plane.
            const glm::vec4 c = glm::mix(dark, light, i % 2 ? 0.55f : 1.0f);
            k.Part(models::Sphere(0.01f, 10, 6), c, glm::vec3(x, 0, -0.001f * static_cast<float>(i % 2)) + dir * (len * 0.5f),
                   {0, 0, s * out}, {1.15f * size, len / 0.02f, 0.2f}, gold ? Shiny() : nullptr);
        }
        // The soft coverts over the feathers' roots make it one wing.
        k.Part(models::Sphere(0.01f, 14, 8), light, {s * span * 0.52f, -0.009f * size, 0.001f}, {0, 0, s * 6},
               {span * 0.56f / 0.01f, 1.5f * size, 0.32f}, gold ? Shiny() : nullptr);
    }
    return k.Build();
}

namespace {

// The model as objects right under `root`: bones first, parts hung on them.
void Spawn(GameObject& root, const Model& m) {
    Engine& e = root.engine();
    std::vector<Transform*> bones;
    // A bone's parent must come earlier in the list, because its transform is looked up while the
    // vector is still filling. Kit gives its bones no parent but the root, so its models meet
    // this.
    for (const ModelBone& b : m.bones) {
        GameObject& o = e.CreateGameObject(b.name, b.parent < 0 ? &root.transform() : bones[static_cast<size_t>(b.parent)]);
        o.transform().SetLocalPosition(b.position);
        o.transform().SetLocalRotation(b.rotation);
        bones.push_back(&o.transform());
    }
    for (const ModelPart& p : m.parts) {
        GameObject& o = e.CreateGameObject(p.name, p.bone < 0 ? &root.transform() : bones[static_cast<size_t>(p.bone)]);
        o.transform().SetLocalPosition(p.position);
        o.transform().SetLocalRotation(p.rotation);
        o.transform().SetLocalScale(p.scale);
        // Mesh and material come from the kept model and are not rebuilt for each wearer.
        o.AddComponent<MeshRenderer>(p.mesh, p.material).castShadows = p.castShadows;
    }
}

// make is a plain function pointer, so one template serves hats, glasses and wings, with N deduced
// from the name list. The result keeps the order of names, which RegisterWear relies on.
template <std::size_t N>
std::vector<std::shared_ptr<const Prefab>> MakeAll(const std::array<std::string_view, N>& names, Model (*make)(std::string_view), bool wings) {
    std::vector<std::shared_ptr<const Prefab>> out;
    for (auto name : names) {
        // Made the first time a pet wears it, then kept: most of the 116 are never worn in a run.
        auto model = std::make_shared<std::shared_ptr<const Model>>();
        // The model slot above has two levels of shared pointer: the outer one is copied with the
        // closure, so copies of the build function look at the same slot, and the inner one stays
        // empty until a build fills it.
        auto p = std::make_shared<Prefab>();
        p->name = std::string(name);
        // The closure holds name as a view, not as a copy, so the characters behind it must
        // outlive the prefab; p->name has a string of its own.
        p->build = [model, make, name, wings](GameObject& root) {
            if (!*model) *model = std::make_shared<const Model>(make(name));
            Spawn(root, **model);
            // Comes after Spawn, so the wing bones exist when the animator gets its controller.
            // The rotor search below depends on the same order and looks under the root, where Kit
            // puts its bones.
            if (wings) root.AddComponent<Animator>().SetController(WingController());
            // A hat with a rotor spins it while the pet flies.
            if (Transform* rotor = root.transform().Find("Propeller")) root.AddComponent<PropellerHat>().propeller = rotor;
        };
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace

void RegisterWear() {
    // Static, so the prefabs are made once and a repeated call registers the same ones again. The
    // last argument is true just for the backs, which gives the wings their Animator.
    static const auto hats = MakeAll(ResData::hats, &HatModel, false);
    static const auto glasses = MakeAll(ResData::glasses, &GlassesModel, false);
    static const auto backs = MakeAll(ResData::backs, &WingsModel, true);
    // i picks both the path and the prefab, so inserting a name in the middle of a ResData list
    // shifts the numbers of the items after it.
    for (int i = 0; i < static_cast<int>(hats.size()); ++i) Resources::Register<Prefab>(ResData::HatPath(i), hats[static_cast<size_t>(i)]);
    for (int i = 0; i < static_cast<int>(glasses.size()); ++i)
        Resources::Register<Prefab>(ResData::GlassPath(i), glasses[static_cast<size_t>(i)]);
    for (int i = 0; i < static_cast<int>(backs.size()); ++i) Resources::Register<Prefab>(ResData::BackPath(i), backs[static_cast<size_t>(i)]);
}

}  // namespace purr::pets
