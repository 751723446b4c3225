// The houses of the big slots (a 13 × 10.5 m lot each, their doors towards the plaza, -z) and the
// long things of the rectangle slots (9.8 × 4.5 m, facing the plaza, +z), as templates under
// "Online/SlotObjs_B/<name>" and "Online/SlotObjs_R/<name>". Doors and stairs are zones tagged
// "ActAura" whose button takes the pet to the other side.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/online/StageParts.h"
#include "online/ActAura_Online.h"
#include "online/SkyOnline.h"
#include "online/StageGenerator_Online.h"
#include "online/StageGimmicks.h"
#include "platform/physics/SphereCollider.h"
#include "platform/resources/Resources.h"

namespace purr::online_stage {

using namespace platform;
using models::Box;
using models::Capsule;
using models::Cone;
using models::Cylinder;
using models::RoundedBox;
using models::Sphere;
using models::Torus;

namespace {

// Builds the houses and the long scenery from shared parts, such as walls with a door, a pitched
// roof, lamps and furniture, and files each as a prefab. Walls and railings are solid without
// openings, so nobody walks through a door or up to a roof: Aura puts a zone on one side and an
// empty target on the other, and such links come in pairs. Each target has to lie outside the zone
// that leads back. Most measures are taken from a house's centre `c` on the floor, while garden
// pieces often use the slot's own origin. RegisterOnlineStageTemplates runs this registration and
// the circle toys' once.
constexpr float kPi = 3.14159265f;

// A door or stair: a zone on this side whose button takes the pet to `to`.
void Aura(GameObject& root, const std::string& name, const glm::vec3& at, const glm::vec3& to, ActAura_Online::Type type,
          const glm::vec3& size = {1.3f, 1.0f, 1.0f}) {
    // `at` is a point on the floor: the zone is raised by half its height so that it stands on it.
    // With the usual height of 1.0 it reaches from the floor to 1.0 above.
    auto& zone = Zone(root, name, size, at + glm::vec3(0, size.y * 0.5f, 0), ActAura_Online::kTag);
    auto& aura = zone.gameObject().AddComponent<ActAura_Online>();
    aura.type = type;
    // The target is an empty child of the same root, named after the zone with "_To" added. Since
    // it is placed in the root's space, it moves and turns with the slot, and both points can be
    // given in the same measures.
    aura.destination = &Empty(root, name + "_To", to).transform();
}

// A lamp that lights when the room is dark.
void Lamp(GameObject& root, const glm::vec3& at) {
    GameObject& lamp = Empty(root, "Lamp", at);
    Paint(lamp, "Cord", Cylinder(0.01f, 0.4f, 4, Hex("#5D4037")), {0, 0.2f, 0});
    Paint(lamp, "Shade", Cone(0.28f, 0.22f, 18, Hex("#FFE0B2")), {0, -0.2f, 0});
    // Bulb and halo share this one object, and it is what the light component gets. Cord and shade
    // stay outside it, so they remain in sight when the glow is off.
    GameObject& glow = Empty(lamp, "Glow", {0, -0.24f, 0});
    auto& bulb = Own(glow, "Bulb", Sphere(0.09f, 12, 8), Color{1.0f, 0.92f, 0.6f, 1.0f}, {0, 0, 0});
    bulb.material->lit = false;
    bulb.castShadows = false;
    // The halo is a faint, unlit sphere added to what lies behind it, so it brightens the air
    // round the lamp. It is no real light, and without shadows it leaves no dark ball on the
    // floor.
    auto& halo = Own(glow, "Halo", Sphere(0.9f, 16, 10), Color{1.0f, 0.8f, 0.45f, 0.16f}, {0, -0.3f, 0}, {},
                     BlendMode::Additive);
    halo.material->lit = false;
    halo.castShadows = false;
    lamp.AddComponent<OnlineRoomLight>().lightObj = &glow;
}

// Four walls round a floor, the front one (-z, or +z) with a closed door; windows both sides.
void Shell(GameObject& root, const glm::vec3& centre, const glm::vec3& size, const char* wall, const char* trim,
           bool doorAtFront, float doorWidth = 1.2f) {
    const float w = size.x, d = size.z, h = size.y, t = 0.2f;
    // `fz` is the wall with the door and `out` further down is the direction away from the house.
    // With both, the same lines serve either side: a door at the front of a 7.2 deep house has fz
    // = -3.6 and out = -1.
    const float fz = doorAtFront ? -d * 0.5f : d * 0.5f;
    Paint(root, "Floor", Box({w - 0.1f, 0.04f, d - 0.1f}, Hex("#D7B98E")), centre + glm::vec3(0, 0.02f, 0));
    for (float x : {-w * 0.5f, w * 0.5f}) {
        Paint(root, "WallSide", Box({t, h, d}, Hex(wall)), centre + glm::vec3(x, h * 0.5f, 0));
        Solid(root, "WallCol", {t, h, d}, centre + glm::vec3(x, h * 0.5f, 0));
        // A window is one box, 0.04 thicker than the wall, so 0.02 of it shows on each face and
        // the same piece serves inside and outside. The wall behind it stays solid.
        for (float z : {-d * 0.22f, d * 0.22f})
            Paint(root, "Window", Box({t + 0.04f, 0.8f, 1.0f}, Hex("#B3E5FC")), centre + glm::vec3(x, h * 0.55f, z));
    }
    for (float z : {-d * 0.5f, d * 0.5f}) {
        Paint(root, "WallEnd", Box({w, h, t}, Hex(wall)), centre + glm::vec3(0, h * 0.5f, z));
        Solid(root, "WallCol", {w, h, t}, centre + glm::vec3(0, h * 0.5f, z));
        for (float x : {-w * 0.3f, w * 0.3f})
            Paint(root, "Window", Box({1.1f, 0.8f, t + 0.04f}, Hex("#B3E5FC")), centre + glm::vec3(x, h * 0.55f, z));
    }
    Paint(root, "Skirting", Box({w + 0.04f, 0.18f, d + 0.04f}, Hex(trim)), centre + glm::vec3(0, 0.09f, 0));
    const float out = doorAtFront ? -1.0f : 1.0f;
    // The door is two boards, one on each face of the wall. At 0.13 from the wall's middle and
    // 0.08 thick, each starts 0.01 inside the wall, so no gap shows.
    Paint(root, "Door", RoundedBox({doorWidth, 2.0f, 0.08f}, 0.03f, 2, Hex(trim)),
          centre + glm::vec3(0, 1.0f, fz + out * 0.13f));
    Paint(root, "DoorIn", RoundedBox({doorWidth, 2.0f, 0.08f}, 0.03f, 2, Hex(trim)),
          centre + glm::vec3(0, 1.0f, fz - out * 0.13f));
    Paint(root, "Knob", Sphere(0.05f, 8, 5, Hex("#FFD54F")), centre + glm::vec3(doorWidth * 0.35f, 1.0f, fz + out * 0.2f));
    Paint(root, "Step", RoundedBox({doorWidth + 0.6f, 0.05f, 0.6f}, 0.02f, 1, Hex("#BCAAA4")),
          centre + glm::vec3(0, 0.025f, fz + out * 0.45f));
    // Through the door and back.
    Aura(root, "DoorOut", centre + glm::vec3(0, 0, fz + out * 0.75f), centre + glm::vec3(0, 0.02f, fz - out * 1.6f),
         ActAura_Online::Type::Move);
    // For the House, whose door lies at z = -3.0, the outer zone covers -4.25 to -3.25 and leads
    // to -1.4; the inner one covers -2.9 to -1.9 and leads to -4.8. Each arrival point is about
    // half a metre clear of the other zone, so a pet does not land in the way back.
    Aura(root, "DoorIn", centre + glm::vec3(0, 0, fz - out * 0.6f), centre + glm::vec3(0, 0.02f, fz + out * 1.8f),
         ActAura_Online::Type::Move);
}

// A sloping roof: two boards meeting at the ridge along x.
void PitchedRoof(GameObject& root, const glm::vec3& centre, float w, float d, float rise, const char* color) {
    // The slope is worked out with half a metre of eaves beyond the wall. For the Cottage, d = 6.4
    // and rise = 2.2 give half = 3.7, a slope of about 30.7 degrees and boards about 4.3 long.
    const float half = d * 0.5f + 0.5f;
    const float slope = std::atan2(rise, half);
    const float len = std::sqrt(half * half + rise * rise);
    // Each board is centred halfway between ridge and eaves. The sign that picks the side also
    // flips the tilt, so both boards fall away from the ridge.
    for (float s : {-1.0f, 1.0f})
        Paint(root, "Roof", Box({w + 0.8f, 0.16f, len}, Hex(color)),
              centre + glm::vec3(0, rise * 0.5f, s * half * 0.5f), {s * glm::degrees(slope), 0, 0});
    // Triangles close the two ends. They are drawn across x and turned by 90 degrees to stand over
    // the side walls, and they stop 0.1 below the ridge to stay under the boards.
    for (float x : {-w * 0.5f, w * 0.5f})
        Paint(root, "Gable", models::Extrusion({{-d * 0.5f, 0.0f}, {d * 0.5f, 0.0f}, {0.0f, rise - 0.1f}}, 0.2f,
                                               Hex("#FFF3E0")),
              centre + glm::vec3(x, 0, 0), {0, 90, 0});
}

// The backrest is on -z, so at yaw 0 the sofa faces +z; the one in the House with yaw 180 faces
// the front door. The parts hang under one child, so the boxes turn with the look.
void Sofa(GameObject& root, const glm::vec3& at, float yaw, const char* color) {
    GameObject& s = Empty(root, "Sofa", at, {0, yaw, 0});
    Paint(s, "Seat", RoundedBox({1.8f, 0.4f, 0.8f}, 0.1f, 2, Hex(color)), {0, 0.2f, 0});
    Paint(s, "Back", RoundedBox({1.8f, 0.5f, 0.25f}, 0.1f, 2, Hex(color)), {0, 0.6f, -0.3f});
    for (float x : {-0.85f, 0.85f}) Paint(s, "Arm", RoundedBox({0.22f, 0.55f, 0.8f}, 0.08f, 2, Hex(color)), {x, 0.3f, 0});
    Paint(s, "Cushion", RoundedBox({0.5f, 0.1f, 0.5f}, 0.05f, 2, Hex("#FFF8EC")), {-0.4f, 0.45f, 0.05f});
    // Two boxes make an L, so a pet can sit on the seat at 0.4 against the higher back. One box
    // round the whole sofa would leave it standing in the air.
    Solid(s, "SofaCol", {1.8f, 0.4f, 0.8f}, {0, 0.2f, 0});
    Solid(s, "SofaBackCol", {1.8f, 0.9f, 0.25f}, {0, 0.45f, -0.3f});
}

// Six strips of 0.4 in turn `b` and `a`, 2.4 wide in all. They are centred at 0.046, so their
// underside is at 0.04, the top of the floor laid by Shell. The caller therefore passes the floor
// point without any lift.
void Rug(GameObject& root, const glm::vec3& at, const char* a, const char* b) {
    for (int i = 0; i < 6; ++i)
        Paint(root, "Rug", Box({0.4f, 0.012f, 2.0f}, Hex(i % 2 ? a : b)), at + glm::vec3(-1.0f + 0.4f * static_cast<float>(i), 0.046f, 0));
}

// `at` is the foot of the pot, so the same plant works on the ground and on a roof. Only the pot
// is solid; pets can brush through the leaves.
void Plant(GameObject& root, const glm::vec3& at) {
    Paint(root, "Pot", Cylinder(0.2f, 0.3f, 14, Hex("#E07B53")), at + glm::vec3(0, 0.15f, 0));
    Paint(root, "Leaves", Sphere(0.32f, 12, 8, Hex("#66BB6A")), at + glm::vec3(0, 0.55f, 0), {}, {1, 1.2f, 1});
    Solid(root, "PotCol", {0.4f, 0.3f, 0.4f}, at + glm::vec3(0, 0.15f, 0));
}

// --- big ---

void House(GameObject& root) {
    // The house is moved 0.6 to the west to make room for the stairs. Its east wall is at x = 4.2
    // and the stairs take 4.35 to 5.55, inside the lot's half width of 6.5.
    const glm::vec3 c{-0.6f, 0, 0.6f};
    const glm::vec3 size{9.6f, 3.2f, 7.2f};
    Shell(root, c, size, "#FFE0B2", "#A1887F", true);
    // Flat roof with a terrace.
    Paint(root, "RoofSlab", Box({size.x + 0.3f, 0.2f, size.z + 0.3f}, Hex("#BCAAA4")), c + glm::vec3(0, size.y + 0.1f, 0));
    // The flat roof is solid, unlike the pitched ones, because pets walk on it. Its top is at 3.2
    // + 0.2 = 3.4, which `roofY` repeats below for what stands up there; the two have to be
    // changed together.
    Solid(root, "RoofCol", {size.x + 0.3f, 0.2f, size.z + 0.3f}, c + glm::vec3(0, size.y + 0.1f, 0));
    Paint(root, "Terrace", Box({size.x - 0.4f, 0.02f, size.z - 0.4f}, Hex("#F5E6CF")), c + glm::vec3(0, size.y + 0.21f, 0));
    for (float s : {-1.0f, 1.0f}) {
        Paint(root, "Parapet", Box({size.x + 0.3f, 0.45f, 0.15f}, Hex("#FFCCBC")),
              c + glm::vec3(0, size.y + 0.42f, s * (size.z * 0.5f + 0.07f)));
        // The box is 0.9 high while the painted edge is 0.45, so it also holds back a pet that
        // jumps. It closes the terrace on all four sides, which leaves the StairDown zone as the
        // way off.
        Solid(root, "ParapetCol", {size.x + 0.3f, 0.9f, 0.15f}, c + glm::vec3(0, size.y + 0.65f, s * (size.z * 0.5f + 0.07f)));
        Paint(root, "Parapet", Box({0.15f, 0.45f, size.z + 0.3f}, Hex("#FFCCBC")),
              c + glm::vec3(s * (size.x * 0.5f + 0.07f), size.y + 0.42f, 0));
        Solid(root, "ParapetCol", {0.15f, 0.9f, size.z + 0.3f}, c + glm::vec3(s * (size.x * 0.5f + 0.07f), size.y + 0.65f, 0));
    }
    const float roofY = size.y + 0.2f;
    Plant(root, c + glm::vec3(-3.8f, roofY, 2.8f));
    Plant(root, c + glm::vec3(-3.8f, roofY, -2.8f));
    GameObject& lounger = Empty(root, "Lounger", c + glm::vec3(-1.0f, roofY, 1.5f), {0, 15, 0});
    Paint(lounger, "Bed", RoundedBox({0.7f, 0.12f, 1.8f}, 0.05f, 2, Hex("#4DB6AC")), {0, 0.3f, 0});
    Paint(lounger, "Back", RoundedBox({0.7f, 0.12f, 0.7f}, 0.05f, 2, Hex("#4DB6AC")), {0, 0.55f, -0.9f}, {-45, 0, 0});
    Solid(lounger, "LoungerCol", {0.7f, 0.36f, 1.8f}, {0, 0.18f, 0});
    Paint(root, "Umbrella", Cone(1.2f, 0.5f, 16, Hex("#FF8A65")), c + glm::vec3(1.2f, roofY + 2.0f, 1.6f));
    Paint(root, "UmbrellaPole", Cylinder(0.03f, 2.0f, 6, Hex("#ECEFF1")), c + glm::vec3(1.2f, roofY + 1.0f, 1.6f));
    // Stairs up the east side, front to back, and their two ends.
    const float sx = c.x + size.x * 0.5f + 0.75f;
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 0.27 end at 3.24, a little below the roof at 3.4. Each solid part is a
        // full column from the ground, so a pet cannot get under the stairs and stick there.
        const float h = 0.27f * static_cast<float>(i + 1);
        const float z = c.z - size.z * 0.5f + 0.3f + 0.55f * static_cast<float>(i);
        Paint(root, "Stair", Box({1.2f, 0.08f, 0.5f}, Hex("#A1887F")), {sx, h, z});
        Solid(root, "StairCol", {1.2f, h, 0.5f}, {sx, h * 0.5f, z});
    }
    Paint(root, "Rail", Box({0.06f, 0.06f, 7.0f}, Hex("#6D4C41")), {sx + 0.6f, 2.4f, c.z}, {-24, 0, 0});
    // From the foot of the stairs to the terrace. The arrival point is at z = 2.2 from the house's
    // centre, while the StairDown zone starts at 2.5, so coming up does not put a pet in the zone
    // that leads down.
    Aura(root, "StairUp", {sx, 0, c.z - size.z * 0.5f - 0.6f}, c + glm::vec3(size.x * 0.5f - 1.3f, roofY + 0.02f, 2.2f),
         ActAura_Online::Type::Stair, {1.4f, 1.0f, 1.2f});
    // The way down ends at z = -4.6, in front of the StairUp zone, which covers -4.2 to -3.0.
    Aura(root, "StairDown", c + glm::vec3(size.x * 0.5f - 0.6f, roofY, 3.0f), {sx, 0.02f, c.z - size.z * 0.5f - 1.6f},
         ActAura_Online::Type::Stair, {1.0f, 1.0f, 1.0f});
    // Inside: a sitting room.
    Rug(root, c + glm::vec3(0.5f, 0, 0.5f), "#F48FB1", "#FFF8EC");
    Sofa(root, c + glm::vec3(0.5f, 0, 2.6f), 180, "#7986CB");
    Sofa(root, c + glm::vec3(-3.6f, 0, 0.5f), 90, "#FFB74D");
    Paint(root, "TeaTable", RoundedBox({1.2f, 0.35f, 0.7f}, 0.05f, 2, Hex("#C98B5A")), c + glm::vec3(0.5f, 0.175f, 0.8f));
    Solid(root, "TeaTableCol", {1.2f, 0.35f, 0.7f}, c + glm::vec3(0.5f, 0.175f, 0.8f));
    Plant(root, c + glm::vec3(4.2f, 0, 3.0f));
    Lamp(root, c + glm::vec3(0.5f, size.y - 0.45f, 0.5f));
    Lamp(root, c + glm::vec3(-2.6f, size.y - 0.45f, -1.8f));
    // The garden in front.
    for (float x : {-4.0f, -2.0f, 2.0f})
        Paint(root, "Bush", Sphere(0.5f, 12, 8, Hex("#66BB6A")), c + glm::vec3(x, 0.35f, -size.z * 0.5f - 0.8f), {}, {1, 0.75f, 1});
    // These garden pieces are still measured from the house's centre, so this one stands at (-5.2,
    // -4.4) on the lot, close to its front edge at -5.25.
    Paint(root, "Mailbox", RoundedBox({0.3f, 0.25f, 0.45f}, 0.08f, 2, Hex("#E53935")), c + glm::vec3(-4.6f, 1.0f, -5.0f));
    Paint(root, "MailPost", Cylinder(0.04f, 0.9f, 6, Hex("#6D4C41")), c + glm::vec3(-4.6f, 0.45f, -5.0f));
}

// A house with a pitched roof that nobody climbs, so it needs no stair links; the two door zones
// from Shell are enough. The fence and flowers are placed from the slot's origin, so they stay
// where they are if `c` is moved.
void Cottage(GameObject& root) {
    const glm::vec3 c{0, 0, 0.5f};
    const glm::vec3 size{8.4f, 2.7f, 6.4f};
    Shell(root, c, size, "#E1F5FE", "#5C6BC0", true);
    PitchedRoof(root, c + glm::vec3(0, size.y, 0), size.x, size.z, 2.2f, "#5C6BC0");
    // Closes the room to the eye below the pitched roof. It has no box, since no way leads up
    // there.
    Paint(root, "Ceiling", Box({size.x, 0.1f, size.z}, Hex("#FFFFFF")), c + glm::vec3(0, size.y, 0));
    // The chimney starts at 3.5, under the roof boards, and ends at 5.1, just above the ridge at
    // 4.9. The hidden foot means no gap shows where the slope meets it.
    Paint(root, "Chimney", Box({0.7f, 1.6f, 0.7f}, Hex("#BCAAA4")), c + glm::vec3(2.6f, size.y + 1.6f, 1.2f));
    // Inside: a fireplace, a bed and cushions.
    Paint(root, "Fireplace", RoundedBox({1.8f, 1.3f, 0.6f}, 0.05f, 2, Hex("#BCAAA4")), c + glm::vec3(2.2f, 0.65f, 2.85f));
    Paint(root, "Hearth", Box({1.0f, 0.7f, 0.1f}, Hex("#3E2723")), c + glm::vec3(2.2f, 0.4f, 2.55f));
    // An unlit, additive cone, so the flame looks bright whatever the light. It stands a little in
    // front of the hearth's dark panel and has no collider of its own.
    auto& fire = Own(root, "Fire", Cone(0.25f, 0.45f, 10), Color{1.0f, 0.6f, 0.2f, 0.9f}, c + glm::vec3(2.2f, 0.08f, 2.65f), {},
                     BlendMode::Additive);
    fire.material->lit = false;
    Solid(root, "FireplaceCol", {1.8f, 1.3f, 0.6f}, c + glm::vec3(2.2f, 0.65f, 2.85f));
    Paint(root, "Bed", RoundedBox({1.6f, 0.45f, 2.2f}, 0.08f, 2, Hex("#FFFFFF")), c + glm::vec3(-2.9f, 0.225f, 1.7f));
    Paint(root, "Quilt", RoundedBox({1.65f, 0.1f, 1.4f}, 0.04f, 2, Hex("#F48FB1")), c + glm::vec3(-2.9f, 0.47f, 1.3f));
    Paint(root, "Pillow", RoundedBox({0.9f, 0.15f, 0.45f}, 0.07f, 2, Hex("#FFF8EC")), c + glm::vec3(-2.9f, 0.52f, 2.5f));
    // The box ends at 0.45, the top of the mattress. Quilt and pillow are only paint, so a pet
    // lying here sinks slightly into them.
    Solid(root, "BedCol", {1.6f, 0.45f, 2.2f}, c + glm::vec3(-2.9f, 0.225f, 1.7f));
    Rug(root, c + glm::vec3(0.0f, 0, 0.6f), "#AED581", "#FFF8EC");
    for (float x : {-0.4f, 0.5f})
        Paint(root, "Cushion", Cylinder(0.35f, 0.12f, 18, Hex("#FFCC80")), c + glm::vec3(x, 0.1f, 0.4f));
    Lamp(root, c + glm::vec3(0, size.y - 0.42f, 0.4f));
    // A fence and a garden in front.
    for (int i = 0; i < 9; ++i)
        Paint(root, "Picket", Box({0.1f, 0.6f, 0.05f}, Hex("#FFFFFF")), {-6.0f + 0.3f * static_cast<float>(i), 0.3f, -4.6f});
    for (float x : {-4.8f, 4.0f, 4.6f})
        Paint(root, "Flowers", Sphere(0.35f, 10, 6, Hex(x < 0 ? "#F06292" : "#FFD54F")), {x, 0.25f, -3.6f}, {}, {1, 0.6f, 1});
}

// The largest house, with two levels inside. It has no ceiling, so the loft lies open beneath the
// roof boards.
void BarnL(GameObject& root) {
    const glm::vec3 c{0, 0, 0.5f};
    const glm::vec3 size{10.4f, 3.6f, 7.6f};
    Shell(root, c, size, "#E57373", "#FFFFFF", true, 2.0f);
    PitchedRoof(root, c + glm::vec3(0, size.y, 0), size.x, size.z, 2.6f, "#6D4C41");
    // The white cross of the barn door.
    for (float s : {-1.0f, 1.0f})
        Paint(root, "DoorCross", Box({0.12f, 2.6f, 0.05f}, Hex("#FFFFFF")), c + glm::vec3(0, 1.0f, -size.z * 0.5f - 0.19f),
              {0, 0, s * 40.0f});
    // Inside: hay to climb, a loft up a ladder.
    const glm::vec3 bales[] = {{-3.8f, 0.3f, -1.5f}, {-3.0f, 0.3f, -1.5f}, {-3.4f, 0.9f, -1.5f}, {3.4f, 0.3f, -2.2f}};
    for (const glm::vec3& b : bales) {
        Paint(root, "Hay", RoundedBox({0.8f, 0.6f, 1.1f}, 0.08f, 2, Hex("#FFD54F")), c + b);
        Solid(root, "HayCol", {0.8f, 0.6f, 1.1f}, c + b);
    }
    // The height of the middle of the boards, not of their surface: with 0.15 of thickness pets
    // stand at 2.075. The heights of the hay and of both ladder links are counted from it.
    const float loftY = 2.0f;
    Paint(root, "Loft", Box({size.x - 0.4f, 0.15f, 2.6f}, Hex("#A1887F")), c + glm::vec3(0, loftY, size.z * 0.5f - 1.4f));
    Solid(root, "LoftCol", {size.x - 0.4f, 0.15f, 2.6f}, c + glm::vec3(0, loftY, size.z * 0.5f - 1.4f));
    Paint(root, "LoftEdge", Box({size.x - 0.4f, 0.4f, 0.08f}, Hex("#8D6E63")), c + glm::vec3(0, loftY + 0.27f, size.z * 0.5f - 2.66f));
    // The solid edge is 2.0 shorter than the loft and moved 1.0 to the right. It covers x from -3
    // to 5 and leaves -5 to -3 open, where the ladder stands.
    Solid(root, "LoftEdgeCol", {size.x - 2.4f, 0.6f, 0.08f}, c + glm::vec3(1.0f, loftY + 0.37f, size.z * 0.5f - 2.66f));
    for (int i = 0; i < 2; ++i) {
        const float x = -3.6f + 0.5f * static_cast<float>(i);
        Paint(root, "LadderSide", Box({0.06f, 2.2f, 0.06f}, Hex("#6D4C41")), c + glm::vec3(x, 1.1f, size.z * 0.5f - 2.8f));
    }
    for (int i = 0; i < 6; ++i)
        Paint(root, "Rung", Box({0.5f, 0.05f, 0.05f}, Hex("#6D4C41")), c + glm::vec3(-3.35f, 0.3f + 0.33f * static_cast<float>(i), size.z * 0.5f - 2.8f));
    for (int i = 0; i < 3; ++i)
        Paint(root, "LoftHay", RoundedBox({0.8f, 0.6f, 1.1f}, 0.08f, 2, Hex("#FFE082")),
              c + glm::vec3(1.5f + 1.0f * static_cast<float>(i), loftY + 0.38f, size.z * 0.5f - 1.0f));
    // Arrives at z = 2.6 from the barn's centre, 0.4 behind the end of the LadderDown zone, which
    // covers 1.2 to 2.2. The height of loftY + 0.1 sets the pet just above the boards.
    Aura(root, "LadderUp", c + glm::vec3(-3.35f, 0, size.z * 0.5f - 3.5f), c + glm::vec3(-3.0f, loftY + 0.1f, size.z * 0.5f - 1.2f),
         ActAura_Online::Type::Stair);
    // Its zone stands on the loft, and the way down ends at x = -2.4, beside the LadderUp zone,
    // which ends at -2.7. Moving the ladder means moving all four points.
    Aura(root, "LadderDown", c + glm::vec3(-3.35f, loftY + 0.08f, size.z * 0.5f - 2.1f), c + glm::vec3(-2.4f, 0.02f, size.z * 0.5f - 4.0f),
         ActAura_Online::Type::Stair);
    Lamp(root, c + glm::vec3(0, size.y - 0.42f, -1.0f));
    Lamp(root, c + glm::vec3(2.5f, size.y - 0.42f, 2.6f));
    // A tractor tyre and a pumpkin patch out front.
    Paint(root, "Tyre", Torus(0.5f, 0.18f, 24, 10, Hex("#37474F")), {4.0f, 0.18f, -4.8f});
    // The tyre lies flat, and a box stands in for it, so the hole in the middle is closed and pets
    // can stand on it.
    Solid(root, "TyreCol", {1.2f, 0.36f, 1.2f}, {4.0f, 0.18f, -4.8f});
    for (int i = 0; i < 4; ++i)
        Paint(root, "Pumpkin", Sphere(0.3f, 12, 8, Hex("#FB8C00")), {-4.5f + 0.8f * static_cast<float>(i), 0.22f, -4.7f}, {}, {1, 0.75f, 1});
}

// --- rectangles ---

void WaterTower(GameObject& root) {
    // Nearly everything above the ground is counted from this height. It is the middle of the deck
    // boards, so the surface is 0.07 higher, at 3.07.
    const float top = 3.0f;
    for (float x : {-1.1f, 1.1f})
        for (float z : {-1.1f, 1.1f}) {
            Paint(root, "Leg", Cylinder(0.09f, top, 8, Hex("#8D6E63")), {x, top * 0.5f, z});
            Solid(root, "LegCol", {0.18f, top, 0.18f}, {x, top * 0.5f, z});
        }
    Paint(root, "Deck", Box({3.2f, 0.14f, 3.2f}, Hex("#A1887F")), {0, top, 0});
    Solid(root, "DeckCol", {3.2f, 0.14f, 3.2f}, {0, top, 0});
    Paint(root, "Tank", Cylinder(1.1f, 1.8f, 24, Hex("#90CAF9")), {0, top + 1.0f, -0.2f});
    Paint(root, "TankTop", Cone(1.2f, 0.6f, 24, Hex("#5C6BC0")), {0, top + 1.9f, -0.2f});
    Solid(root, "TankCol", {1.9f, 1.8f, 1.9f}, {0, top + 1.0f, -0.2f});
    for (float s : {-1.0f, 1.0f}) {
        Paint(root, "Railing", Box({3.2f, 0.06f, 0.06f}, Hex("#FFFFFF")), {0, top + 0.5f, s * 1.57f});
        Paint(root, "Railing", Box({0.06f, 0.06f, 3.2f}, Hex("#FFFFFF")), {s * 1.57f, top + 0.5f, 0});
        // Solid panels from 3.05 to 3.65 close all four sides although only a thin rail is drawn.
        // There is no gap at the ladder, because LadderUp and LadderDown carry pets across.
        Solid(root, "RailCol", {3.2f, 0.6f, 0.06f}, {0, top + 0.35f, s * 1.57f});
        Solid(root, "RailCol", {0.06f, 0.6f, 3.2f}, {s * 1.57f, top + 0.35f, 0});
    }
    for (int i = 0; i < 9; ++i)
        Paint(root, "Rung", Box({0.5f, 0.04f, 0.04f}, Hex("#ECEFF1")), {0.8f, 0.3f + 0.33f * static_cast<float>(i), 1.7f});
    for (float x : {0.55f, 1.05f}) Paint(root, "LadderSide", Box({0.04f, top + 0.4f, 0.04f}, Hex("#ECEFF1")), {x, (top + 0.4f) * 0.5f, 1.7f});
    // The tank's box ends at z = 0.75, so this arrival point at 0.9 is on the strip in front of
    // it. It lies at x = 0.3, just beside the LadderDown zone, which begins at 0.35.
    Aura(root, "LadderUp", {0.8f, 0, 2.3f}, {0.3f, top + 0.09f, 0.9f}, ActAura_Online::Type::Stair);
    // This zone is smaller than the usual one, 0.9 by 0.7, because the strip between the tank and
    // the railing is only about 0.8 deep.
    Aura(root, "LadderDown", {0.8f, top + 0.07f, 1.1f}, {0.8f, 0.02f, 3.0f}, ActAura_Online::Type::Stair, {0.9f, 1.0f, 0.7f});
    // A puddle under the drip, and a bench.
    auto& puddle = Own(root, "Puddle", Cylinder(0.7f, 0.01f, 24), Color{0.45f, 0.7f, 0.95f, 0.75f}, {-2.8f, 0.006f, 0.6f},
                       {}, BlendMode::Transparent);
    puddle.castShadows = false;
    puddle.gameObject().transform().SetLocalScale({1.4f, 1, 1});
    // A zone without a component: the tag "Water" is all it tells. It is slightly smaller than the
    // oval, 1.8 by 1.3 against about 1.96 by 1.4, so a pet has to be properly in the wet.
    Zone(root, "PuddleZone", {1.8f, 0.3f, 1.3f}, {-2.8f, 0.15f, 0.6f}, "Water");
    Paint(root, "Bench", RoundedBox({1.6f, 0.1f, 0.5f}, 0.03f, 2, Hex("#C98B5A")), {3.3f, 0.45f, 0.8f});
    for (float x : {2.7f, 3.9f}) Paint(root, "BenchLeg", Box({0.1f, 0.45f, 0.4f}, Hex("#6D4C41")), {x, 0.22f, 0.8f});
    // One block from the ground to 0.5, the top of the seat. Pets can sit on the bench but not
    // creep under it.
    Solid(root, "BenchCol", {1.6f, 0.5f, 0.5f}, {3.3f, 0.25f, 0.8f});
}

void Van(GameObject& root) {
    // The van's parts hang under this child, 1.6 to the left of the middle, so the windshield at
    // its -x end faces along the slot and the hatch with its awning faces the plaza.
    GameObject& v = Empty(root, "Van", {-1.6f, 0, 0});
    Paint(v, "Body", RoundedBox({4.6f, 1.7f, 1.9f}, 0.25f, 3, Hex("#FFF59D")), {0, 1.1f, 0});
    Paint(v, "Stripe", Box({4.62f, 0.25f, 1.92f}, Hex("#F06292")), {0, 0.75f, 0});
    Paint(v, "Windshield", Box({0.05f, 0.6f, 1.6f}, Hex("#81D4FA")), {-2.31f, 1.5f, 0});
    Paint(v, "Hatch", Box({2.0f, 0.8f, 0.05f}, Hex("#81D4FA")), {0.4f, 1.35f, 0.96f});
    Paint(v, "Awning", Box({2.4f, 0.06f, 0.8f}, Hex("#F06292")), {0.4f, 1.9f, 1.3f}, {-12, 0, 0});
    for (float x : {-1.5f, 1.5f})
        for (float z : {-0.95f, 0.95f})
            Paint(v, "Wheel", Cylinder(0.35f, 0.25f, 18, Hex("#37474F")), {x, 0.35f, z}, {90, 0, 0});
    GameObject& cone = Empty(v, "Cone", {0.4f, 2.0f, 0});
    // Cones are built upwards from their base, so half a turn puts the tip down: the base goes to
    // 0.9 and the tip to the child's origin, just above the van's roof. The scoop then sits on the
    // wide end.
    Paint(cone, "Wafer", Cone(0.3f, 0.9f, 14, Hex("#D7A86E")), {0, 0.9f, 0}, {180, 0, 0});
    Paint(cone, "Scoop", Sphere(0.36f, 14, 9, Hex("#F8BBD0")), {0, 1.0f, 0});
    Paint(cone, "Cherry", Sphere(0.09f, 8, 5, Hex("#E53935")), {0, 1.38f, 0});
    // One box for the whole van, up to about 1.95. Wheels, awning and the big ice cream have no
    // collider of their own.
    Solid(v, "VanCol", {4.6f, 1.95f, 1.9f}, {0, 0.98f, 0});
    // A ramp up to the roof at the back.
    const float rise = 1.95f, run = 3.4f;
    const float len = std::sqrt(rise * rise + run * run), ang = glm::degrees(std::atan2(rise, run));
    const glm::vec3 mid{0.7f + run * 0.5f, rise * 0.5f, 0};
    Paint(root, "Ramp", Box({len, 0.08f, 1.2f}, Hex("#A1887F")), mid, {0, 0, ang});
    Solid(root, "RampCol", {len, 0.08f, 1.2f}, mid, {0, 0, ang});
    for (int i = 0; i < 6; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / 6.0f;
        Paint(root, "Cleat", Box({0.05f, 0.1f, 1.1f}, Hex("#8D6E63")), {0.7f + run * (1 - t), rise * (1 - t) + 0.05f, 0}, {0, 0, ang});
    }
}

void Shed(GameObject& root) {
    // The shed stands left of the middle. Its right wall is at x = 0.1, which leaves the other
    // half of the slot for the crates and the wheelbarrow.
    const glm::vec3 c{-2.0f, 0, -0.2f};
    const glm::vec3 size{4.2f, 2.4f, 3.2f};
    // The last argument turns the door to +z, since the plaza lies on that side of these slots;
    // the houses of the big slots have it at -z.
    Shell(root, c, size, "#A5D6A7", "#6D4C41", false);
    PitchedRoof(root, c + glm::vec3(0, size.y, 0), size.x, size.z, 1.0f, "#795548");
    Paint(root, "Ceiling", Box({size.x, 0.1f, size.z}, Hex("#E8F5E9")), c + glm::vec3(0, size.y, 0));
    Lamp(root, c + glm::vec3(0, size.y - 0.4f, 0));
    Paint(root, "Shelf", Box({2.4f, 0.06f, 0.5f}, Hex("#C98B5A")), c + glm::vec3(0, 0.8f, -1.2f));
    for (int i = 0; i < 3; ++i)
        Paint(root, "Tin", Cylinder(0.12f, 0.22f, 10, Hex(i == 1 ? "#42A5F5" : "#EF5350")), c + glm::vec3(-0.6f + 0.6f * static_cast<float>(i), 0.94f, -1.2f));
    Paint(root, "Rake", Box({0.05f, 1.6f, 0.05f}, Hex("#8D6E63")), c + glm::vec3(1.6f, 0.8f, -1.3f), {0, 0, 8});
    // Crates to climb and a wheelbarrow outside.
    const glm::vec3 crates[] = {{1.6f, 0.3f, 0.4f}, {2.3f, 0.3f, 0.4f}, {1.95f, 0.9f, 0.4f}, {3.6f, 0.3f, -0.6f}};
    for (const glm::vec3& cr : crates) {
        Paint(root, "Crate", RoundedBox({0.6f, 0.6f, 0.6f}, 0.03f, 1, Hex("#D7A86E")), cr);
        Solid(root, "CrateCol", {0.6f, 0.6f, 0.6f}, cr);
    }
    GameObject& wb = Empty(root, "Wheelbarrow", {3.4f, 0, 1.2f}, {0, 30, 0});
    Paint(wb, "Tub", RoundedBox({0.9f, 0.35f, 0.6f}, 0.08f, 2, Hex("#26A69A")), {0, 0.5f, 0});
    Paint(wb, "Wheel", Cylinder(0.2f, 0.08f, 14, Hex("#37474F")), {0.5f, 0.2f, 0}, {90, 0, 0});
    Solid(wb, "TubCol", {0.9f, 0.65f, 0.6f}, {0, 0.35f, 0});
}

// Fills a given object instead of making a child, because the caller puts the driving component on
// that same object. The lights are at +z, so that is the front.
void Car(GameObject& root, const char* color) {
    Paint(root, "Body", RoundedBox({0.8f, 0.4f, 1.4f}, 0.12f, 2, Hex(color)), {0, 0.33f, 0});
    Paint(root, "Cabin", RoundedBox({0.66f, 0.32f, 0.7f}, 0.12f, 2, Hex("#E1F5FE")), {0, 0.66f, -0.1f});
    for (float x : {-0.4f, 0.4f})
        for (float z : {-0.45f, 0.45f})
            Paint(root, "Wheel", Cylinder(0.16f, 0.12f, 14, Hex("#37474F")), {x, 0.16f, z}, {0, 0, 90});
    for (float x : {-0.25f, 0.25f}) Paint(root, "Light", Sphere(0.06f, 8, 5, Hex("#FFF59D")), {x, 0.38f, 0.7f});
    // The box is added to the car itself and not through Solid, so collider and movement are on
    // one object. It covers 0.05 to 0.75 in height and does not scrape the road.
    auto& box = root.AddComponent<BoxCollider>();
    box.SetSize({0.8f, 0.7f, 1.4f});
    box.SetCenter({0, 0.4f, 0});
}

// Four waypoints at the corners of a rectangle, and two cars that share the list. The waypoints
// are children of the root beside the cars; under a car they would travel with it and never be
// reached.
void LargeCars(GameObject& root) {
    // Two toy cars that drive round an oval road.
    Paint(root, "Road", RoundedBox({9.2f, 0.03f, 4.0f}, 0.015f, 1, Hex("#607D8B")), {0, 0.015f, 0});
    Paint(root, "Island", RoundedBox({6.2f, 0.05f, 1.2f}, 0.02f, 1, Hex("#8BC34A")), {0, 0.025f, 0});
    for (int i = 0; i < 10; ++i)
        Paint(root, "Dash", Box({0.4f, 0.035f, 0.08f}, Hex("#FFFFFF")), {-4.0f + 0.9f * static_cast<float>(i), 0.02f, 1.3f});
    for (int i = 0; i < 10; ++i)
        Paint(root, "Dash", Box({0.4f, 0.035f, 0.08f}, Hex("#FFFFFF")), {-4.0f + 0.9f * static_cast<float>(i), 0.02f, -1.3f});
    Paint(root, "Sign", RoundedBox({1.0f, 0.4f, 0.06f}, 0.05f, 2, Hex("#FFEB3B")), {0, 0.55f, 0});
    Paint(root, "SignPost", Cylinder(0.03f, 0.35f, 6, Hex("#90A4AE")), {0, 0.2f, 0});
    // The order goes once round the island, corner by corner. Swapping two entries would give a
    // route that cuts across the middle.
    const glm::vec3 points[] = {{-3.6f, 0, -1.3f}, {3.6f, 0, -1.3f}, {3.6f, 0, 1.3f}, {-3.6f, 0, 1.3f}};
    std::vector<Transform*> wps;
    for (const glm::vec3& p : points) {
        GameObject& w = Empty(root, "Waypoint", p);
        w.SetTag("Waypoint");
        // A trigger, so it does not stop the car. It is lifted to 0.4, the same height as the
        // centre of the car's box, so the two can meet.
        auto& sphere = w.AddComponent<SphereCollider>();
        sphere.SetRadius(0.3f);
        sphere.SetCenter({0, 0.4f, 0});
        sphere.SetTrigger(true);
        wps.push_back(&w.transform());
    }
    const char* colors[] = {"#EF5350", "#42A5F5"};
    for (int i = 0; i < 2; ++i) {
        // The cars start at corners 0 and 2, which are opposite each other, so they begin half a
        // lap apart.
        GameObject& car = Empty(root, "Car", points[i * 2]);
        Car(car, colors[i]);
        auto& move = car.AddComponent<MovingCar_Online>();
        move.wps = wps;
        move.moveSpeed = 1.6f;
        move.rotSpeed = 5.0f;
        // The first target is the corner after the start: 1 for the first car and 3 for the
        // second. The remainder by 4 keeps the index inside the list of waypoints.
        move.currentTargetIndex = (i * 2 + 1) % 4;
    }
}

// A still figure with one box round it, facing +z at yaw 0. `at` is the ground below it, and the
// parts hang under one child, so the yaw turns look and box together.
void Pig(GameObject& root, const glm::vec3& at, float yaw) {
    GameObject& p = Empty(root, "Pig", at, {0, yaw, 0});
    const glm::vec4 pink = Hex("#F8BBD0");
    Paint(p, "Body", Sphere(0.4f, 16, 10, pink), {0, 0.42f, 0}, {}, {0.85f, 0.8f, 1.2f});
    Paint(p, "Head", Sphere(0.25f, 14, 9, pink), {0, 0.55f, 0.5f});
    Paint(p, "Snout", Cylinder(0.1f, 0.08f, 12, Hex("#F48FB1")), {0, 0.52f, 0.74f}, {90, 0, 0});
    for (float x : {-0.13f, 0.13f}) {
        // The tilt changes sign with the side, so both ears lean outwards.
        Paint(p, "Ear", Cone(0.08f, 0.12f, 8, Hex("#F48FB1")), {x, 0.76f, 0.45f}, {0, 0, x > 0 ? -20.0f : 20.0f});
        Paint(p, "Eye", Sphere(0.03f, 6, 4, Hex("#3E2723")), {x * 0.7f, 0.62f, 0.7f});
    }
    for (float x : {-0.2f, 0.2f})
        for (float z : {-0.28f, 0.28f}) Paint(p, "Leg", Cylinder(0.07f, 0.22f, 8, pink), {x, 0.11f, z});
    Paint(p, "Tail", Torus(0.05f, 0.015f, 10, 4, Hex("#F48FB1")), {0, 0.5f, -0.48f}, {90, 0, 0});
    Solid(p, "PigCol", {0.7f, 0.75f, 1.1f}, {0, 0.375f, 0.1f});
}

// A fence with an opening in the middle of the plaza side, +z. Posts, rails and boxes each leave
// out the same stretch, so a change to the gap has to be made in all three.
void PigPen(GameObject& root) {
    const float w = 8.6f, d = 3.8f;
    for (int i = 0; i <= 12; ++i) {
        const float x = -w * 0.5f + w * static_cast<float>(i) / 12.0f;
        Paint(root, "Post", Box({0.1f, 0.7f, 0.1f}, Hex("#8D6E63")), {x, 0.35f, -d * 0.5f});
        // Posts stand about 0.72 apart, so the test leaves out the three at -0.72, 0 and 0.72 on
        // the front.
        if (std::fabs(x) > 0.8f) Paint(root, "Post", Box({0.1f, 0.7f, 0.1f}, Hex("#8D6E63")), {x, 0.35f, d * 0.5f});
    }
    for (float h : {0.3f, 0.6f}) {
        Paint(root, "Rail", Box({w, 0.08f, 0.05f}, Hex("#A1887F")), {0, h, -d * 0.5f});
        for (float s : {-1.0f, 1.0f}) {
            // Each half rail is 4.3 - 0.8 = 3.5 long and centred at 2.55, so it runs from 0.8 to
            // 4.3. The gate between the halves is 1.6 wide.
            Paint(root, "Rail", Box({w * 0.5f - 0.8f, 0.08f, 0.05f}, Hex("#A1887F")), {s * (w * 0.25f + 0.4f), h, d * 0.5f});
            Paint(root, "Rail", Box({0.05f, 0.08f, d}, Hex("#A1887F")), {s * w * 0.5f, h, 0});
        }
    }
    Solid(root, "FenceCol", {w, 0.8f, 0.1f}, {0, 0.4f, -d * 0.5f});
    for (float s : {-1.0f, 1.0f}) {
        // The same sums as for the front rails, so the solid fence ends where the painted one
        // does.
        Solid(root, "FenceCol", {w * 0.5f - 0.8f, 0.8f, 0.1f}, {s * (w * 0.25f + 0.4f), 0.4f, d * 0.5f});
        Solid(root, "FenceCol", {0.1f, 0.8f, d}, {s * w * 0.5f, 0.4f, 0});
    }
    Paint(root, "Straw", Box({w - 0.2f, 0.02f, d - 0.2f}, Hex("#F0DC9A")), {0, 0.01f, 0});
    auto& mud = Own(root, "Mud", Cylinder(1.0f, 0.025f, 24), ColorOf("#8D6E63"), {1.8f, 0.012f, -0.3f});
    mud.gameObject().transform().SetLocalScale({1.5f, 1, 1});
    // Mud carries the same "Water" tag as the puddle of the water tower, so code that goes by the
    // tag cannot tell the two apart.
    Zone(root, "MudZone", {2.8f, 0.3f, 1.8f}, {1.8f, 0.15f, -0.3f}, "Water");
    Pig(root, {-2.6f, 0, 0.2f}, 40);
    Pig(root, {-0.8f, 0, -0.9f}, -70);
    Pig(root, {2.6f, 0, 0.9f}, 160);
    Paint(root, "Trough", Box({1.6f, 0.3f, 0.5f}, Hex("#A1887F")), {-2.2f, 0.15f, -1.4f});
    Solid(root, "TroughCol", {1.6f, 0.3f, 0.5f}, {-2.2f, 0.15f, -1.4f});
}

// Files a build function under a path without calling it. The circle toys have a helper of the
// same name; both are in unnamed namespaces, so they do not clash when the program is linked.
void Register(const std::string& path, const std::string& name, std::function<void(GameObject&)> build) {
    Resources::Register<Prefab>(path, std::make_shared<const Prefab>(Prefab{name, std::move(build)}));
}

}  // namespace

