// The furniture and toys of the catalogue as low-poly models, each a template under the model
// path of its record ("PlaceItems/CatBed"). Fronts face -z, towards the player on a fresh slot.
//
// What the pets' logic reads is carried by the template's root: the tag of its kind (furniture
// that only strolls visit is tagged "PlaceItem"), a StrollItem with its area where pets stroll to
// it, the surface a pet scratches as PlaceItem.content, a collider where it stands in the way.
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "content/items/Items.h"
#include "content/stage/Stage.h"
#include "content/stage/StageKit.h"
#include "pet/BallController.h"
#include "pet/DroneBody.h"
#include "pet/DroneCtrl.h"
#include "pet/Roomba.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/resources/Resources.h"
#include "play/PlaceItem.h"
#include "play/PlaceItemFixed.h"
#include "play/StrollItem.h"

namespace purr::stage {

using namespace platform;
using models::Box;
using models::Cone;
using models::Cylinder;
using models::Hex;
using models::Lathe;
using models::ModelBuilder;
using models::RoundedBox;
using models::Sphere;
using models::Torus;

namespace {

// Everything a template adds beyond its model.
struct ItemShape {
    // Left empty by ShapeOf for a name it does not know. Every caller tests this before building,
    // so an empty function is how a missing model is reported.
    std::function<Model()> model;
    glm::vec3 colliderSize{0.0f};  // zero: no collider
    glm::vec3 colliderCentre{0.0f};
    bool trigger = false;
    // Relative to the item's root. BuildItem reads this and the size only when the record is a
    // stroll item, whichever helper made the shape, so a stroll record on a Solid shape would get
    // the default 0.2 by 0.2 area around its root.
    glm::vec3 strollCentre{0.0f};  // the area pets stroll to, for stroll items
    glm::vec2 strollSize{0.2f, 0.2f};
    // Must match a bone name in the model exactly. If it isn't found, BuildItem falls back on the
    // root without a message.
    std::string content;  // bone of the model that pets act on
};

const glm::vec4 kWood = Hex("#C98B5A"), kDarkWood = Hex("#9C6B43"), kCream = Hex("#FFF8EC");
const glm::vec4 kRope = Hex("#E8C99B"), kPlush = Hex("#B39DDB");

Model LitterBox(bool hooded) {
    ModelBuilder b(hooded ? "LitterBox_Hooded" : "LitterBox");
    const glm::vec4 shell = hooded ? Hex("#80CBC4") : Hex("#90CAF9");
    b.Part("tray", "", RoundedBox({0.46f, 0.12f, 0.36f}, 0.03f, 2, shell), shell, {0, 0.06f, 0});
    // The sand spans y 0.119 to 0.127, so its surface lies 7 mm above the tray's top at 0.12 and
    // stays visible. Raising the tray means raising the sand with it.
    b.Part("sand", "", Box({0.4f, 0.008f, 0.3f}, Hex("#F3E0B5")), Hex("#F3E0B5"), {0, 0.123f, 0});
    if (hooded) {
        b.Part("hood", "", RoundedBox({0.46f, 0.24f, 0.36f}, 0.1f, 3, shell), shell, {0, 0.2f, 0.01f});
        // Turned 90 degrees about x so the disc's flat face looks along z. The hood's front is at
        // z = 0.01 - 0.18 = -0.17 and the disc reaches -0.185, so it stands out of the shell.
        b.Part("door", "", Cylinder(0.09f, 0.02f, 16, Hex("#4DB6AC")), Hex("#4DB6AC"), {0, 0.2f, -0.175f},
               {90, 0, 0});
        // The ring is stood upright with its centre at 0.33, just above the hood's top at 0.32.
        // The lower half sinks into the shell and the upper half is left as a carrying arch.
        b.Part("handle", "", Torus(0.06f, 0.012f, 16, 6), Hex("#FFFFFF"), {0, 0.33f, 0}, {90, 0, 0});
    } else {
        b.Part("scoop", "", RoundedBox({0.06f, 0.01f, 0.12f}, 0.004f, 1, Hex("#FF8A65")), Hex("#FF8A65"),
               {0.12f, 0.125f, 0.05f}, {0, 20, 0});
    }
    return b.Build();
}

Model CatBed() {
    ModelBuilder b("CatBed");
    b.Part("base", "", RoundedBox({0.5f, 0.06f, 0.42f}, 0.03f, 2, Hex("#F48FB1")), Hex("#F48FB1"),
           {0, 0.03f, 0});
    // The uneven scale stretches the round ring into an oval, because the base below is wider
    // (0.5) than it is deep (0.42).
    b.Part("rim", "", Torus(0.2f, 0.06f, 28, 10), Hex("#F8BBD0"), {0, 0.08f, 0}, {}, {1.15f, 1, 0.95f});
    b.Part("cushion", "", RoundedBox({0.36f, 0.05f, 0.28f}, 0.024f, 2, kCream), kCream, {0, 0.075f, 0});
    return b.Build();
}

// Height is the length of the rope alone. The rope starts on the 0.05 base and the top board rests
// on its end: for 0.55 the rope runs from 0.05 to 0.60 and the board from 0.60 to 0.64.
Model ScratchPole(float height, const glm::vec4& top) {
    // The name follows from the height: 0.55 gives the plain pole, 0.95 the tall one.
    ModelBuilder b(height > 0.7f ? "ScratchPole_Tall" : "ScratchPole");
    b.Part("base", "", RoundedBox({0.4f, 0.05f, 0.4f}, 0.02f, 2, kPlush), kPlush, {0, 0.025f, 0});
    // ShapeOf names this bone as the content, and BuildItem hangs the scratch surface on it.
    // Rename it here and the lookup there fails, leaving the root as the content.
    b.Bone("pole", "", {0, 0.05f, 0});
    b.Part("rope", "pole", Cylinder(0.055f, height, 14, kRope), kRope, {0, height * 0.5f, 0});
    // The cast rounds down, so no band lands above the rope: 0.55 / 0.08 = 6.875 gives six bands,
    // the last at 0.44, and 0.95 gives eleven, the last at 0.84. Both heights are measured from
    // the pole bone.
    for (int i = 0; i < static_cast<int>(height / 0.08f); ++i)
        b.Part("band", "pole", Torus(0.056f, 0.006f, 14, 4, Hex("#D7B27D")), Hex("#D7B27D"),
               {0, 0.04f + 0.08f * static_cast<float>(i), 0});
    b.Part("top", "", RoundedBox({0.3f, 0.04f, 0.3f}, 0.02f, 2, top), top, {0, height + 0.07f, 0});
    // Ball and string hang from the top board and are placed from the height, so they follow it.
    // The string spans height - 0.06 to height + 0.06: its lower end is inside the ball and its
    // upper end 1 cm inside the board.
    b.Part("toy", "", Sphere(0.035f, 10, 6, Hex("#FFD54F")), Hex("#FFD54F"), {0.12f, height - 0.08f, -0.12f});
    b.Part("string", "", Cylinder(0.003f, 0.12f, 4, Hex("#5D4037")), Hex("#5D4037"), {0.12f, height, -0.12f});
    return b.Build();
}

Model CatTower() {
    ModelBuilder b("CatTower");
    b.Part("base", "", RoundedBox({0.6f, 0.06f, 0.5f}, 0.02f, 2, kPlush), kPlush, {0, 0.03f, 0});
    // Same bone name as on the scratch poles, so the tower's main post can be found as content in
    // the same way. The thinner second post is only decoration and hangs from no bone.
    b.Bone("pole", "", {-0.14f, 0.06f, 0});
    b.Part("rope", "pole", Cylinder(0.06f, 0.9f, 14, kRope), kRope, {0, 0.45f, 0});
    // Runs from the base's top at 0.06 to the shelf's underside at 0.52, so moving the shelf means
    // changing this length too.
    b.Part("rope2", "", Cylinder(0.05f, 0.46f, 14, kRope), kRope, {0.16f, 0.29f, 0.06f});
    b.Part("shelf", "", RoundedBox({0.44f, 0.04f, 0.36f}, 0.02f, 2, kPlush), kPlush, {0.08f, 0.54f, 0.02f});
    b.Part("house", "", RoundedBox({0.32f, 0.26f, 0.3f}, 0.05f, 2, Hex("#9575CD")), Hex("#9575CD"),
           {-0.1f, 0.2f, 0.0f});
    // The house's front is at z = -0.15. The disc reaches -0.156, enough to show in front of the
    // wall without the two surfaces coinciding.
    b.Part("hole", "", Cylinder(0.08f, 0.01f, 16, Hex("#4A3570")), Hex("#4A3570"), {-0.1f, 0.19f, -0.151f},
           {90, 0, 0});
    b.Part("bedTop", "", Torus(0.13f, 0.04f, 20, 8), kPlush, {-0.14f, 1.0f, 0});
    b.Part("bedCushion", "", Cylinder(0.12f, 0.03f, 20, kCream), kCream, {-0.14f, 0.98f, 0});
    return b.Build();
}

Model CardboardBoxStack() {
    Model m = models::CardboardBox({0.42f, 0.28f, 0.34f});
    m.name = "CardboardBox_Stack";
    // Each part is turned 12 degrees about its own centre, not about a shared axis. A part that is
    // off the lid's centre therefore needs a position that already allows for the turn.
    const auto part = [&m](std::string name, const glm::vec3& size, const char* color, const glm::vec3& at) {
        m.AddPart(std::move(name), -1, models::Share(Box(size, Hex(color))), models::PaintedMaterial(), at,
                  platform::EulerDegrees({0, 12, 0}));
    };
    // A smaller closed box left on top.
    part("lid", {0.34f, 0.2f, 0.28f}, "#D4AE74", {0.02f, 0.42f, 0.06f});
    // Shares the lid's x and z, so both turn about the same vertical line and the tape stays in
    // line with the box.
    part("tape", {0.34f, 0.005f, 0.05f}, "#E0C9A0", {0.02f, 0.522f, 0.06f});
    // Placed by hand for the turned front: it is offset from the lid's centre by -0.02 in x and
    // -0.143 in z, about 0.144 along the turned face's normal. That is just outside the lid's half
    // depth of 0.14.
    part("label", {0.1f, 0.06f, 0.004f}, "#FFFFFF", {0.0f, 0.42f, -0.083f});
    return m;
}

Model Rug(bool round) {
    ModelBuilder b(round ? "Rug_Round" : "Rug_Square");
    if (round) {
        // The three discs all rest on the floor but grow thicker towards the middle, with tops at
        // 0.012, 0.014 and 0.016. Each smaller disc so shows 2 mm above the one around it; equal
        // heights would put their surfaces in the same plane.
        b.Part("rug", "", Cylinder(0.55f, 0.012f, 36, Hex("#FFAB91")), Hex("#FFAB91"), {0, 0.006f, 0});
        b.Part("ring", "", Cylinder(0.4f, 0.014f, 36, Hex("#FFF3E0")), Hex("#FFF3E0"), {0, 0.007f, 0});
        b.Part("middle", "", Cylinder(0.22f, 0.016f, 36, Hex("#FF8A65")), Hex("#FF8A65"), {0, 0.008f, 0});
    } else {
        b.Part("rug", "", RoundedBox({1.1f, 0.012f, 0.8f}, 0.005f, 1, Hex("#80CBC4")), Hex("#80CBC4"),
               {0, 0.006f, 0});
        // Stripes are centred at -0.36, -0.12, 0.12 and 0.36, symmetrical about the middle, and
        // are 2 mm thicker than the rug so that they show on top.
        for (int i = 0; i < 4; ++i)
            b.Part("stripe", "", Box({0.08f, 0.014f, 0.8f}, Hex("#E0F2F1")), Hex("#E0F2F1"),
                   {-0.36f + 0.24f * static_cast<float>(i), 0.007f, 0});
    }
    return b.Build();
}

Model Cushion() {
    ModelBuilder b("Cushion");
    b.Part("cushion", "", RoundedBox({0.46f, 0.1f, 0.46f}, 0.05f, 3, Hex("#FFCC80")), Hex("#FFCC80"),
           {0, 0.05f, 0});
    b.Part("button", "", Sphere(0.02f, 8, 5, Hex("#FF8A65")), Hex("#FF8A65"), {0, 0.1f, 0});
    for (float x : {-0.2f, 0.2f})
        for (float z : {-0.2f, 0.2f})
            b.Part("tassel", "", Sphere(0.02f, 6, 4, Hex("#FF8A65")), Hex("#FF8A65"), {x, 0.05f, z});
    return b.Build();
}

Model DogHouse() {
    ModelBuilder b("DogHouse");
    const glm::vec4 walls = Hex("#EF9A9A"), roof = Hex("#5C6BC0"), trim = kCream;
    b.Part("floor", "", Box({0.74f, 0.03f, 0.66f}, kDarkWood), kDarkWood, {0, 0.015f, 0});
    b.Part("back", "", Box({0.74f, 0.46f, 0.04f}, walls), walls, {0, 0.23f, 0.31f});
    b.Part("left", "", Box({0.04f, 0.46f, 0.66f}, walls), walls, {-0.35f, 0.23f, 0});
    b.Part("right", "", Box({0.04f, 0.46f, 0.66f}, walls), walls, {0.35f, 0.23f, 0});
    // The two front pieces end at x = -0.21 and 0.21 and the lintel starts at 0.38, which leaves a
    // doorway 0.42 wide. The house gets no collider from ShapeOf, so these walls are only seen.
    b.Part("frontL", "", Box({0.16f, 0.46f, 0.04f}, walls), walls, {-0.29f, 0.23f, -0.31f});
    b.Part("frontR", "", Box({0.16f, 0.46f, 0.04f}, walls), walls, {0.29f, 0.23f, -0.31f});
    b.Part("lintel", "", Box({0.74f, 0.08f, 0.04f}, walls), walls, {0, 0.42f, -0.31f});
    b.Part("gable", "", models::Extrusion({{-0.37f, 0}, {0.37f, 0}, {0, 0.26f}}, 0.66f, walls), walls,
           {0, 0.46f, 0});
    // The 35 degree tilt follows the gable, whose slope is 0.26 over 0.37. Half a slab reaches
    // 0.25 * cos 35 = 0.205 inwards from x = -0.2, so the two slabs meet at the ridge. Changing
    // the gable means changing the tilt and both positions.
    b.Part("roofL", "", RoundedBox({0.5f, 0.04f, 0.78f}, 0.015f, 1, roof), roof, {-0.2f, 0.6f, 0},
           {0, 0, 35});
    b.Part("roofR", "", RoundedBox({0.5f, 0.04f, 0.78f}, 0.015f, 1, roof), roof, {0.2f, 0.6f, 0},
           {0, 0, -35});
    b.Part("doorTrim", "", Box({0.44f, 0.03f, 0.05f}, trim), trim, {0, 0.38f, -0.33f});
    b.Part("sign", "", RoundedBox({0.2f, 0.07f, 0.02f}, 0.01f, 1, Hex("#FFD54F")), Hex("#FFD54F"),
           {0, 0.53f, -0.34f});
    b.Part("bone", "", models::Capsule(0.012f, 0.08f, 6, 2, trim), trim, {0, 0.53f, -0.352f}, {0, 0, 90});
    return b.Build();
}

Model SandPit() {
    ModelBuilder b("SandPit");
    b.Part("sand", "", Box({0.84f, 0.06f, 0.84f}, Hex("#F6E2B3")), Hex("#F6E2B3"), {0, 0.03f, 0});
    for (int i = 0; i < 4; ++i) {
        const float a = 90.0f * static_cast<float>(i);
        // The same angle places a board and turns it, so its long side always runs along the edge:
        // at 0 degrees it lies at z = 0.44 along x, at 90 degrees at x = 0.44 along z.
        const glm::vec3 at = glm::vec3(std::sin(glm::radians(a)), 0, std::cos(glm::radians(a))) * 0.44f;
        b.Part("board", "", Box({0.96f, 0.1f, 0.06f}, kWood), kWood, at + glm::vec3(0, 0.05f, 0), {0, a, 0});
    }
    b.Part("bucket", "",
           Lathe({{0, 0}, {0.05f, 0}, {0.065f, 0.1f}, {0.058f, 0.1f}, {0, 0.01f}}, 12, Hex("#FF7043")),
           Hex("#FF7043"), {0.22f, 0.06f, 0.18f});
    b.Part("spade", "", RoundedBox({0.05f, 0.01f, 0.16f}, 0.004f, 1, Hex("#29B6F6")), Hex("#29B6F6"),
           {-0.2f, 0.07f, -0.1f}, {0, 30, 0});
    return b.Build();
}

Model Bench() {
    ModelBuilder b("Bench");
    // Slats 0.11 deep at a pitch of 0.13 leave 2 cm gaps; both numbers have to change together.
    for (int i = 0; i < 3; ++i)
        b.Part("slat", "", RoundedBox({1.1f, 0.035f, 0.11f}, 0.012f, 1, kWood), kWood,
               {0, 0.4f, -0.13f + 0.13f * static_cast<float>(i)});
    for (int i = 0; i < 2; ++i)
        b.Part("backSlat", "", RoundedBox({1.1f, 0.1f, 0.03f}, 0.012f, 1, kWood), kWood,
               {0, 0.55f + 0.14f * static_cast<float>(i), 0.2f}, {-10, 0, 0});
    for (float x : {-0.46f, 0.46f}) {
        b.Part("leg", "", Box({0.05f, 0.4f, 0.05f}, Hex("#455A64")), Hex("#455A64"), {x, 0.2f, -0.14f});
        // The rear legs are longer than the front ones (0.76 against 0.4) because they also carry
        // the back slats, the upper of which is centred at 0.69.
        b.Part("leg", "", Box({0.05f, 0.76f, 0.05f}, Hex("#455A64")), Hex("#455A64"), {x, 0.38f, 0.18f});
        b.Part("arm", "", RoundedBox({0.05f, 0.04f, 0.38f}, 0.015f, 1, Hex("#455A64")), Hex("#455A64"),
               {x, 0.55f, 0.0f});
    }
    return b.Build();
}

Model Sofa() {
    ModelBuilder b("Sofa");
    const glm::vec4 cloth = Hex("#7986CB"), light = Hex("#9FA8DA");
    // The underside is at 0.19 - 0.13 = 0.06, exactly the height of the feet added last.
    b.Part("base", "", RoundedBox({1.4f, 0.26f, 0.64f}, 0.06f, 2, cloth), cloth, {0, 0.19f, 0});
    b.Part("back", "", RoundedBox({1.4f, 0.44f, 0.18f}, 0.08f, 2, cloth), cloth, {0, 0.48f, 0.24f});
    for (float x : {-0.66f, 0.66f})
        b.Part("arm", "", RoundedBox({0.16f, 0.4f, 0.64f}, 0.07f, 2, cloth), cloth, {x, 0.36f, 0});
    // Each seat is 0.56 wide, so the pair leaves a 2 cm gap in the middle and ends at 0.57, just
    // inside the arms' inner faces at 0.58. The sign of x also mirrors the turn of the pillows.
    for (float x : {-0.29f, 0.29f}) {
        b.Part("seat", "", RoundedBox({0.56f, 0.1f, 0.46f}, 0.045f, 2, light), light, {x, 0.37f, -0.05f});
        b.Part("pillow", "", RoundedBox({0.3f, 0.26f, 0.08f}, 0.06f, 2, Hex("#FFCC80")), Hex("#FFCC80"),
               {x * 1.2f, 0.55f, 0.12f}, {-12, x > 0 ? -8.0f : 8.0f, 0});
    }
    for (float x : {-0.6f, 0.6f})
        for (float z : {-0.24f, 0.24f})
            b.Part("foot", "", Cylinder(0.03f, 0.06f, 8, kDarkWood), kDarkWood, {x, 0.03f, z});
    return b.Build();
}

Model Fountain() {
    ModelBuilder b("Fountain");
    const glm::vec4 stone = Hex("#CFD8DC"), water = Hex("#4FC3F7");
    b.Part("basin", "",
           Lathe({{0, 0}, {0.5f, 0}, {0.52f, 0.2f}, {0.44f, 0.2f}, {0.42f, 0.06f}, {0, 0.06f}}, 28, stone),
           stone);
    // At this height the basin's sloping inner wall has a radius of about 0.433, so a disc of 0.43
    // just fits. Its top is at 0.16, below the rim at 0.2.
    b.Part("water", "", Cylinder(0.43f, 0.02f, 28, water), water, {0, 0.15f, 0});
    b.Part("column", "", Cylinder(0.07f, 0.5f, 12, stone), stone, {0, 0.35f, 0});
    b.Part("bowl", "", Lathe({{0, 0}, {0.08f, 0}, {0.22f, 0.08f}, {0.18f, 0.08f}, {0, 0.03f}}, 20, stone),
           stone, {0, 0.58f, 0});
    b.Part("bowlWater", "", Cylinder(0.18f, 0.015f, 20, water), water, {0, 0.64f, 0});
    b.Part("jet", "", Sphere(0.05f, 10, 6, Hex("#B3E5FC")), Hex("#B3E5FC"), {0, 0.72f, 0}, {}, {1, 1.6f, 1});
    // Three leaves 120 degrees apart, with a 20 degree offset so that none lines up with an axis.
    // Their undersides are at 0.16, right on the water, and at 0.28 from the centre they clear
    // both the column and the basin wall.
    for (int i = 0; i < 3; ++i) {
        const float a = glm::radians(120.0f * static_cast<float>(i) + 20.0f);
        b.Part("lily", "", Cylinder(0.06f, 0.01f, 10, Hex("#66BB6A")), Hex("#66BB6A"),
               {std::cos(a) * 0.28f, 0.165f, std::sin(a) * 0.28f});
    }
    return b.Build();
}

Model Tent() {
    ModelBuilder b("Tent");
    const glm::vec4 canvas = Hex("#FFB74D"), stripe = Hex("#FFF3E0");
    b.Part("floor", "", Box({0.78f, 0.015f, 0.8f}, Hex("#8D6E63")), Hex("#8D6E63"), {0, 0.008f, 0});
    b.Part("sideL", "", Box({0.04f, 0.72f, 0.86f}, canvas), canvas, {-0.2f, 0.3f, 0.02f}, {0, 0, -32});
    b.Part("sideR", "", Box({0.04f, 0.72f, 0.86f}, canvas), canvas, {0.2f, 0.3f, 0.02f}, {0, 0, 32});
    // The stripe is the side panel's centre moved up along its slope, with the same tilt. It is 2
    // mm thicker and 1 cm longer than the panel, so it shows on both faces and at the ends.
    b.Part("stripeL", "", Box({0.042f, 0.1f, 0.87f}, stripe), stripe, {-0.14f, 0.4f, 0.02f}, {0, 0, -32});
    b.Part("stripeR", "", Box({0.042f, 0.1f, 0.87f}, stripe), stripe, {0.14f, 0.4f, 0.02f}, {0, 0, 32});
    b.Part("back", "", models::Extrusion({{-0.4f, 0}, {0.4f, 0}, {0, 0.62f}}, 0.03f, canvas), canvas,
           {0, 0, 0.42f});
    // Only the left part of the front is closed, from -0.4 to -0.12 at the floor. The rest stays
    // open as the entrance.
    b.Part("flapL", "", models::Extrusion({{-0.4f, 0}, {-0.12f, 0}, {0, 0.62f}}, 0.02f, Hex("#FFA726")),
           Hex("#FFA726"), {0, 0, -0.4f}, {0, 25, 0});
    b.Part("pole", "", Cylinder(0.012f, 0.78f, 6, kDarkWood), kDarkWood, {0, 0.62f, 0}, {90, 0, 0});
    b.Part("flag", "", Box({0.12f, 0.07f, 0.005f}, Hex("#EF5350")), Hex("#EF5350"), {0.07f, 0.72f, -0.4f});
    b.Part("flagPole", "", Cylinder(0.006f, 0.16f, 5, kDarkWood), kDarkWood, {0, 0.68f, -0.4f});
    return b.Build();
}

Model FishTank() {
    ModelBuilder b("FishTank");
    b.Part("cabinet", "", RoundedBox({0.86f, 0.5f, 0.4f}, 0.02f, 1, Hex("#8D6E63")), Hex("#8D6E63"),
           {0, 0.25f, 0});
    for (float x : {-0.21f, 0.21f})
        b.Part("door", "", RoundedBox({0.38f, 0.4f, 0.02f}, 0.01f, 1, Hex("#A1887F")), Hex("#A1887F"),
               {x, 0.25f, -0.2f});
    b.Part("water", "", Box({0.8f, 0.42f, 0.34f}, Hex("#81D4FA")), Hex("#81D4FA"), {0, 0.72f, 0});
    b.Part("gravel", "", Box({0.8f, 0.04f, 0.34f}, Hex("#FFE082")), Hex("#FFE082"), {0, 0.52f, 0});
    b.Part("rim", "", Box({0.84f, 0.04f, 0.38f}, Hex("#37474F")), Hex("#37474F"), {0, 0.95f, 0});
    b.Part("weedA", "", Cone(0.04f, 0.26f, 6, Hex("#43A047")), Hex("#43A047"), {-0.28f, 0.54f, 0.06f});
    b.Part("weedB", "", Cone(0.03f, 0.2f, 6, Hex("#66BB6A")), Hex("#66BB6A"), {0.3f, 0.54f, 0.08f});
    const glm::vec4 fish[] = {Hex("#FF7043"), Hex("#FFCA28"), Hex("#F06292")};
    for (int i = 0; i < 3; ++i) {
        // The water is a solid block with its front at z = -0.17. Fish centred at -0.172 stand
        // half out of it, so they are seen without having to look through the block. The i % 2
        // term lifts the middle fish by 0.07.
        const glm::vec3 at{-0.18f + 0.2f * static_cast<float>(i), 0.66f + 0.07f * static_cast<float>(i % 2),
                           -0.172f};
        b.Part("fish", "", Sphere(0.035f, 10, 6, fish[i]), fish[i], at, {}, {1.4f, 1, 0.5f});
        b.Part("fin", "", Cone(0.025f, 0.04f, 4, fish[i]), fish[i], at + glm::vec3(-0.06f, 0, 0), {0, 0, 90});
    }
    return b.Build();
}

Model Drone() {
    ModelBuilder b("Drone");
    // The hull is centred on the origin, unlike the floor items, which stand on it. The drone's
    // collider is therefore centred on zero as well.
    b.Bone("body", "", {0, 0, 0});
    b.Part("hull", "body", RoundedBox({0.1f, 0.04f, 0.1f}, 0.018f, 2, Hex("#ECEFF1")), Hex("#ECEFF1"));
    b.Part("eye", "body", Sphere(0.015f, 8, 5, Hex("#26A69A")), Hex("#26A69A"), {0, 0, -0.05f});
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) {
            // An arm's long side runs along x, so the yaw points it at its own corner: -45 degrees
            // where x and z have the same sign, 45 where they differ. Its outer end comes to lie
            // under the rotor's hub.
            b.Part("arm", "body", Box({0.09f, 0.01f, 0.012f}, Hex("#90A4AE")), Hex("#90A4AE"),
                   {x * 0.05f, 0.0f, z * 0.05f}, {0, x * z > 0 ? -45.0f : 45.0f, 0});
            b.Part("rotor", "body", Cylinder(0.035f, 0.004f, 14, Hex("#FF8A65")), Hex("#FF8A65"),
                   {x * 0.085f, 0.015f, z * 0.085f});
        }
    return b.Build();
}

Model Roomba() {
    ModelBuilder b("Roomba");
    b.Part("shell", "", Cylinder(0.16f, 0.06f, 28, Hex("#546E7A")), Hex("#546E7A"), {0, 0.035f, 0});
    b.Part("top", "", Cylinder(0.15f, 0.012f, 28, Hex("#78909C")), Hex("#78909C"), {0, 0.068f, 0});
    b.Part("button", "", Cylinder(0.03f, 0.01f, 16, Hex("#26A69A")), Hex("#26A69A"), {0, 0.076f, 0});
    // Marks the front, on the -z side, and its face at -0.16 is level with the edge of the shell.
    b.Part("bumper", "", Box({0.2f, 0.03f, 0.02f}, Hex("#37474F")), Hex("#37474F"), {0, 0.035f, -0.15f});
    return b.Build();
}

// Furniture that stands in the way (and a trigger where pets only need to meet it).
ItemShape Solid(std::function<Model()> model, glm::vec3 size, glm::vec3 centre, bool trigger = false,
                std::string content = {}) {
    ItemShape s;
    s.model = std::move(model);
    s.colliderSize = size;
    s.colliderCentre = centre;
    s.trigger = trigger;
    s.content = std::move(content);
    return s;
}

// Furniture pets stroll onto or into: the area where they may stop.
ItemShape Stroll(std::function<Model()> model, glm::vec3 centre, glm::vec2 size) {
    // The collider size stays zero, so BuildItem adds no box and nothing keeps a pet out of the
    // area.
    ItemShape s;
    s.model = std::move(model);
    s.strollCentre = centre;
    s.strollSize = size;
    return s;
}

ItemShape Toy(std::function<Model()> model) {
    // No box here: for balls BuildItem adds a sphere collider measured from the finished model.
    ItemShape s;
    s.model = std::move(model);
    return s;
}

Model BedBasket() {
    ModelBuilder b("Bed_Basket");
    b.Part("basket", "",
           Lathe({{0, 0}, {0.22f, 0}, {0.27f, 0.16f}, {0.24f, 0.17f}, {0.2f, 0.04f}, {0, 0.04f}}, 24),
           Hex("#D7A86E"));
    b.Part("weave", "", Torus(0.255f, 0.014f, 24, 6), Hex("#B8864B"), {0, 0.1f, 0});
    // The blanket fills the basket's inner floor, which has a radius of 0.2 at height 0.04. Its
    // top is at 0.07, the height ShapeOf gives for the stroll area.
    b.Part("blanket", "", Cylinder(0.2f, 0.03f, 24), Hex("#AED581"), {0, 0.055f, 0});
    return b.Build();
}

// Matches the record's name exactly, including case. A new item needs a branch here, and one that
// moves by itself also needs a start in UnfixedStart.
ItemShape ShapeOf(const std::string& name) {
    if (name == "LitterBox")
        return Solid([] { return LitterBox(false); }, {0.46f, 0.14f, 0.36f}, {0, 0.07f, 0}, true);
    if (name == "LitterBox_Hooded")
        return Solid([] { return LitterBox(true); }, {0.46f, 0.36f, 0.36f}, {0, 0.18f, 0}, true);
    if (name == "CatBed") return Stroll(CatBed, {0, 0.08f, 0}, {0.24f, 0.18f});
    // The box follows the pole and not the 0.4 wide base, so a pet can come right up to the rope
    // to scratch it.
    if (name == "ScratchPole")
        return Solid([] { return ScratchPole(0.55f, Hex("#B39DDB")); }, {0.14f, 0.6f, 0.14f}, {0, 0.3f, 0},
                     false, "pole");
    if (name == "ScratchPole_Tall")
        return Solid([] { return ScratchPole(0.95f, Hex("#F48FB1")); }, {0.14f, 1.0f, 0.14f}, {0, 0.5f, 0},
                     false, "pole");
    if (name == "CatTower") return Solid(CatTower, {0.5f, 1.0f, 0.4f}, {0, 0.5f, 0}, false, "pole");
    if (name == "CardboardBox")
        return Stroll(
            [] {
                return models::CardboardBox({0.42f, 0.28f, 0.34f});
            },
            {0, 0.02f, 0}, {0.16f, 0.12f});
    if (name == "CardboardBox_Stack") return Stroll(CardboardBoxStack, {0, 0.02f, -0.02f}, {0.14f, 0.1f});
    if (name == "Rug_Round") return Stroll([] { return Rug(true); }, {0, 0.02f, 0}, {0.5f, 0.5f});
    if (name == "Rug_Square") return Stroll([] { return Rug(false); }, {0, 0.02f, 0}, {0.8f, 0.5f});
    if (name == "Cushion") return Stroll(Cushion, {0, 0.1f, 0}, {0.26f, 0.26f});
    if (name == "Bed_Basket") return Stroll(BedBasket, {0, 0.07f, 0}, {0.18f, 0.18f});
    // The area of 0.24 by 0.24 lies well within the walls, whose inner faces are at 0.33 to the
    // sides and 0.29 front and back.
    if (name == "DogHouse") return Stroll(DogHouse, {0, 0.03f, 0.02f}, {0.24f, 0.24f});
    if (name == "SandPit") return Solid(SandPit, {0.9f, 0.1f, 0.9f}, {0, 0.05f, 0}, true);
    // The box ends at 0.42, about the height of the seat; the back slats and the arms rise above
    // it without a collider.
    if (name == "Bench") return Solid(Bench, {1.0f, 0.42f, 0.4f}, {0, 0.21f, 0.02f});
    if (name == "Sofa") return Solid(Sofa, {1.4f, 0.7f, 0.64f}, {0, 0.35f, 0});
    if (name == "Fountain") return Solid(Fountain, {0.9f, 0.4f, 0.9f}, {0, 0.2f, 0});
    if (name == "Tent") return Stroll(Tent, {0, 0.02f, 0.05f}, {0.26f, 0.3f});
    if (name == "FishTank") return Solid(FishTank, {0.86f, 0.98f, 0.4f}, {0, 0.49f, 0});
    if (name == "Ball") return Toy([] { return models::RubberBall(Hex("#E53935"), 0.05f); });
    if (name == "BeachBall") return Toy([] { return models::BeachBall(0.09f); });
    if (name == "Drone") return Solid(Drone, {0.24f, 0.06f, 0.24f}, {0, 0, 0}, true);
    // The same radius of 0.16 and height of 0.08 are given to the NavAgent in BuildItem; keep the
    // two in step with the model.
    if (name == "Roomba") return Solid(Roomba, {0.32f, 0.08f, 0.32f}, {0, 0.04f, 0});
    return ItemShape{};
}

// Where a toy starts before its own logic moves it.
glm::vec3 UnfixedStart(const std::string& name) {
    if (name == "Ball") return {0.55f, 0.05f, 0.2f};
    if (name == "BeachBall") return {-0.7f, 0.09f, 0.5f};
    if (name == "Drone") return {0.3f, 0.45f, 0.9f};
    if (name == "Roomba") return {-0.8f, 0.0f, -0.6f};
    // Reached by a movable item without a start of its own, which then begins at the origin.
    return glm::vec3(0.0f);
}

// Runs for each new instance on an empty root. The model has to come first, since the drone's body
// component and the content lookup both need it; the item component comes before the content that
// is stored in it.
void BuildItem(GameObject& root, const PlaceItemEntry& entry, const ItemShape& shape, const ModelRef& model) {
    root.SetTag(entry.tag == "Untagged" ? "PlaceItem" : entry.tag);
    GameObject& body = InstantiateModel(root.engine(), *model, &root.transform(), "Model");
    if (shape.colliderSize != glm::vec3(0.0f)) {
        auto& box = root.AddComponent<BoxCollider>();
        box.SetSize(shape.colliderSize);
        box.SetCenter(shape.colliderCentre);
        box.SetTrigger(shape.trigger);
    }
    const bool ball = entry.tag == "Ball";
    if (ball) {
        // Measured from the model, so the collider keeps fitting if a ball's size changes. The
        // sphere is raised by its radius, which puts the root at the ball's lowest point and not
        // at its centre.
        const float radius = model->ComputeBounds().Size().y * 0.5f;
        auto& sphere = root.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetCenter({0, radius, 0});
        auto& rb = root.AddComponent<Rigidbody>();
        // Heavy enough that a pet's kick (an impulse of about its own size) rolls it a metre or
        // two rather than over the fence; the beach ball is lighter and floats to a stop.
        const bool beach = entry.name == "BeachBall";
        rb.SetMass(beach ? 0.6f : 1.0f);
        rb.SetDrag(beach ? 0.9f : 0.4f);
        rb.SetAngularDrag(0.6f);
        auto& ctrl = root.AddComponent<BallController>();
        // Chosen by name, because the tag tells only that the item is a ball.
        ctrl.type = entry.name == "BeachBall" ? BallController::Type::Beach : BallController::Type::Normal;
        ctrl.rb = &rb;
    }
    if (entry.tag == "Drone") {
        // The flight moves the root; the model under it bobs on its own while it hovers.
        auto& flight = root.AddComponent<DroneCtrl>();
        body.AddComponent<DroneBody>().droneCtrl = &flight;
    }
    if (entry.tag == "Roomba") {
        auto& agent = root.AddComponent<NavAgent>();
        agent.SetRadius(0.16f);
        agent.SetHeight(0.08f);
        agent.SetSpeed(0.2f);
        agent.SetAngularSpeed(90.0f);  // a slow, deliberate turn on the spot
        // The qualification is needed: within this namespace plain Roomba is the model function
        // above, which hides the component class.
        root.AddComponent<purr::Roomba>().agent = &agent;
    }
    PlaceItem* item = nullptr;
    // Being movable wins over being a stroll item: a record that is not fixed gets a plain
    // PlaceItem even if its stroll flag is set. One of the three branches always runs, so item is
    // never null below.
    if (!entry.fixed) {
        item = &root.AddComponent<PlaceItem>();
        root.transform().SetPosition(UnfixedStart(entry.name));
    } else if (entry.strollItem) {
        auto& stroll = root.AddComponent<StrollItem>();
        // The area is carried by the scale of an empty child: CatBed's 0.24 by 0.18 becomes a
        // scale of {0.24, 1, 0.18}. As a child of the root it moves and turns with the furniture.
        GameObject& space = AddEmpty(root, "StrollSpace", shape.strollCentre, {},
                                     {shape.strollSize.x, 1.0f, shape.strollSize.y});
        stroll.strollSpace = &space.transform();
        item = &stroll;
    } else {
        item = &root.AddComponent<PlaceItemFixed>();
    }
    // Content is set only when the named bone exists; otherwise it stays null for the fallback at
    // the end.
    if (!shape.content.empty())
        if (Transform* part = body.transform().Find(shape.content)) item->content = &part->Owner();
    if (entry.tag == "ScratchPole" && item->content) {
        // What a pet scratches is the sisal rope: an empty as wide as it (its x scale), so the
        // scratcher stands back by the rope's half width whatever the pole's model.
        const float rope = entry.name == "CatTower" ? 0.12f : 0.11f;
        // Replaces the bone as content but stays its child. The centre is 0.2 above the bone, so
        // about 0.25 above the floor on the poles and 0.26 on the tower.
        item->content = &AddEmpty(*item->content, "ScratchSurface", {0, 0.2f, 0}, {}, {rope, 0.4f, rope});
    }
    // Whatever the record or model left out, content ends up pointing at some object, so an item
    // without a special part is acted on as a whole.
    if (!item->content) item->content = &root;
}

}  // namespace

// Builds a fresh model on every call and keeps none, so callers that need it often should hold on
// to the result. An unknown name gives null.
ModelRef PlaceItemModel(const std::string& name) {
    const ItemShape shape = ShapeOf(name);
    return shape.model ? std::make_shared<const Model>(shape.model()) : nullptr;
}

// Cheap enough to ask freely: ShapeOf only picks the function, and no geometry is built.
bool HasPlaceItemModel(const std::string& name) { return static_cast<bool>(ShapeOf(name).model); }

void RegisterPlaceItemTemplates() {
    for (const PlaceItemEntry& entry : PlaceItemEntries()) {
        const ItemShape shape = ShapeOf(entry.name);
        // A record without a model here registers no template; the loop goes on with the rest.
        if (!shape.model) continue;
        // Built once per record at registration. All instances then share this one constant model
        // through the pointer.
        const ModelRef model = std::make_shared<const Model>(shape.model());
        auto prefab = std::make_shared<const Prefab>(Prefab{
            entry.name, [entry, shape, model](GameObject& root) { BuildItem(root, entry, shape, model); }});
        Resources::Register<Prefab>("PlaceItems/" + entry.name, prefab);
    }
}

}  // namespace purr::stage
