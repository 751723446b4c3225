// The toys that stand on the circle slots (each within 1.5 m of its slot's centre) and the
// trampoline, as templates under "Online/SlotObjs_C/<name>" and "Online/Trampoline".
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/online/OnlineRoom.h"
#include "content/online/StageParts.h"
#include "content/online/StageSounds.h"
#include "online/DiceStep.h"
#include "online/Penki.h"
#include "online/SoundBlock.h"
#include "online/StageGenerator_Online.h"
#include "online/StageGimmicks.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WorldAnchor.h"

namespace purr::online_stage {

using namespace platform;
using models::Box;
using models::Capsule;
using models::Cone;
using models::Cylinder;
using models::Lathe;
using models::RoundedBox;
using models::Sphere;
using models::Torus;

namespace {

// Builds the small toys and the trampoline, with one function per toy that fills an empty root
// with parts. What is seen and what is bumped into are kept apart: Paint and Own add shapes, Solid
// adds rough boxes that roughly follow them, and Zone marks the space where a pet sets something
// off. Own stands in for Paint where a component or a later line needs the renderer or its
// material. Components are handed plain pointers to renderers, transforms and one another, so
// those parts have to live as long as the toy. RegisterCircleTemplates passes the functions on by
// path rather than calling them.
constexpr float kPi = 3.14159265f;
const glm::vec4 kWhite{1.0f};

// Four blocks stand one metre apart and are 0.8 wide, which leaves gaps of 0.2 between them. Each
// block gets its own renderer, solid box and zone, so a touch recolours that block and not its
// neighbours.
void ColorBlock(GameObject& root) {
    const float heights[4] = {0.35f, 0.6f, 0.85f, 0.5f};
    const char* colors[4] = {"#FF8A80", "#80D8FF", "#CCFF90", "#FFE57F"};
    const glm::vec2 at[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        // Shapes are placed by their middle, so half the height is what puts the foot of the block
        // on the ground: the 0.35 block has its centre at 0.175.
        const float h = heights[i];
        const glm::vec3 c{at[i].x, h * 0.5f, at[i].y};
        // The mesh is plain white and the colour sits in the material, which is what lets a
        // component change it later without touching the mesh.
        auto& mr = Own(root, "Block", RoundedBox({0.8f, h, 0.8f}, 0.06f, 2, kWhite), ColorOf(colors[i]), c);
        Solid(root, "BlockCol", {0.8f, h, 0.8f}, c);
        // A pet that touches it, from the side or from on top, gives it a new colour.
        auto& zone = Zone(root, "ColorChangeBlockCol", {0.9f, h + 0.2f, 0.9f}, c + glm::vec3(0, 0.1f, 0));
        // The zone reaches 0.05 past each side of the block and, being 0.2 taller and raised by
        // 0.1, runs from the ground to 0.2 above the top: 0 to 0.55 for the 0.35 block.
        // Neighbouring zones stay 0.1 apart, so they do not overlap.
        zone.gameObject().AddComponent<ColorChangeBlockCol>().blockMR = &mr;
    }
}

// A ball sunk into the lawn: its centre is only 0.25 up with a radius of 1.1, so it shows as a
// mound 1.35 high. The collider has the same centre and radius as the mesh; change them together
// or pets will float or sink.
void SphereOpaque(GameObject& root) {
    auto& mr = Own(root, "Sphere", Sphere(1.1f, 28, 18, kWhite), ColorOf("#F48FB1"), {0, 0.25f, 0});
    // The component is given the very material the renderer uses, so a colour set through it shows
    // on the ball at once.
    root.AddComponent<SetRandomColor>().mat = mr.material;
    auto& col = Empty(root, "SphereCol", {0, 0.25f, 0}).AddComponent<SphereCollider>();
    col.SetRadius(1.1f);
}

void SphereTransparent(GameObject& root) {
    // A glass bubble to walk into; it changes colour with everyone who comes in.
    auto& mr = Own(root, "Dome", Sphere(1.35f, 32, 20, kWhite), Color{0.6f, 0.85f, 1.0f, 0.38f}, {0, 0, 0}, {},
                   BlendMode::Transparent);
    // The dome has no solid part, so pets pass through its wall. Its centre is at ground level,
    // which hides the lower half of the sphere.
    mr.castShadows = false;
    mr.material->gloss = 0.8f;
    Paint(root, "Rim", Torus(1.35f, 0.05f, 40, 6, Hex("#FFFFFF")), {0, 0.02f, 0}, {}, {1, 0.4f, 1});
    // The zone is a box inside a round dome. The middles of its sides lie 1.1 from the centre,
    // within the 1.35 radius, but its corners lie about 1.56 out, so a pet coming in on the
    // diagonal is noticed slightly before it reaches the glass.
    auto& zone = Zone(root, "DomeZone", {2.2f, 1.2f, 2.2f}, {0, 0.6f, 0});
    zone.gameObject().AddComponent<HemisphereTransparent>().mat = mr.material;
}

// Two flat discs make the uneven white, and a squashed sphere makes the yolk. The parts and boxes
// hang under the same root, so a turn of the root keeps them together.
void FriedEgg(GameObject& root) {
    root.AddComponent<RandomRotate>();
    Paint(root, "White", Cylinder(1.0f, 0.08f, 40, Hex("#FFFDF6")), {0, 0.04f, 0}, {}, {1.35f, 1, 1.1f});
    Paint(root, "WhiteBlob", Cylinder(0.6f, 0.08f, 30, Hex("#FFFDF6")), {0.75f, 0.04f, 0.35f});
    Paint(root, "Yolk", Sphere(0.42f, 24, 14, Hex("#FFB300")), {0.15f, 0.08f, 0.0f}, {}, {1, 0.55f, 1});
    Paint(root, "Shine", Sphere(0.08f, 10, 6, Hex("#FFF3C4")), {0.02f, 0.29f, -0.12f}, {}, {1, 0.4f, 1}, false);
    // The boxes are simpler and smaller than the drawing: the white is 2.7 by 2.2 but its box is
    // 2.3 by 1.9, so pets do not stand on air at the rounded edge. The yolk is seen up to about
    // 0.31 and carries a pet at 0.22.
    Solid(root, "WhiteCol", {2.3f, 0.08f, 1.9f}, {0, 0.04f, 0});
    Solid(root, "YolkCol", {0.7f, 0.22f, 0.7f}, {0.15f, 0.11f, 0.0f});
}

// Body, collider and ball component sit on the root itself, with the painted parts as children, so
// the physics moves everything at once. Putting the body on a child would leave the root behind on
// the slot.
void BigBall(GameObject& root) {
    // The root is the ball: its body rolls the whole thing.
    root.SetTag("Ball");
    const float r = 0.55f;
    Paint(root, "Ball", Sphere(r, 24, 16, Hex("#FFFFFF")), {0, r, 0});
    // The hoops are stood upright and turned by 0, 60 and 120 degrees. That spaces them evenly,
    // since a hoop turned by 180 degrees would lie on the first one again.
    const char* bands[] = {"#EF5350", "#42A5F5", "#FFCA28"};
    for (int i = 0; i < 3; ++i)
        Paint(root, "Stripe", Torus(r * 0.985f, 0.07f, 32, 6, Hex(bands[i])), {0, r, 0},
              {90.0f, 60.0f * static_cast<float>(i), 0});
    // The root's origin is where the ball touches the ground, so the collider is lifted by the
    // radius to match the painted sphere. The hoops stand a little proud of it but play no part in
    // the rolling.
    auto& sphere = root.AddComponent<SphereCollider>();
    sphere.SetRadius(r);
    sphere.SetCenter({0, r, 0});
    auto& rb = root.AddComponent<Rigidbody>();
    rb.SetMass(0.8f);
    rb.SetDrag(0.35f);
    rb.SetAngularDrag(0.4f);
    auto& ball = root.AddComponent<BallOnline>();
    ball.rb = &rb;
}

// A round table with three stools that pets can hop onto. The stools reach 1.1 + 0.24 = 1.34 from
// the centre, which keeps them inside the 1.5 the slot allows.
void Table(GameObject& root) {
    root.AddComponent<RandomRotate>();
    Paint(root, "Top", Cylinder(0.75f, 0.07f, 32, Hex("#C98B5A")), {0, 0.72f, 0});
    // Wood, cloth and strips are nearly the same height and are told apart by a few millimetres:
    // their tops lie at 0.755, 0.7625 and 0.764. With equal tops the surfaces would flicker
    // through one another.
    Paint(root, "Cloth", Cylinder(0.6f, 0.075f, 32, Hex("#FFFFFF")), {0, 0.725f, 0});
    for (int i = 0; i < 8; ++i)
        Paint(root, "Check", Box({0.12f, 0.076f, 1.1f}, Hex("#EF9A9A")), {-0.42f + 0.12f * static_cast<float>(i), 0.726f, 0},
              {}, {1, 1, 0.9f});
    Paint(root, "Leg", Cylinder(0.07f, 0.7f, 10, Hex("#9C6B43")), {0, 0.35f, 0});
    Paint(root, "Foot", Cylinder(0.3f, 0.04f, 20, Hex("#9C6B43")), {0, 0.02f, 0});
    Paint(root, "Cup", Cylinder(0.05f, 0.09f, 12, Hex("#80DEEA")), {0.2f, 0.8f, 0.1f});
    Paint(root, "Cake", Cylinder(0.12f, 0.08f, 16, Hex("#FFF3E0")), {-0.15f, 0.8f, -0.1f});
    Paint(root, "Berry", Sphere(0.03f, 8, 5, Hex("#E53935")), {-0.15f, 0.86f, -0.1f});
    Solid(root, "TopCol", {1.3f, 0.07f, 1.3f}, {0, 0.72f, 0});
    Solid(root, "LegCol", {0.16f, 0.7f, 0.16f}, {0, 0.35f, 0});
    for (int i = 0; i < 3; ++i) {
        // Thirds of a circle, with 0.4 radians added so that no stool lies straight along an axis.
        const float a = 2.0f * kPi * static_cast<float>(i) / 3.0f + 0.4f;
        const glm::vec3 at{std::cos(a) * 1.1f, 0, std::sin(a) * 1.1f};
        Paint(root, "Stool", Cylinder(0.24f, 0.06f, 18, Hex("#FFCC80")), at + glm::vec3(0, 0.42f, 0));
        Paint(root, "StoolLeg", Cylinder(0.05f, 0.4f, 8, Hex("#9C6B43")), at + glm::vec3(0, 0.2f, 0));
        // The box fills the space from the ground to 0.45, exactly the top of the seat (0.42 plus
        // half of 0.06), so a pet on the stool stands on the painted seat.
        Solid(root, "StoolCol", {0.4f, 0.45f, 0.4f}, at + glm::vec3(0, 0.225f, 0));
    }
}

// Three stumps as a small staircase, each 0.25 higher than the one before: 0.3, 0.55 and 0.8. The
// arrays for place, height and radius are read with the same index and must keep the same length
// and order.
void Stump(GameObject& root) {
    root.AddComponent<RandomRotate>();
    const glm::vec3 at[3] = {{-0.55f, 0, -0.3f}, {0.5f, 0, -0.4f}, {0.05f, 0, 0.6f}};
    const float h[3] = {0.3f, 0.55f, 0.8f}, r[3] = {0.45f, 0.38f, 0.32f};
    for (int i = 0; i < 3; ++i) {
        Paint(root, "Bark", Cylinder(r[i], h[i], 16, Hex("#8D6E63")), at[i] + glm::vec3(0, h[i] * 0.5f, 0));
        // This disc is centred on the top of the bark, so half of its 0.012 shows above it. The
        // thin ring after it is centred at 0.006 above the bark, right on the disc's surface.
        Paint(root, "Rings", Cylinder(r[i] * 0.92f, 0.012f, 16, Hex("#E6C79C")), at[i] + glm::vec3(0, h[i], 0));
        Paint(root, "Ring", Torus(r[i] * 0.5f, 0.01f, 16, 4, Hex("#B98D5E")), at[i] + glm::vec3(0, h[i] + 0.006f, 0));
        // A box for a round stump: a side of 1.6 times the radius puts the faces 0.2 r inside the
        // bark and the corners about 0.13 r outside, a middle way between overhang and standing on
        // air.
        Solid(root, "StumpCol", {r[i] * 1.6f, h[i], r[i] * 1.6f}, at[i] + glm::vec3(0, h[i] * 0.5f, 0));
    }
    Paint(root, "Mushroom", Cone(0.12f, 0.08f, 12, Hex("#E53935")), {0.9f, 0.1f, 0.5f});
    Paint(root, "MushStem", Cylinder(0.035f, 0.1f, 8, Hex("#FFF8E1")), {0.9f, 0.05f, 0.5f});
}

// Two keys share one holder, which knows both renderers and the tone. Each zone knows the holder
// and which side it is, so a step on a key travels from the zone through the shared holder.
void SoundBlock(GameObject& root) {
    auto& holder = root.AddComponent<SoundBlockHolder>();
    holder.steppedColor = ColorOf("#FFD54F");
    root.AddComponent<AudioSource>();
    auto& tone = root.AddComponent<SoundBlockTone>();
    Author(tone);
    // The holder and the tone are on the same root, so they come and go together and this pointer
    // cannot outlive the tone while the toy stands whole.
    holder.soundBlockTone = &tone;
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.5f : 0.5f;
        // Side 0 is the left key at x = -0.5. The renderer is kept in the matching field of the
        // holder, and the same test on `side` picks the zone's type below; the two must agree, or
        // the wrong key would be linked to a step.
        auto& mr = Own(root, side == 0 ? "KeyLeft" : "KeyRight", RoundedBox({0.85f, 0.16f, 1.4f}, 0.04f, 2, kWhite),
                       Color{1, 1, 1, 1}, {x, 0.08f, 0});
        (side == 0 ? holder.mr_left : holder.mr_right) = &mr;
        Solid(root, "KeyCol", {0.85f, 0.16f, 1.4f}, {x, 0.08f, 0});
        // The zone begins at 0.36 - 0.2 = 0.16, just where the key ends, and is a little narrower
        // than the key. The zones of the two keys lie 0.2 apart, so a point cannot be in both.
        auto& zone = Zone(root, "SoundBlockCol", {0.8f, 0.4f, 1.3f}, {x, 0.36f, 0});
        auto& col = zone.gameObject().AddComponent<SoundBlockCol>();
        col.soundBlockHolder = &holder;
        col.type = side == 0 ? SoundBlockHolder::Type::Left : SoundBlockHolder::Type::Right;
    }
    Paint(root, "Base", RoundedBox({2.0f, 0.06f, 1.6f}, 0.03f, 2, Hex("#37474F")), {0, 0.03f, 0});
    // A big note on a post behind the keys says what they are.
    Paint(root, "Post", Cylinder(0.04f, 1.2f, 8, Hex("#8D6E63")), {0, 0.6f, -1.0f});
    Paint(root, "NoteHead", Sphere(0.16f, 14, 9, Hex("#5E35B1")), {-0.1f, 1.25f, -1.0f}, {0, 0, 25}, {1.3f, 1, 0.5f});
    Paint(root, "NoteStem", Box({0.04f, 0.5f, 0.04f}, Hex("#5E35B1")), {0.08f, 1.5f, -1.0f});
    Paint(root, "NoteFlag", Box({0.2f, 0.06f, 0.04f}, Hex("#5E35B1")), {0.16f, 1.72f, -1.0f}, {0, 0, -30});
}

// The kennel's parts hang under their own child, so the whole house is turned by 20 degrees in one
// place and its measures below can be read as if it stood straight.
void Dog(GameObject& root) {
    // A kennel with a bowl and a bone; a visiting dog stands by it.
    GameObject& k = Empty(root, "Kennel", {-0.3f, 0, -0.3f}, {0, 20, 0});
    Paint(k, "Body", Box({1.0f, 0.7f, 1.1f}, Hex("#FFCC80")), {0, 0.35f, 0});
    // The boards lean at 38 degrees to follow the gable, which rises 0.4 over a half width of 0.5,
    // or about 38.7 degrees. Changing the gable means changing this angle and the boards' centres
    // too.
    Paint(k, "RoofL", Box({0.72f, 0.06f, 1.25f}, Hex("#E57373")), {-0.28f, 0.86f, 0}, {0, 0, 38});
    Paint(k, "RoofR", Box({0.72f, 0.06f, 1.25f}, Hex("#E57373")), {0.28f, 0.86f, 0}, {0, 0, -38});
    Paint(k, "Gable", models::Extrusion({{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.4f}}, 1.1f, Hex("#FFB74D")), {0, 0.7f, 0});
    // The doorway is only dark paint, 0.01 thick, laid on the front face at z = 0.55. The box
    // below fills the house, so pets can climb on it but not go in.
    Paint(k, "Door", Cylinder(0.22f, 0.01f, 20, Hex("#5D4037")), {0, 0.32f, 0.555f}, {90, 0, 0});
    Paint(k, "DoorLow", Box({0.44f, 0.3f, 0.01f}, Hex("#5D4037")), {0, 0.15f, 0.555f});
    Paint(k, "Sign", RoundedBox({0.36f, 0.12f, 0.02f}, 0.02f, 1, Hex("#FFFFFF")), {0, 0.62f, 0.56f});
    Solid(k, "KennelCol", {1.0f, 0.9f, 1.1f}, {0, 0.45f, 0});
    Paint(root, "Bowl", Lathe({{0.0f, 0.0f}, {0.16f, 0.0f}, {0.2f, 0.08f}, {0.17f, 0.08f}, {0.13f, 0.03f}, {0.0f, 0.03f}},
                              20, Hex("#4FC3F7")),
          {0.7f, 0, 0.5f});
    GameObject& bone = Empty(root, "Bone", {0.35f, 0.03f, 0.95f}, {0, 30, 0});
    Paint(bone, "Shaft", Capsule(0.025f, 0.26f, 8, 3, Hex("#FFF8E1")), {0, 0, 0}, {0, 0, 90});
    for (float x : {-0.13f, 0.13f})
        for (float z : {-0.03f, 0.03f}) Paint(bone, "Knob", Sphere(0.035f, 8, 5, Hex("#FFF8E1")), {x, 0, z});
    // The yaw follows from the place: from (0.9, -0.6) the way to the centre is (-0.9, 0.6), which
    // is about -56 degrees from +z. If the spot is moved, work the yaw out again.
    Empty(root, "VisitorSpot", {0.9f, 0, -0.6f}, {0, -55, 0});
}

void Human(GameObject& root) {
    // A big toilet of the kind that lifts its lid when someone comes near.
    auto& zone = root.AddComponent<BoxCollider>();
    zone.SetTrigger(true);
    zone.SetSize({2.6f, 1.2f, 2.6f});
    zone.SetCenter({0, 0.6f, 0});
    auto& toilet = root.AddComponent<ToiletHuman>();
    toilet.speed_lidOpen = 2.5f;
    Paint(root, "Mat", Cylinder(0.9f, 0.01f, 30, Hex("#B2EBF2")), {0, 0.02f, 0.1f});
    Paint(root, "Pedestal", Lathe({{0.0f, 0.0f}, {0.2f, 0.0f}, {0.17f, 0.15f}, {0.24f, 0.36f}, {0.0f, 0.36f}}, 24,
                                  Hex("#FAFAFA")),
          {0, 0, 0.05f}, {}, {1, 1, 1.3f});
    Paint(root, "Bowl", Cylinder(0.25f, 0.06f, 24, Hex("#FFFFFF")), {0, 0.36f, 0.08f}, {}, {1, 1, 1.25f});
    Paint(root, "Seat", Torus(0.2f, 0.04f, 24, 8, Hex("#F8BBD0")), {0, 0.41f, 0.1f}, {}, {1, 1, 1.25f});
    Paint(root, "Tank", RoundedBox({0.5f, 0.45f, 0.2f}, 0.04f, 2, Hex("#FAFAFA")), {0, 0.6f, -0.28f});
    Paint(root, "TankLid", RoundedBox({0.54f, 0.05f, 0.24f}, 0.02f, 2, Hex("#F0F0F0")), {0, 0.845f, -0.28f});
    Paint(root, "Button", Cylinder(0.03f, 0.02f, 10, Hex("#90A4AE")), {0, 0.875f, -0.28f});
    Paint(root, "Panel", RoundedBox({0.1f, 0.06f, 0.2f}, 0.01f, 1, Hex("#B0BEC5")), {0.3f, 0.42f, 0.0f});
    // The hinge is an empty object at the back edge of the seat, and the lid is drawn upwards from
    // it. Turning the hinge therefore swings the lid about its lower edge instead of spinning it
    // about its middle.
    GameObject& hinge = Empty(root, "LidHinge", {0, 0.44f, -0.16f});
    // Closed: lying forwards over the seat; open: standing up against the tank.
    Paint(hinge, "Lid", RoundedBox({0.46f, 0.55f, 0.035f}, 0.015f, 2, Hex("#F48FB1")), {0, 0.27f, 0.02f});
    // At 88 degrees about x the lid's up direction points towards +z, forwards over the seat. It
    // starts closed.
    hinge.transform().SetLocalEulerAngles({88.0f, 0, 0});
    // The component gets the hinge and not the painted lid; turning the lid itself would pull it
    // away from the tank.
    toilet.lid = &hinge.transform();
    Solid(root, "ToiletCol", {0.5f, 0.44f, 0.7f}, {0, 0.22f, 0.05f});
    Solid(root, "TankCol", {0.5f, 0.5f, 0.22f}, {0, 0.6f, -0.28f});
    Paint(root, "Roll", Cylinder(0.06f, 0.1f, 12, Hex("#FFFFFF")), {-0.42f, 0.5f, -0.1f}, {0, 0, 90});
    Paint(root, "RollStand", Cylinder(0.015f, 0.5f, 6, Hex("#90A4AE")), {-0.42f, 0.25f, -0.1f});
    // The spot is well outside the bowl's box, whose side is at x = 0.25. The yaw of -120 looks
    // back at the centre, since the way there from (1.0, 0.6) lies at about -121 degrees.
    Empty(root, "VisitorSpot", {1.0f, 0, 0.6f}, {0, -120, 0});
}

// A climbing spiral of six pillars, each 0.2 higher than the last: 0.12, 0.32 and so on up to
// 1.12.
void StepStones(GameObject& root) {
    root.AddComponent<RandomRotate>();
    for (int i = 0; i < 6; ++i) {
        // The circle is divided by seven though only six pillars are built. The free seventh place
        // leaves a wide gap between the lowest and the highest, so the climb has a clear beginning
        // and end.
        const float a = 2.0f * kPi * static_cast<float>(i) / 7.0f;
        const float h = 0.12f + 0.2f * static_cast<float>(i);
        const glm::vec3 at{std::cos(a) * 0.95f, 0, std::sin(a) * 0.95f};
        Paint(root, "Pillar", Cylinder(0.26f, h, 16, Hex(i % 2 ? "#B0BEC5" : "#CFD8DC")), at + glm::vec3(0, h * 0.5f, 0));
        Paint(root, "Moss", Cylinder(0.22f, 0.02f, 14, Hex("#9CCC65")), at + glm::vec3(0, h + 0.005f, 0));
        Solid(root, "PillarCol", {0.42f, h, 0.42f}, at + glm::vec3(0, h * 0.5f, 0));
    }
    // The prize ball floats over the last pillar, so the angle repeats the loop's for i = 5. With
    // a radius of 0.1 and its centre at 1.3 it clears the pillar's top, 1.12. If the number of
    // pillars or the spacing changes, this has to follow.
    Paint(root, "Top", Sphere(0.1f, 10, 6, Hex("#FFD54F")), {std::cos(2 * kPi * 5 / 7) * 0.95f, 1.3f,
                                                             std::sin(2 * kPi * 5 / 7) * 0.95f});
}

// Only the two posts are solid. The hoop and its rods have no collider, so a pet can jump through
// without being caught on the rim.
void JumpRingObj(GameObject& root) {
    for (float x : {-1.05f, 1.05f}) {
        Paint(root, "Post", Cylinder(0.06f, 2.2f, 10, Hex("#90A4AE")), {x, 1.1f, 0});
        Paint(root, "Cap", Sphere(0.1f, 10, 6, Hex("#FF7043")), {x, 2.24f, 0});
        Solid(root, "PostCol", {0.14f, 2.2f, 0.14f}, {x, 1.1f, 0});
    }
    Paint(root, "Bar", Cylinder(0.03f, 2.1f, 8, Hex("#B0BEC5")), {0, 2.15f, 0}, {0, 0, 90});
    // Riding along its own z, which points up.
    GameObject& ring = Empty(root, "Ring", {0, 0.9f, 0}, {-90, 0, 0});
    // The hoop is modelled lying flat, and the ring object's turn of -90 degrees stands it up, so
    // the opening faces along the room's z, between the posts.
    Paint(ring, "Hoop", Torus(0.4f, 0.05f, 32, 8, Hex("#FF7043")), {0, 0, 0});
    // Each rod is 0.6 long around x = 0.7, so it runs from 0.4 to 1.0 and joins the hoop to the
    // post.
    for (float x : {-1.0f, 1.0f}) Paint(ring, "Rod", Cylinder(0.02f, 0.6f, 6, Hex("#FFCCBC")), {x * 0.7f, 0, 0}, {0, 0, 90});
    auto& jr = ring.AddComponent<JumpRing>();
    jr.range = 0.45f;
    jr.speed = 0.35f;
    Paint(root, "Pad", Cylinder(1.2f, 0.01f, 30, Hex("#F5D5A8")), {0, 0.02f, 0});
}

// Three arches in a row, getting smaller: radius 0.55, 0.45, 0.35. They are full rings centred on
// the ground, so the lower half is buried.
void Archs(GameObject& root) {
    root.AddComponent<RandomRotate>();
    const char* colors[] = {"#4DD0E1", "#AED581", "#FFB74D"};
    for (int i = 0; i < 3; ++i) {
        const float r = 0.55f - 0.1f * static_cast<float>(i);
        const float z = -0.9f + 0.9f * static_cast<float>(i);
        Paint(root, "Arch", Torus(r, 0.07f, 28, 8, Hex(colors[i])), {0, 0, z}, {90, 0, 0});
        // Feet and top are separate boxes that leave the opening free. For the smallest arch, the
        // way through is 0.7 - 0.16 = 0.54 wide and 0.35 - 0.06 = 0.29 high, the figures to watch
        // if the radii are changed.
        for (float x : {-r, r}) Solid(root, "ArchFoot", {0.16f, r * 0.8f, 0.16f}, {x, r * 0.4f, z});
        Solid(root, "ArchTop", {r * 1.2f, 0.12f, 0.16f}, {0, r, z});
    }
}

void Pipe(GameObject& root) {
    // A tunnel to run through.
    const float inner = 0.42f, outer = 0.5f, len = 2.4f;
    // The outline ends where it began, which gives the tube an inside, an outside and both end
    // faces. It is drawn upwards from zero, and the quarter turn about z sends up towards -x, so
    // it has to start at +len / 2 to end up centred.
    Paint(root, "Tube",
          Lathe({{inner, 0.0f}, {outer, 0.0f}, {outer, len}, {inner, len}, {inner, 0.0f}}, 32, Hex("#FF8A65")),
          {len * 0.5f, inner, 0}, {0, 0, 90});
    for (float x : {-len * 0.5f, len * 0.5f})
        Paint(root, "Rim", Torus(outer, 0.05f, 32, 6, Hex("#FFCCBC")), {x, inner, 0}, {0, 0, 90});
    Paint(root, "Floor", Box({len, 0.02f, 0.6f}, Hex("#FFAB91")), {0, 0.01f, 0});
    // Solid walls and a roof leave a passage about 0.82 wide and 0.85 high. The top is flat and
    // 1.0 wide, so pets can also walk along the pipe. The painted floor has no box; those inside
    // walk on the ground.
    Solid(root, "PipeTop", {len, 0.1f, 1.0f}, {0, inner + outer - 0.02f, 0});
    for (float z : {-0.46f, 0.46f}) Solid(root, "PipeSide", {len, 0.8f, 0.1f}, {0, 0.4f, z});
}

// Links the parts of the dice game: the component on the root gets the sound component, the step's
// renderer, a second material, the die's transform and the label. They are made in this one
// function, so no lookup by name is needed for these links.
void DiceStepObj(GameObject& root) {
    auto& dice = root.AddComponent<DiceStep>();
    root.AddComponent<AudioSource>();
    auto& se = root.AddComponent<DiceStepSE>();
    Author(se);
    dice.diceStepSE = &se;
    auto& step = Own(root, "Step", Cylinder(0.8f, 0.1f, 36, kWhite), ColorOf("#80CBC4"), {0, 0.05f, 0.3f});
    dice.mr_step = &step;
    // A second material kept ready beside the step's own one. It is unlit, so its yellow does not
    // depend on the light in the room.
    dice.mat_rolling = std::make_shared<Material>(ColorOf("#FFEE58"));
    dice.mat_rolling->lit = false;
    Paint(root, "StepRim", Torus(0.8f, 0.04f, 36, 6, Hex("#FFFFFF")), {0, 0.1f, 0.3f}, {}, {1, 0.5f, 1});
    Solid(root, "StepCol", {1.3f, 0.1f, 1.3f}, {0, 0.05f, 0.3f});
    // Named so that the pet who steps on it rolls the dice for the whole room.
    Zone(root, "DiceStepCol", {1.1f, 0.35f, 1.1f}, {0, 0.27f, 0.3f});
    Paint(root, "Pedestal", RoundedBox({0.7f, 0.4f, 0.7f}, 0.05f, 2, Hex("#B39DDB")), {0, 0.2f, -0.95f});
    Solid(root, "PedestalCol", {0.7f, 0.4f, 0.7f}, {0, 0.2f, -0.95f});
    // Cube and pips hang under this one object, so turning it turns the whole die. Its centre is
    // at 0.75 and half its size is 0.28, so it floats 0.07 above the pedestal.
    GameObject& die = Empty(root, "Dice", {0, 0.75f, -0.95f});
    Paint(die, "Cube", RoundedBox({0.56f, 0.56f, 0.56f}, 0.09f, 3, Hex("#FFFFFF")), {0, 0, 0});
    // Pips: one on top, two, three, ... a face each.
    const auto pip = [&](const glm::vec3& at, const glm::vec3& euler, const char* c) {
        Paint(die, "Pip", Cylinder(0.05f, 0.02f, 12, Hex(c)), at, euler, glm::vec3(1), false);
    };
    // The face lies at 0.28 and a pip is 0.02 thick, so a centre at 0.281 leaves about 0.011
    // standing out. `o` is the distance of the outer pips from the middle of the face.
    const float f = 0.281f, o = 0.14f;
    // The numbers lie as follows: 1 on +y with 2 on -y, 3 on +z with 4 on -z, 5 on +x with 6 on
    // -x. The turn given to each pip lays its flat side on that face.
    pip({0, f, 0}, {}, "#E53935");
    pip({-o, -f, -o}, {}, "#37474F"), pip({o, -f, o}, {}, "#37474F");
    for (int i = -1; i <= 1; ++i) pip({i * o, i * o, f}, {90, 0, 0}, "#37474F");
    for (float a : {-o, o})
        for (float b : {-o, o}) pip({a, b, -f}, {90, 0, 0}, "#37474F");
    for (float a : {-o, o})
        for (float b : {-o, o}) pip({f, a, b}, {0, 0, 90}, "#37474F");
    // The middle pip that makes a five out of the four corners just placed on +x.
    pip({f, 0, 0}, {0, 0, 90}, "#37474F");
    for (int i = -1; i <= 1; ++i)
        for (float b : {-o, o}) pip({-f, i * o, b}, {0, 0, 90}, "#37474F");
    dice.dice = &die.transform();
    // The number, over the die.
    GameObject& plate = Empty(root, "DiceResult", {0, 0, 0});
    auto& anchor = plate.AddComponent<WorldAnchor>();
    // The plate hangs 0.62 above the die's centre. A corner of the cube reaches at most about 0.49
    // from the centre, so the anchor point stays clear of the die however it is turned.
    anchor.target = &die;
    anchor.worldOffset = {0, 0.62f, 0};
    auto& back = plate.AddComponent<Panel>();
    back.rect.size = {120, 76};
    back.rect.pivot = {0.5f, 1.0f};
    back.cornerRadius = 20;
    back.shadow = false;
    back.color = Color{0.31f, 0.2f, 0.18f, 0.72f};
    back.blocksPointer = false;
    auto& txt = Empty(plate, "resultTxt", {0, 0, 0}).AddComponent<Label>();
    txt.rect = RectLayout::Fill();
    txt.text = "?";
    txt.fontSize = 48;
    txt.bold = true;
    txt.color = Color{1, 0.97f, 0.9f, 1};
    txt.richText = false;
    dice.resultTxt = &txt;
}

// The layers sink into one another so that no gap shows: the lower cake spans 0.25 to 0.79, the
// upper 0.71 to 1.13, and the orange starts at 1.08.
void Kagami(GameObject& root) {
    // A giant pair of New Year rice cakes on their stand, with the bitter orange on top.
    Paint(root, "Stand", RoundedBox({1.7f, 0.3f, 1.7f}, 0.04f, 2, Hex("#D7A86E")), {0, 0.15f, 0});
    // Turned by 45 degrees, the sheet's corners reach about 1.06 from the centre, past the stand's
    // edge at 0.85, and hang out over it. The red sheet's top is 0.003 higher so that it shows.
    Paint(root, "Paper", Box({1.5f, 0.012f, 1.5f}, Hex("#FFFFFF")), {0, 0.306f, 0}, {0, 45, 0});
    Paint(root, "PaperRed", Box({0.6f, 0.014f, 0.6f}, Hex("#E53935")), {0, 0.308f, 0}, {0, 45, 0});
    Paint(root, "MochiLow", Sphere(0.75f, 28, 16, Hex("#FFFDF5")), {0, 0.52f, 0}, {}, {1, 0.36f, 1});
    Paint(root, "MochiHigh", Sphere(0.55f, 26, 14, Hex("#FFFDF5")), {0, 0.92f, 0}, {}, {1, 0.38f, 1});
    Paint(root, "Daidai", Sphere(0.24f, 18, 12, Hex("#FB8C00")), {0, 1.32f, 0});
    Paint(root, "Leaf", Sphere(0.12f, 10, 6, Hex("#43A047")), {0.1f, 1.55f, 0.05f}, {0, 0, 30}, {1.2f, 0.2f, 0.6f});
    // The boxes make four steps to climb, with tops at 0.3, 0.75, 1.1 and 1.5. Each is smaller
    // than the one below, which leaves a ledge to stand on.
    Solid(root, "StandCol", {1.7f, 0.3f, 1.7f}, {0, 0.15f, 0});
    Solid(root, "LowCol", {1.2f, 0.5f, 1.2f}, {0, 0.5f, 0});
    Solid(root, "HighCol", {0.85f, 0.4f, 0.85f}, {0, 0.9f, 0});
    Solid(root, "DaidaiCol", {0.4f, 0.4f, 0.4f}, {0, 1.3f, 0});
}

// One pot of paint. The zone carries both the tag and the component with the paint's type, and
// nothing here is solid, so a pet simply walks through the tray. `yellowSet` adds one more
// component, on the tray rather than on the zone.
void PaintTray(GameObject& root, Penki::Type type, const char* color, const glm::vec3& at, bool yellowSet = false) {
    GameObject& tray = Empty(root, "Penki", at);
    Paint(tray, "Tray", Cylinder(0.36f, 0.05f, 24, Hex("#ECEFF1")), {0, 0.025f, 0});
    Paint(tray, "Paint", Cylinder(0.31f, 0.054f, 24, Hex(color)), {0, 0.027f, 0});
    Paint(tray, "Can", Cylinder(0.11f, 0.2f, 14, Hex("#B0BEC5")), {0.38f, 0.1f, -0.2f});
    Paint(tray, "CanPaint", Cylinder(0.1f, 0.21f, 14, Hex(color)), {0.38f, 0.105f, -0.2f}, {}, {1, 0.3f, 1});
    Paint(tray, "Drip", Sphere(0.05f, 8, 5, Hex(color)), {0.3f, 0.02f, -0.12f}, {}, {1, 0.3f, 1});
    auto& zone = Zone(tray, "PenkiCol", {0.55f, 0.35f, 0.55f}, {0, 0.2f, 0}, Penki::kTag);
    zone.gameObject().AddComponent<Penki>().type = type;
    if (yellowSet) tray.AddComponent<PenkiYellowSet>();
}

// Washing is handled as one more kind of paint: the same tag, zone name and component as a paint
// pot, with the type Wash. Code that reacts to the tag therefore has to look at the type before it
// treats the visit as painting.
void WaterTray(GameObject& root, const glm::vec3& at) {
    GameObject& tray = Empty(root, "Water", at);
    Paint(tray, "Basin", Cylinder(0.42f, 0.06f, 24, Hex("#CFD8DC")), {0, 0.03f, 0});
    auto& water = Own(tray, "WaterTop", Cylinder(0.37f, 0.062f, 24, kWhite), Color{0.4f, 0.75f, 1.0f, 0.8f},
                      {0, 0.031f, 0}, {}, BlendMode::Transparent);
    water.material->gloss = 0.9f;
    Paint(tray, "Tap", Cylinder(0.03f, 0.5f, 8, Hex("#90A4AE")), {0, 0.25f, -0.45f});
    Paint(tray, "Spout", Cylinder(0.025f, 0.18f, 8, Hex("#90A4AE")), {0, 0.5f, -0.37f}, {90, 0, 0});
    Paint(tray, "Knob", Cylinder(0.05f, 0.02f, 10, Hex("#42A5F5")), {0, 0.56f, -0.45f});
    auto& zone = Zone(tray, "PenkiCol", {0.6f, 0.35f, 0.6f}, {0, 0.2f, 0}, Penki::kTag);
    zone.gameObject().AddComponent<Penki>().type = Penki::Type::Wash;
}

void PenkiA(GameObject& root) {
    PaintTray(root, Penki::Type::Red, "#E53935", {-0.65f, 0, -0.55f});
    PaintTray(root, Penki::Type::Blue, "#1E88E5", {0.65f, 0, -0.55f});
    PaintTray(root, Penki::Type::Green, "#43A047", {-0.65f, 0, 0.55f});
    PaintTray(root, Penki::Type::Purple, "#8E24AA", {0.65f, 0, 0.55f});
    WaterTray(root, {0, 0, 0.05f});
}

void PenkiB(GameObject& root) {
    const struct {
        Penki::Type type;
        const char* color;
    } pots[] = {{Penki::Type::Orange, "#FB8C00"}, {Penki::Type::SkyBlue, "#4FC3F7"},
                {Penki::Type::YellowGreen, "#9CCC65"}, {Penki::Type::Pink, "#F06292"}, {Penki::Type::Yellow, "#FDD835"}};
    for (int i = 0; i < 5; ++i) {
        // Sine gives x and cosine gives z, so the first pot lies straight towards +z and the
        // others follow at 72 degrees. At 0.95 from the centre, their zones stay clear of the
        // water in the middle.
        const float a = 2.0f * kPi * static_cast<float>(i) / 5.0f;
        PaintTray(root, pots[i].type, pots[i].color, {std::sin(a) * 0.95f, 0, std::cos(a) * 0.95f},
                  pots[i].type == Penki::Type::Yellow);
    }
    WaterTray(root, {0, 0, 0});
}

void BigArch(GameObject& root) {
    const char* colors[] = {"#EF5350", "#FFA726", "#FFEE58", "#66BB6A", "#42A5F5", "#7E57C2"};
    // The rings shrink by 0.07 while each band is 0.08 thick, so they overlap slightly and show no
    // gaps. The scale applies before the turn, so 1.6 along z becomes height: the outer ring is
    // 1.25 to the side but 2.0 high.
    for (int i = 0; i < 6; ++i)
        Paint(root, "Band", Torus(1.25f - 0.07f * static_cast<float>(i), 0.04f, 40, 6, Hex(colors[i])), {0, 0, 0},
              {90, 0, 0}, {1, 1, 1.6f});
    // The feet sit halfway between the outer and inner rings, near (1.25 + 0.9) / 2. They are the
    // only solid parts, so pets pass freely under and through the bands.
    for (float x : {-1.08f, 1.08f}) {
        for (int p = 0; p < 3; ++p)
            Paint(root, "Cloud", Sphere(0.2f + 0.04f * static_cast<float>(p), 12, 8, Hex("#FFFFFF")),
                  {x + 0.14f * static_cast<float>(p - 1), 0.12f + 0.05f * static_cast<float>(p % 2), 0.05f * static_cast<float>(p)});
        Solid(root, "ArchFoot", {0.5f, 0.4f, 0.4f}, {x, 0.2f, 0});
    }
}

void ThinPole(GameObject& root) {
    Paint(root, "Pole", Cylinder(0.05f, 3.6f, 10, Hex("#ECEFF1")), {0, 1.8f, 0});
    Paint(root, "Ball", Sphere(0.1f, 10, 6, Hex("#FFD54F")), {0, 3.65f, 0});
    Paint(root, "Flag", Box({0.6f, 0.36f, 0.02f}, Hex("#26A69A")), {0.33f, 3.35f, 0});
    Paint(root, "FlagPaw", Cylinder(0.08f, 0.022f, 12, Hex("#FFF8EC")), {0.33f, 3.35f, 0.0f}, {90, 0, 0});
    Solid(root, "PoleCol", {0.12f, 3.6f, 0.12f}, {0, 1.8f, 0});
    for (int i = 0; i < 4; ++i) {
        // Perches wind round the pole by 1.6 radians, about a quarter turn, and climb 0.45 each
        // time. The turn keeps the next perch from being right overhead and blocking the jump.
        const float a = 1.6f * static_cast<float>(i);
        const float h = 0.45f + 0.45f * static_cast<float>(i);
        const glm::vec3 at{std::cos(a) * 0.35f, h, std::sin(a) * 0.35f};
        Paint(root, "Perch", Cylinder(0.26f, 0.05f, 18, Hex(i % 2 ? "#FFAB91" : "#80CBC4")), at);
        Solid(root, "PerchCol", {0.4f, 0.05f, 0.4f}, at);
    }
}

void Trampoline(GameObject& root) {
    Paint(root, "Frame", Torus(1.1f, 0.09f, 40, 8, Hex("#42A5F5")), {0, 0.36f, 0});
    Paint(root, "Mat", Cylinder(1.05f, 0.03f, 40, Hex("#37474F")), {0, 0.34f, 0});
    Paint(root, "Star", models::Extrusion(models::StarOutline(5, 0.42f, 0.18f), 0.01f, Hex("#FFD54F")),
          {0, 0.36f, 0}, {90, 0, 0}, glm::vec3(1), false);
    for (int i = 0; i < 6; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 6.0f;
        Paint(root, "Leg", Cylinder(0.04f, 0.34f, 8, Hex("#90A4AE")), {std::cos(a) * 1.05f, 0.17f, std::sin(a) * 1.05f});
    }
    // The solid mat ends at 0.35 and the zone begins there, reaching up to 0.65, so it is met on
    // landing and not from below. No component is added here; the tag is what marks the zone.
    Solid(root, "MatCol", {2.0f, 0.1f, 2.0f}, {0, 0.3f, 0});
    Zone(root, "TrampolineCol", {1.9f, 0.3f, 1.9f}, {0, 0.5f, 0}, "Trampoline");
    // A little step for the smallest pets.
    Paint(root, "Step", RoundedBox({0.5f, 0.16f, 0.36f}, 0.04f, 2, Hex("#FFCA28")), {0, 0.08f, 1.35f});
    Solid(root, "StepCol", {0.5f, 0.16f, 0.36f}, {0, 0.08f, 1.35f});
}

// Wraps a build function in a shared, unchangeable prefab and files it under the path. The
// function is moved in, not called here, so registering a toy costs little.
void Register(const std::string& path, const std::string& name, std::function<void(GameObject&)> build) {
    Resources::Register<Prefab>(path, std::make_shared<const Prefab>(Prefab{name, std::move(build)}));
}

}  // namespace

