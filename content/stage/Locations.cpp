// The yard and the room. Both are the same 5.6 m square of walkable ground with the sixteen slots
// round its edge; what differs is what stands round them.
#include <string>

#include "content/stage/Stage.h"
#include "content/stage/StageKit.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "play/ItemSlotHolder.h"
#include "play/LocationBase.h"

namespace purr::stage {

using namespace platform;
using models::Box;
using models::Cone;
using models::Cylinder;
using models::Hex;
using models::RoundedBox;
using models::Sphere;

namespace {

constexpr float kHalf = 2.82f;  // the walkable square
// The inner faces of the room's walls and of the camera walls both lie on this line, so the
// camera's limit and the visible wall coincide.
constexpr float kEdge = kCameraWallEdge;  // where the fence and the walls stand

// An invisible wall the pets and balls stop at; baked, so paths keep clear of it.
void AddBarrier(GameObject& bake, const std::string& name, const glm::vec3& at, const glm::vec3& size) {
    GameObject& o = AddEmpty(bake, name, at);
    o.SetLayer(kIgnoreRaycastLayer);  // an invisible wall stops feet, not the player's taps
    o.AddComponent<BoxCollider>().SetSize(size);
}

// The box the pet camera keeps inside: four walls just outside the square (and a lid indoors),
// triggers that pair with nothing, out of the taps' rays, so only the camera's cast meets them.
void AddCameraWalls(GameObject& root, float height, bool lid) {
    GameObject& holder = AddEmpty(root, "CameraWalls", glm::vec3(0.0f));
    constexpr float kThick = 0.4f;
    // Pushes each wall's centre out by half its thickness, so the inner face, not the centre,
    // stands at kCameraWallEdge: with 0.4 thick walls the centre is 0.2 beyond it.
    const float out = kCameraWallEdge + kThick * 0.5f;
    auto wall = [&](const std::string& name, const glm::vec3& at, const glm::vec3& size) {
        GameObject& o = AddEmpty(holder, name, at);
        o.SetLayer(kIgnoreRaycastLayer);
        o.SetTag(kCameraWallTag);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        box.SetContactTags({kCameraWallTag});
    };
    // Reaches to the outer faces of the neighbouring walls, so the boxes overlap at the corners
    // and leave no gap for the camera's cast to slip through.
    const float span = 2 * (kCameraWallEdge + kThick);
    wall("CameraWallLeft", {-out, height * 0.5f, 0}, {kThick, height, span});
    wall("CameraWallRight", {out, height * 0.5f, 0}, {kThick, height, span});
    wall("CameraWallNear", {0, height * 0.5f, -out}, {span, height, kThick});
    wall("CameraWallFar", {0, height * 0.5f, out}, {span, height, kThick});
    // Raised by half its own thickness so that its underside lies exactly at `height`, flush with
    // the tops of the four walls.
    if (lid) wall("CameraWallCeiling", {0, height + kThick * 0.5f, 0}, {span, kThick, span});
}

// Makes one empty object per entry of SlotPositions, in the same order, and hands the holder to
// the location. The root must already have its LocationBase, because the result of GetComponent is
// used without a check.
void AddSlots(GameObject& root) {
    GameObject& holder = AddEmpty(root, "ItemSlots", glm::vec3(0.0f));
    auto& slots = holder.AddComponent<ItemSlotHolder>();
    const auto& at = SlotPositions();
    for (size_t i = 0; i < at.size(); ++i)
        slots.slots.push_back(&AddEmpty(holder, "Slot" + std::to_string(i), at[i]).transform());
    root.GetComponent<LocationBase>()->itemSlotHolder = &slots;
}

// Builds what both locations share: the BakeObjHolder with its NavSurface, the ground slab and the
// four barriers, all under that holder. Needs the LocationBase on the root first, since it stores
// the holder there. The scenery is hung on separate objects, outside this holder.
GameObject& AddGround(GameObject& root, const glm::vec4& top, const glm::vec4& side) {
    auto& base = *root.GetComponent<LocationBase>();
    GameObject& bake = AddEmpty(root, "BakeObjHolder", glm::vec3(0.0f));
    bake.AddComponent<NavSurface>();
    base.bakeObjHolder = &bake;
    GameObject& ground =
        AddMesh(bake, "Ground", RoundedBox({5.9f, 0.2f, 5.9f}, 0.04f, 2, side), {0, -0.1f, 0}).gameObject();
    // The slab is 0.2 thick and centred at -0.1, so the surface to walk on is at y = 0, the height
    // that slots and scenery are placed from. The collider repeats the mesh's size; change the two
    // together.
    ground.AddComponent<BoxCollider>().SetSize({5.9f, 0.2f, 5.9f});
    // A thin coloured skin, placed relative to the slab: its centre is at world height 0 and its
    // upper face at 0.002, just clear of the slab's own top, so the two faces don't flicker
    // against each other.
    AddMesh(ground, "Top", Box({5.9f, 0.004f, 5.9f}, top), {0, 0.1f, 0}, {}, false);
    // Takes only the values -1 and 1; each pass adds one barrier across x and one across z. At 0.6
    // high and centred at 0.3, they stand on the ground.
    for (int side2 = -1; side2 <= 1; side2 += 2) {
        AddBarrier(bake, side2 < 0 ? "BarrierLeft" : "BarrierRight", {side2 * kEdge, 0.3f, 0},
                   {0.06f, 0.6f, 6.0f});
        AddBarrier(bake, side2 < 0 ? "BarrierNear" : "BarrierFar", {0, 0.3f, side2 * kEdge},
                   {6.0f, 0.6f, 0.06f});
    }
    return bake;
}

// --- the yard ---

void AddFenceRun(GameObject& parent, const std::string& name, const glm::vec3& from, const glm::vec3& to) {
    const glm::vec4 wood = Hex("#D9A066"), dark = Hex("#B97A45");
    GameObject& run = AddEmpty(parent, name, glm::vec3(0.0f));
    const glm::vec3 span = to - from;
    const float length = glm::length(span);
    // This counts the gaps, not the pickets; the loop below runs one further, so there is a picket
    // at both ends. A 1.1 m run gives 5 gaps, stretched to 0.22 m, and 6 pickets. A run must be at
    // least 0.2 m long, or the division by `pickets` is by zero.
    const int pickets = static_cast<int>(length / 0.2f);
    // The turn about y that brings local +z onto the run's direction. Rails are long in z and use
    // it as it is; pickets are wide in x and need another 90 degrees to lie along the fence.
    const float yaw = glm::degrees(std::atan2(span.x, span.z));
    const auto picket = RoundedBox({0.12f, 0.62f, 0.035f}, 0.02f, 1, wood);
    const auto tip = Cone(0.07f, 0.09f, 4, wood);
    for (int i = 0; i <= pickets; ++i) {
        const glm::vec3 at = from + span * (static_cast<float>(i) / static_cast<float>(pickets));
        AddMesh(run, "Picket", picket, at + glm::vec3(0, 0.31f, 0), {0, yaw + 90.0f, 0});
        AddMesh(run, "Tip", tip, at + glm::vec3(0, 0.62f, 0), {0, yaw + 45.0f, 0});
    }
    // Two rails, each a single box over the whole run, shifted 0.03 sideways so that they lie
    // against the pickets' faces instead of inside them. The side follows from the order of the
    // ends: a run towards +z has its rails on the -x side, one towards +x on the +z side. Swapping
    // `from` and `to` moves them across.
    for (float h : {0.16f, 0.46f}) {
        AddMesh(
            run, "Rail", Box({0.03f, 0.06f, length}, dark),
            (from + to) * 0.5f + glm::vec3(0, h, 0) - glm::normalize(glm::vec3(span.z, 0, -span.x)) * 0.03f,
            {0, yaw, 0});
    }
}

// Plants a row of flowers along the bed's local x axis. Nothing is random: `seed` shifts the
// patterns of row, height and colour, so beds differ but look the same on each build. It must not
// be negative, because it goes into the index of the petal colours.
void AddFlowerBed(GameObject& parent, const glm::vec3& at, float length, float yaw, int seed) {
    GameObject& bed = AddEmpty(parent, "FlowerBed", at, {0, yaw, 0});
    AddMesh(bed, "Border", RoundedBox({length, 0.14f, 0.34f}, 0.03f, 1, Hex("#A1887F")), {0, 0.07f, 0});
    AddMesh(bed, "Soil", Box({length - 0.06f, 0.02f, 0.28f}, Hex("#6D4C41")), {0, 0.145f, 0}, {}, false);
    const glm::vec4 petals[] = {Hex("#FF8A80"), Hex("#FFD54F"), Hex("#F48FB1"), Hex("#FFFFFF"),
                                Hex("#CE93D8")};
    // Must come to at least 2, as the spacing divides by count - 1. The shortest bed used, 0.6 m,
    // gives 3 flowers at x = -0.2, 0 and 0.2, which keeps 0.1 m free at either end.
    const int count = static_cast<int>(length / 0.16f);
    for (int i = 0; i < count; ++i) {
        const float x =
            -length * 0.5f + 0.1f + static_cast<float>(i) * (length - 0.2f) / static_cast<float>(count - 1);
        // Neighbours alternate between a front and a back row, 0.12 apart.
        const float z = ((i + seed) % 2 == 0 ? -0.06f : 0.06f);
        // The remainder is 0, 1 or 2, so stems are 0.12, 0.17 or 0.22 tall.
        const float h = 0.12f + 0.05f * static_cast<float>((i * 7 + seed) % 3);
        // Centred half its height above 0.15, so the foot is just under the soil's surface at
        // 0.155 and the top ends at the middle of the blossom.
        AddMesh(bed, "Stem", Cylinder(0.008f, h, 5, Hex("#558B2F")), {x, 0.15f + h * 0.5f, z}, {}, false);
        AddMesh(bed, "Leaf", Sphere(0.03f, 6, 4, Hex("#7CB342")), {x + 0.02f, 0.16f + h * 0.4f, z}, {},
                false);
        // Stepping by 3 through five colours uses each one before any repeats: with seed 0 the
        // order is 0, 3, 1, 4, 2.
        AddMesh(bed, "Flower", Sphere(0.04f, 8, 5, petals[(i * 3 + seed) % 5]), {x, 0.15f + h, z}, {}, false);
        AddMesh(bed, "Heart", Sphere(0.016f, 6, 4, Hex("#FFB300")), {x, 0.15f + h + 0.03f, z - 0.012f}, {},
                false);
    }
}

// The front looks towards -z, the lawn, and the wall's face is at local z = -0.15. Fittings are
// layered from there by ever smaller z: frame -0.16, door -0.2, panels -0.235, knob -0.25. Keep
// that order when moving one, or it sinks into the part behind it.
void AddHouseWall(GameObject& parent) {
    // The back of the family's house along the left of the far side: its door opens onto the lawn.
    GameObject& house = AddEmpty(parent, "HouseWall", {-1.25f, 0, 3.2f});
    const glm::vec4 plaster = Hex("#FFE9C7"), trim = Hex("#FFFFFF"), roof = Hex("#E57357");
    AddMesh(house, "Wall", Box({3.9f, 2.6f, 0.3f}, plaster), {0, 1.3f, 0});
    AddMesh(house, "Base", Box({3.94f, 0.22f, 0.34f}, Hex("#BCAAA4")), {0, 0.11f, 0});
    AddMesh(house, "Eave", Box({4.2f, 0.14f, 0.7f}, roof), {0, 2.62f, -0.1f});
    AddMesh(house, "Roof", Box({4.2f, 0.1f, 1.3f}, Hex("#D35F45")), {0, 2.9f, 0.2f}, {-28, 0, 0});
    // The door, its frame and a step.
    AddMesh(house, "DoorFrame", RoundedBox({0.86f, 1.86f, 0.08f}, 0.02f, 1, trim), {0.55f, 0.98f, -0.16f});
    AddMesh(house, "Door", RoundedBox({0.72f, 1.76f, 0.06f}, 0.03f, 1, Hex("#8D5A3B")),
            {0.55f, 0.96f, -0.2f});
    for (float y : {0.55f, 1.35f})
        AddMesh(house, "Panel", RoundedBox({0.5f, 0.52f, 0.02f}, 0.02f, 1, Hex("#A06A47")),
                {0.55f, y, -0.235f});
    AddMesh(house, "Knob", Sphere(0.035f, 10, 6, Hex("#FFD54F")), {0.83f, 0.95f, -0.25f});
    AddMesh(house, "Step", RoundedBox({1.1f, 0.08f, 0.3f}, 0.02f, 1, Hex("#BCAAA4")), {0.55f, 0.04f, -0.3f});
    AddMesh(house, "Lamp", Sphere(0.07f, 10, 6, Hex("#FFF59D")), {1.1f, 1.95f, -0.22f});
    // Two windows with shutters and a little flower box.
    for (float x : {-1.1f, 1.55f}) {
        if (x > 1.5f) continue;
        AddMesh(house, "WindowFrame", RoundedBox({0.96f, 0.86f, 0.06f}, 0.02f, 1, trim), {x, 1.45f, -0.16f});
        AddMesh(house, "Glass", Box({0.82f, 0.72f, 0.02f}, Hex("#9FD3EE")), {x, 1.45f, -0.19f});
        AddMesh(house, "Mullion", Box({0.04f, 0.72f, 0.03f}, trim), {x, 1.45f, -0.2f});
        AddMesh(house, "Transom", Box({0.82f, 0.04f, 0.03f}, trim), {x, 1.45f, -0.2f});
        // The frame is 0.96 wide and a shutter 0.24, so an offset of 0.6 puts the shutter's inner
        // edge at 0.48, right at the frame's edge.
        for (float s : {-0.6f, 0.6f})
            AddMesh(house, "Shutter", RoundedBox({0.24f, 0.86f, 0.04f}, 0.02f, 1, Hex("#4DB6AC")),
                    {x + s, 1.45f, -0.17f});
        AddMesh(house, "Sill", Box({1.0f, 0.06f, 0.14f}, trim), {x, 0.99f, -0.2f});
    }
}

void AddYardSurroundings(GameObject& root) {
    GameObject& decor = AddEmpty(root, "Garden", glm::vec3(0.0f));
    // Lawn that goes on past the fence, and low hills to the horizon.
    AddMesh(decor, "Meadow", Box({60.0f, 0.02f, 60.0f}, Hex("#8ED27A")), {0, -0.05f, 10.0f}, {}, false);
    // Hills are large spheres sunk deep below the meadow so that only a shallow cap shows: radius
    // 9 centred at -6.5 leaves 2.5 above zero, and radius 12 at -9.3 leaves 2.7.
    const glm::vec4 hill = Hex("#A5D98F");
    AddMesh(decor, "Hill", Sphere(9.0f, 20, 10, hill), {-8, -6.5f, 34}, {}, false);
    AddMesh(decor, "Hill", Sphere(12.0f, 20, 10, Hex("#9BD386")), {12, -9.3f, 40}, {}, false);
    AddMesh(decor, "Hill", Sphere(7.0f, 20, 10, hill), {24, -5.0f, 24}, {}, false);
    AddFenceRun(decor, "FenceLeft", {-kEdge, 0, -kEdge}, {-kEdge, 0, kEdge});
    AddFenceRun(decor, "FenceRight", {kEdge, 0, -kEdge}, {kEdge, 0, kEdge});
    AddFenceRun(decor, "FenceNear", {-kEdge, 0, -kEdge}, {kEdge, 0, -kEdge});
    // Starts at x = 0.7 because the house closes the rest of the far side: it is centred at -1.25
    // and 3.9 wide, so its wall ends at 0.7.
    AddFenceRun(decor, "FenceFar", {0.7f, 0, kEdge}, {kEdge, 0, kEdge});
    AddHouseWall(decor);
    AddFlowerBed(decor, {-1.25f, 0, 3.2f - 0.35f}, 1.1f, 0, 0);
    AddFlowerBed(decor, {-2.6f, 0, 3.2f - 0.35f}, 0.6f, 0, 1);
    AddFlowerBed(decor, {1.85f, 0, 3.22f}, 2.0f, 0, 2);
    // Trees and bushes beyond the fence.
    const glm::vec3 trees[] = {{2.2f, 0, 4.6f},   {4.2f, 0, 2.1f}, {-4.1f, 0, 1.0f}, {4.0f, 0, -1.8f},
                               {-4.3f, 0, -2.6f}, {0.9f, 0, 6.2f}, {3.4f, 0, 7.5f}};
    int i = 0;
    for (const glm::vec3& at : trees) {
        // The argument cycles through 1.9, 2.25 and 2.6, so trees next to each other in the list
        // differ.
        GameObject& tree =
            InstantiateModel(root.engine(), models::Tree(1.9f + 0.35f * static_cast<float>(i % 3)),
                             &decor.transform(), "Tree");
        tree.transform().SetLocalPosition(at);
        ++i;
    }
    for (const glm::vec3& at :
         {glm::vec3(3.5f, 0, 0.3f), glm::vec3(-3.5f, 0, -0.9f), glm::vec3(3.4f, 0, 3.6f)}) {
        AddMesh(decor, "Bush", Sphere(0.45f, 12, 8, Hex("#66BB6A")), at + glm::vec3(0, 0.2f, 0), {}, true);
        AddMesh(decor, "Bush", Sphere(0.32f, 12, 8, Hex("#81C784")), at + glm::vec3(0.35f, 0.15f, 0.1f), {},
                true);
    }
    // Stepping stones from the door.
    for (int s = 0; s < 4; ++s)
        AddMesh(decor, "Stone", Cylinder(0.14f, 0.025f, 10, Hex("#C9BBAF")),
                {-0.7f + 0.12f * static_cast<float>(s % 2), 0.012f, 2.55f - 0.45f * static_cast<float>(s)},
                {}, false);
}

void BuildYard(GameObject& root) {
    // Has to come first: AddGround and AddSlots both look this component up on the root and use it
    // at once.
    root.AddComponent<LocationBase>();
    AddGround(root, Hex("#7BC86C"), Hex("#8D6E63"));
    AddYardSurroundings(root);
    // Tall: over the fence the view would look back in from the meadow.
    AddCameraWalls(root, 6.0f, false);
    AddSlots(root);
}

// --- the room ---

void AddPaperedWall(GameObject& parent, const std::string& name, const glm::vec3& at, float yaw, float length,
                    bool window) {
    const glm::vec4 paper = Hex("#FFE3D8"), stripe = Hex("#FFD0C2"), wood = Hex("#C98B5A");
    constexpr float kHeight = 2.5f;
    // The wall's room side is its local -z, where stripes, skirting and curtains go. The caller's
    // yaw must turn that side inwards: 0 for the far wall, 180 for the near, -90 for the left and
    // 90 for the right.
    GameObject& wall = AddEmpty(parent, name, at, {0, yaw, 0});
    // Lays one papered box and its stripes, given size and centre in the wall's own space, so that
    // the plain wall and the parts round the window are made alike.
    auto piece = [&](const glm::vec3& size, const glm::vec3& c) {
        AddMesh(wall, "Paper", Box(size, paper), c, {}, false);
        // One stripe to each full 0.3 m, counted from the piece's left edge; what is left over
        // stays plain. The 1.6 m pieces above and below the window get 5 stripes and 0.1 m
        // without.
        const int stripes = static_cast<int>(size.x / 0.3f);
        for (int i = 0; i < stripes; ++i)
            AddMesh(wall, "Stripe", Box({0.1f, size.y, 0.01f}, stripe),
                    {c.x - size.x * 0.5f + 0.15f + 0.3f * static_cast<float>(i), c.y,
                     c.z - size.z * 0.5f - 0.004f},
                    {}, false);
    };
    if (!window) {
        piece({length, kHeight, 0.1f}, {0, kHeight * 0.5f, 0});
    } else {
        // A wall round a window, so the sky and the clouds show through.
        constexpr float kW = 1.6f, kBottom = 0.85f, kTop = 2.0f;
        // What remains on either side of the opening, so `length` must be greater than the
        // window's 1.6 m. The four pieces then meet the opening's edges: sides from x = 0.8
        // outwards, one piece up to 0.85 and one from 2.0 to the top at 2.5.
        const float side = (length - kW) * 0.5f;
        piece({side, kHeight, 0.1f}, {-(kW + side) * 0.5f, kHeight * 0.5f, 0});
        piece({side, kHeight, 0.1f}, {(kW + side) * 0.5f, kHeight * 0.5f, 0});
        piece({kW, kBottom, 0.1f}, {0, kBottom * 0.5f, 0});
        piece({kW, kHeight - kTop, 0.1f}, {0, (kHeight + kTop) * 0.5f, 0});
        const glm::vec4 white = Hex("#FFFFFF");
        AddMesh(wall, "Sill", RoundedBox({kW + 0.2f, 0.05f, 0.2f}, 0.02f, 1, white), {0, kBottom, -0.06f}, {},
                false);
        AddMesh(wall, "FrameTop", Box({kW, 0.06f, 0.12f}, white), {0, kTop - 0.03f, 0}, {}, false);
        AddMesh(wall, "FrameL", Box({0.06f, kTop - kBottom, 0.12f}, white),
                {-kW * 0.5f + 0.03f, (kTop + kBottom) * 0.5f, 0}, {}, false);
        AddMesh(wall, "FrameR", Box({0.06f, kTop - kBottom, 0.12f}, white),
                {kW * 0.5f - 0.03f, (kTop + kBottom) * 0.5f, 0}, {}, false);
        AddMesh(wall, "Mullion", Box({0.04f, kTop - kBottom, 0.06f}, white), {0, (kTop + kBottom) * 0.5f, 0},
                {}, false);
        // Curtains gathered at the sides.
        for (float s : {-1.0f, 1.0f})
            AddMesh(wall, "Curtain", RoundedBox({0.3f, 1.5f, 0.08f}, 0.04f, 2, Hex("#80CBC4")),
                    {s * (kW * 0.5f + 0.12f), 1.35f, -0.1f}, {}, false);
        // Turned 90 degrees about z so that the cylinder lies along the wall. It hangs just above
        // the curtains, whose tops are at 2.1, and at 2.5 m long it extends past both of them.
        AddMesh(wall, "Rod", Cylinder(0.015f, kW + 0.9f, 8, wood), {0, 2.12f, -0.12f}, {0, 0, 90}, false);
    }
    AddMesh(wall, "Skirting", Box({length, 0.1f, 0.03f}, Hex("#FFFFFF")), {0, 0.05f, -0.065f}, {}, false);
    AddMesh(wall, "Moulding", Box({length, 0.05f, 0.03f}, Hex("#FFFFFF")), {0, kHeight - 0.05f, -0.065f}, {},
            false);
}

void AddRoomSurroundings(GameObject& root) {
    GameObject& decor = AddEmpty(root, "Interior", glm::vec3(0.0f));
    // Floorboards in two warm tones over the walkable ground.
    const glm::vec4 boards[] = {Hex("#A8764E"), Hex("#9A6A45"), Hex("#B08058")};
    // Twenty boards of 0.295 cover the ground's 5.9 exactly. The colour index runs 0, 2, 1 and
    // repeats, so no two neighbours match. The boards reach 0.006 high and so hide the ground's
    // coloured skin, which ends at 0.002.
    for (int i = 0; i < 20; ++i)
        AddMesh(decor, "Board", Box({0.295f, 0.006f, 5.9f}, boards[(i * 2) % 3]),
                {-2.95f + 0.1475f + 0.295f * static_cast<float>(i), 0.003f, 0}, {}, false);
    // The walls are 0.1 thick and centred 0.05 outside kEdge, which puts their inner faces on
    // kEdge. The extra 0.1 takes each wall to the middle of its neighbours' thickness, so the
    // corners are closed.
    const float len = 2 * kEdge + 0.1f;
    AddPaperedWall(decor, "WallFar", {0, 0, kEdge + 0.05f}, 0, len, true);
    AddPaperedWall(decor, "WallNear", {0, 0, -kEdge - 0.05f}, 180, len, false);
    AddPaperedWall(decor, "WallLeft", {-kEdge - 0.05f, 0, 0}, -90, len, false);
    AddPaperedWall(decor, "WallRight", {kEdge + 0.05f, 0, 0}, 90, len, false);
    // A ceiling with a round lamp; the light comes from the sun through it, so it casts nothing.
    GameObject& ceiling = AddMesh(decor, "Ceiling", Box({len + 0.2f, 0.1f, len + 0.2f}, Hex("#FFF8EC")),
                                  {0, 2.55f, 0}, {}, false)
                              .gameObject();
    // The lamp's parts are children of the ceiling and placed relative to its centre at 2.55. The
    // cord, 0.35 long and centred 0.22 below that, therefore begins at the ceiling's underside at
    // 2.5.
    AddMesh(ceiling, "Cord", Cylinder(0.01f, 0.35f, 6, Hex("#5D4037")), {0, -0.22f, 0.3f}, {}, false);
    AddMesh(ceiling, "Shade", Cone(0.26f, 0.2f, 18, Hex("#FFCC80")), {0, -0.58f, 0.3f}, {}, false);
    AddMesh(ceiling, "Bulb", Sphere(0.08f, 10, 6, Hex("#FFF9C4")), {0, -0.6f, 0.3f}, {}, false);
    // Gives the location a handle on the ceiling; cord, shade and bulb hang beneath the same
    // object.
    root.GetComponent<LocationBase>()->ceiling = &ceiling;
    // A picture on the wall and a potted plant in a corner.
    GameObject& picture = AddEmpty(decor, "Picture", {-kEdge + 0.02f, 1.5f, 0.8f}, {0, 90, 0});
    // Unlike the papered walls, the picture has its front on local +z. The holder's yaw of 90
    // turns that to +x, from the left wall into the room, and the 0.04 deep frame has its back on
    // the wall's face.
    AddMesh(picture, "Frame", RoundedBox({0.7f, 0.5f, 0.04f}, 0.015f, 1, Hex("#8D6E63")), {}, {}, false);
    AddMesh(picture, "Canvas", Box({0.6f, 0.4f, 0.01f}, Hex("#B3E5FC")), {0, 0, 0.02f}, {}, false);
    AddMesh(picture, "Hill", Sphere(0.2f, 10, 6, Hex("#81C784")), {0.05f, -0.2f, 0.02f}, {}, false);
    AddMesh(picture, "Sun", Sphere(0.05f, 10, 6, Hex("#FFD54F")), {-0.18f, 0.1f, 0.025f}, {}, false);
    GameObject& plant = AddEmpty(decor, "Plant", {2.55f, 0, 2.55f});
    // The profile goes up the outside to the rim at 0.3, then in and slightly down to the axis at
    // 0.28, which closes the pot with a shallow filling.
    AddMesh(plant, "Pot",
            models::Lathe({{0, 0}, {0.12f, 0}, {0.16f, 0.3f}, {0.14f, 0.3f}, {0, 0.28f}}, 16, Hex("#E57357")),
            {});
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(72.0f * static_cast<float>(i));
        AddMesh(plant, "Leaf", Sphere(0.12f, 10, 6, Hex(i % 2 ? "#66BB6A" : "#43A047")),
                {std::cos(a) * 0.1f, 0.45f + 0.05f * static_cast<float>(i % 2), std::sin(a) * 0.1f}, {},
                true);
    }
}

// Same order as the yard, for the same reason: the LocationBase must be there before the ground,
// the ceiling and the slots are stored in it.
void BuildRoom(GameObject& root) {
    root.AddComponent<LocationBase>();
    AddGround(root, Hex("#A8764E"), Hex("#7A5030"));
    AddRoomSurroundings(root);
    AddCameraWalls(root, kRoomCeiling, true);
    AddSlots(root);
}

}  // namespace