// Each name is written twice, once to end the path and once for the prefab. Keep the two the same,
// and use the big path for houses and the rectangle path for the rest, since the pieces are built
// for lots of different size and facing.
void RegisterRowTemplates() {
    Register(std::string(StageGenerator_Online::PATH_BIG) + "House", "House", House);
    Register(std::string(StageGenerator_Online::PATH_BIG) + "Cottage", "Cottage", Cottage);
    Register(std::string(StageGenerator_Online::PATH_BIG) + "BarnL", "BarnL", BarnL);
    Register(std::string(StageGenerator_Online::PATH_RECT) + "WaterTower", "WaterTower", WaterTower);
    Register(std::string(StageGenerator_Online::PATH_RECT) + "Van", "Van", Van);
    Register(std::string(StageGenerator_Online::PATH_RECT) + "Shed", "Shed", Shed);
    Register(std::string(StageGenerator_Online::PATH_RECT) + "LargeCars", "LargeCars", LargeCars);
    Register(std::string(StageGenerator_Online::PATH_RECT) + "PigPen", "PigPen", PigPen);
}

// Declared here by hand because OnlineRoom.h offers only the joint function below. Name,
// parameters and namespace have to match the definition beside the circle toys, or the program
// will not link.
void RegisterCircleTemplates();

// Has to run before any of these paths is loaded. The static value is set up by the first call,
// and C++ makes other threads wait for it, so later calls do no work. If a registration throws,
// the value stays unset and the next call starts over.
void RegisterOnlineStageTemplates() {
    static const bool once = [] {
        RegisterCircleTemplates();
        RegisterRowTemplates();
        return true;
    }();
    (void)once;
}

}  // namespace purr::online_stage