void RegisterCircleTemplates() {
    // The name serves both as the end of the path and as the prefab's name, so renaming an entry
    // changes where it is found. JumpRingObj and DiceStepObj have longer names than their entries
    // because JumpRing and DiceStep are already component types.
    const std::pair<const char*, std::function<void(GameObject&)>> all[] = {
        {"ColorBlock", ColorBlock}, {"SphereOpaque", SphereOpaque}, {"SphereTransparent", SphereTransparent},
        {"FriedEgg", FriedEgg},     {"BigBall", BigBall},           {"Table", Table},
        {"Stump", Stump},           {"SoundBlock", SoundBlock},     {"Dog", Dog},
        {"Human", Human},           {"StepStones", StepStones},     {"JumpRing", JumpRingObj},
        {"Archs", Archs},           {"Pipe", Pipe},                 {"DiceStep", DiceStepObj},
        {"Kagami", Kagami},         {"PenkiA", PenkiA},             {"PenkiB", PenkiB},
        {"BigArch", BigArch},       {"ThinPole", ThinPole}};
    for (const auto& [name, build] : all)
        Register(std::string(StageGenerator_Online::PATH_CIRCLE) + name, name, build);
    // The trampoline is not a slot toy, so it is filed outside the circle path and kept out of the
    // list above.
    Register("Online/Trampoline", "Trampoline", Trampoline);
}

}  // namespace purr::online_stage