// An entry's position in this list is its slot number: AddSlots names the objects Slot0 to Slot15
// from it and fills the holder in the same order. Inserting or reordering entries renumbers the
// slots in the yard and the room alike. The list is built on the first call and shared afterwards.
const std::vector<glm::vec3>& SlotPositions() {
    // Round the edge, clockwise from the far left corner as the player first sees it; the last
    // one stands a little in, on the right.
    static const std::vector<glm::vec3> slots = {
        {-2.25f, 0, 2.3f},  {-1.1f, 0, 2.35f},  {0.2f, 0, 2.35f},  {1.3f, 0, 2.35f},
        {2.3f, 0, 2.3f},    {2.35f, 0, 1.1f},   {2.35f, 0, -0.1f}, {2.35f, 0, -1.3f},
        {2.3f, 0, -2.35f},  {1.0f, 0, -2.4f},   {-1.0f, 0, -2.4f}, {-2.3f, 0, -2.35f},
        {-2.35f, 0, -1.3f}, {-2.35f, 0, -0.1f}, {-2.35f, 0, 1.1f}, {1.6f, 0, -0.3f},
    };
    return slots;
}

// Only pairs the name with the build function; the yard's objects are made when BuildYard is run
// on a root object, not here.
Prefab YardTemplate() {
    return Prefab{"Yard", BuildYard};
}
Prefab RoomTemplate() {
    return Prefab{"Room", BuildRoom};
}

}  // namespace purr::stage
