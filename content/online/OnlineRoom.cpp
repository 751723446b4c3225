// The park of the online room; see OnlineRoom.h.
#include "content/online/OnlineRoom.h"

#include <cmath>

#include "content/online/OnlineRoomAnchors.h"
#include "content/online/StageParts.h"
#include "content/sounds/Sounds.h"
#include "content/stage/Stage.h"
#include "online/AssetContainer_Online.h"
#include "online/SkyOnline.h"
#include "online/SlotHolderOnline.h"
#include "online/StageGenerator_Online.h"
#include "online/StageGimmicks.h"
#include "online/TeleportOnline.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "play/CloudGenerator.h"
#include "sound/SE_Rain.h"

namespace purr::online_stage {

using namespace platform;
using models::Box;
using models::Cone;
using models::Cylinder;
using models::RoundedBox;
using models::Sphere;
using models::Torus;

namespace {

constexpr float kPi = 3.14159265f;

// The rain falls round the camera wherever it goes, so a small cloud of drops covers the room.
class RainFollow : public Component {
protected:
    void LateUpdate() override {
        // Without a main camera the rain stays where it last was.
        if (Camera* cam = Camera::Main(engine())) {
            const glm::vec3 at = cam->transform().Position();
            transform().SetPosition({at.x, at.y + 4.5f, at.z});
        }
    }
};

std::shared_ptr<const Prefab> RainTemplate() {
    // Built on the first call and shared by later ones.
    static const auto rain = std::make_shared<const Prefab>(Prefab{"Rain", [](GameObject& root) {
        auto& fx = root.AddComponent<ParticleEffect>();
        // The preset replaces the whole settings object, so it has to come before the individual
        // changes below.
        fx.settings = ParticleSettings::Rain();
        fx.settings.emitBox = {14.0f, 0.5f, 14.0f};
        fx.settings.rate = 900.0f;
        // A rate of 900 with a lifetime of 0.8 keeps about 720 drops alive, below this cap.
        // Raising the rate or the lifetime means checking the cap too.
        fx.settings.maxParticles = 1200;
        fx.settings.lifetimeMin = fx.settings.lifetimeMax = 0.8f;
        fx.duration = 5.0f;
        fx.loop = true;
        root.AddComponent<RainFollow>();
    }});
    return rain;
}

// Makes a new sky on every call. It is handed out as const, so its colours and amounts are settled
// here.
std::shared_ptr<const SkyMaterial> Sky(const char* name, Color top, Color horizon, Color bottom, float stars,
                                       float clouds, float glow) {
    auto s = std::make_shared<SkyMaterial>();
    s->name = name;
    s->top = top;
    s->horizon = horizon;
    s->bottom = bottom;
    s->stars = stars;
    s->clouds = clouds;
    s->sunGlow = glow;
    return s;
}

// Stacks thin discs and boxes at slightly different heights, so that no two differently coloured
// tops share a plane and flicker. The lawn's top is at y = 0, the meadow's at -0.02, the paths' at
// 0.014 and the plaza's at 0.015, so the plaza covers a path where they overlap.
void Ground(Engine& e, GameObject& room) {
    GameObject& g = Empty(room, "Ground", {0, 0, 0});
    // The lawn: a wide disc with a darker rim outside the hedge.
    Paint(g, "Lawn", Cylinder(kGroundRadius, 0.1f, 72, Hex("#7BC86C")), {0, -0.05f, 0}, {}, glm::vec3(1), false);
    Paint(g, "Meadow", Cylinder(kGroundRadius + 14.0f, 0.1f, 72, Hex("#6AB65C")), {0, -0.07f, 0}, {}, glm::vec3(1),
          false);
    auto& ground = g.AddComponent<BoxCollider>();
    // The collider is a square round the lawn's disc, with the same thickness and centre height,
    // so its top is also at y = 0. Move it together with the lawn, or things will float above the
    // grass or sink into it.
    ground.SetSize({kGroundRadius * 2.0f, 0.1f, kGroundRadius * 2.0f});
    ground.SetCenter({0, -0.05f, 0});
    // The plaza and its paths to the two rows.
    Paint(g, "Plaza", Cylinder(3.6f, 0.02f, 48, Hex("#D2B990")), {0, 0.005f, 0}, {}, glm::vec3(1), false);
    Paint(g, "PlazaRim", Torus(3.6f, 0.08f, 48, 6, Hex("#C9AE82")), {0, 0.01f, 0}, {}, {1, 0.3f, 1}, false);
    // Runs from the plaza's edge at z = 3.6 to z = 12.2, the far side of the northern row's path.
    // Both have the same colour and height, so the overlap doesn't show.
    Paint(g, "PathNorth", Box({1.6f, 0.02f, 8.6f}, Hex("#D3BE98")), {0, 0.004f, 7.9f}, {}, glm::vec3(1), false);
    Paint(g, "PathSouth", Box({1.6f, 0.02f, 6.4f}, Hex("#D3BE98")), {0, 0.004f, -6.8f}, {}, glm::vec3(1), false);
    Paint(g, "PathRow_N", Box({42.0f, 0.02f, 1.6f}, Hex("#D3BE98")), {0, 0.004f, 11.4f}, {}, glm::vec3(1), false);
    Paint(g, "PathRow_S", Box({50.0f, 0.02f, 1.6f}, Hex("#D3BE98")), {0, 0.004f, -12.8f}, {}, glm::vec3(1), false);
    (void)e;
}

// The spawn circle: a soft ring with paw prints, where every pet comes into the room.
void SpawnCircle(GameObject& room) {
    GameObject& range = Empty(room, kSpawnRange, {0, 0, 0});
    // 2.4 across, the diameter of the disc painted below; change the two together.
    range.transform().SetLocalScale({2.4f, 1.0f, 2.4f});
    Paint(room, "SpawnRing", Torus(1.25f, 0.05f, 40, 6, Hex("#FF8A65")), {0, 0.03f, 0}, {}, {1, 0.25f, 1}, false);
    Paint(room, "SpawnDisc", Cylinder(1.2f, 0.01f, 40, Hex("#F5C9A0")), {0, 0.02f, 0}, {}, glm::vec3(1), false);
    for (int i = 0; i < 6; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 6.0f;
        // Each layer clears the one beneath: the disc's top is at 0.025 and the paws start at
        // 0.029.
        const glm::vec3 at{std::cos(a) * 0.75f, 0.032f, std::sin(a) * 0.75f};
        Paint(room, "Paw", Cylinder(0.09f, 0.006f, 14, Hex("#EF8F4F")), at, {}, glm::vec3(1), false);
        for (int t = -1; t <= 1; ++t) {
            // Toes sit half a radian apart on the outer side of the paw, so the six prints point
            // away from the centre. The farthest toe reaches 0.75 + 0.13 + 0.035 = 0.915, well
            // inside the disc's 1.2.
            const float b = a + 0.5f * static_cast<float>(t);
            Paint(room, "Toe", Cylinder(0.035f, 0.006f, 10, Hex("#EF8F4F")),
                  at + glm::vec3(std::cos(b) * 0.13f, 0, std::sin(b) * 0.13f), {}, glm::vec3(1), false);
        }
    }
}

void Hedge(GameObject& room) {
    GameObject& hedge = Empty(room, "Hedge", {0, 0, 0});
    constexpr int kSegments = 64;
    const float len = 2.0f * kPi * kHedgeRadius / kSegments + 0.1f;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
        const glm::vec3 at{std::sin(a) * kHedgeRadius, 0, std::cos(a) * kHedgeRadius};
        const float yaw = glm::degrees(a) + 90.0f;
        Paint(hedge, "Bush", RoundedBox({len, 1.1f, 1.0f}, 0.4f, 2, Hex(i % 2 ? "#4E9A47" : "#57A64F")),
              at + glm::vec3(0, 0.55f, 0), {0, yaw, 0});
        // Twice the 1.75 offset is the box's height, so it stands on y = 0 like the bush but rises
        // to 3.5 where the bush ends at 1.1.
        Solid(hedge, "HedgeWall", {len, 3.5f, 1.0f}, at + glm::vec3(0, 1.75f, 0), {0, yaw, 0});
    }
    // Trees beyond the hedge, and a few between the rows.
    for (int i = 0; i < 28; ++i) {
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / 28.0f;
        // The index picks one of three distances, 3, 5.2 or 7.4 beyond the hedge's radius, which
        // gives an uneven belt that is the same on every run.
        const float r = kHedgeRadius + 3.0f + static_cast<float>(i % 3) * 2.2f;
        GameObject& tree = Empty(hedge, "Tree", {std::sin(a) * r, 0, std::cos(a) * r});
        // i · 7 modulo 5 runs through 0, 2, 4, 1, 3, so neighbours differ in height, between 3.2
        // and 5.2.
        const float h = 3.2f + static_cast<float>((i * 7) % 5) * 0.5f;
        Paint(tree, "Trunk", Cylinder(0.25f, h * 0.5f, 10, Hex("#8D6E63")), {0, h * 0.25f, 0});
        // The parts scale with h and overlap: at h = 3.2 the trunk ends at 1.6 while the crown
        // spans about 1.14 to 3.21, so no gap opens between them at any height.
        Paint(tree, "Crown", Sphere(h * 0.36f, 14, 9, Hex(i % 2 ? "#66BB6A" : "#4CAF50")), {0, h * 0.68f, 0}, {},
              {1, 0.9f, 1});
    }
}

void Flowers(GameObject& room) {
    // Small beds of flowers at the foot of the circle slots' ring, to give the lawn some colour.
    const char* colors[] = {"#FF8A80", "#FFD54F", "#B39DDB", "#F48FB1", "#FFFFFF"};
    for (int i = 0; i < kCircleSlots; ++i) {
        // Beds sit on whole steps and the circle slots on half steps, so each bed lies in the gap
        // between two slots.
        const float a = 2.0f * kPi * static_cast<float>(i) / kCircleSlots;
        const float r = kCircleRing + 2.6f;
        GameObject& bed = Empty(room, "FlowerBed", {std::sin(a) * r, 0, std::cos(a) * r});
        for (int f = 0; f < 5; ++f) {
            // 1.3 radians is about 74°, so five flowers go almost evenly once round the bed.
            const float b = static_cast<float>(f) * 1.3f;
            const glm::vec3 at{std::cos(b) * 0.35f, 0, std::sin(b) * 0.35f};
            Paint(bed, "Stem", Cylinder(0.012f, 0.22f, 5, Hex("#388E3C")), at + glm::vec3(0, 0.11f, 0), {},
                  glm::vec3(1), false);
            // The five flowers of a bed show all five colours, and each bed starts one colour
            // further on. The flattened bloom reaches down to about 0.20, which hides the stem's
            // end at 0.22.
            Paint(bed, "Bloom", Sphere(0.06f, 8, 5, Hex(colors[(i + f) % 5])), at + glm::vec3(0, 0.24f, 0), {},
                  {1, 0.6f, 1}, false);
        }
    }
}

// Slot markers: a lighter patch of lawn under each circle slot, so an empty one reads as a place.
void Slots(GameObject& room, SlotHolderOnline& holder) {
    for (int i = 0; i < kCircleSlots; ++i) {
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / kCircleSlots;
        GameObject& s = Empty(room, "Slot_C_" + std::to_string(i),
                              {std::sin(a) * kCircleRing, 0, std::cos(a) * kCircleRing});
        s.AddComponent<SlotOnline>().type = SlotOnline::Type::Circle;
        // The patch's top is at 0.008, above the lawn but below the paths.
        Paint(s, "Patch", Cylinder(1.6f, 0.01f, 36, Hex("#8FD47F")), {0, 0.003f, 0}, {}, glm::vec3(1), false);
        holder.slots_circle.push_back(&s.transform());
    }
    for (int i = 0; i < 3; ++i) {
        // Three places at x = -14, 0 and 14, behind the northern path.
        GameObject& s = Empty(room, "Slot_B_" + std::to_string(i), {-14.0f + 14.0f * static_cast<float>(i), 0, 17.6f});
        s.AddComponent<SlotOnline>().type = SlotOnline::Type::Big;
        holder.slots_big.push_back(&s.transform());
    }
    for (int i = 0; i < 5; ++i) {
        GameObject& s =
            Empty(room, "Slot_R_" + std::to_string(i), {-21.0f + 10.5f * static_cast<float>(i), 0, -16.4f});
        // Five places at x = -21, -10.5, 0, 10.5 and 21, behind the southern path.
        s.AddComponent<SlotOnline>().type = SlotOnline::Type::Rectangle;
        holder.slots_rect.push_back(&s.transform());
    }
}

void TeleportPoints(GameObject& room) {
    const glm::vec3 points[] = {{-7.0f, 0, 12.6f}, {7.0f, 0, 12.6f}, {-12.0f, 0, -11.2f},
                                {12.0f, 0, -11.2f}, {16.5f, 0, 0.5f}, {-16.5f, 0, 0.5f}};
    int i = 0;
    for (const glm::vec3& p : points) {
        GameObject& t = Empty(room, "Telepos_" + std::to_string(i++), p + glm::vec3(0, 0.005f, 0));
        // The tag goes on the point itself, not on the painted pad, so the tagged position is the
        // pad's centre close to the ground.
        t.SetTag(TeleportOnline::kTag);
        Paint(t, "Pad", Cylinder(0.42f, 0.03f, 28, Hex("#81D4FA")), {0, 0.01f, 0}, {}, glm::vec3(1), false);
        Paint(t, "PadRing", Torus(0.42f, 0.035f, 28, 6, Hex("#0288D1")), {0, 0.03f, 0}, {}, {1, 0.5f, 1}, false);
        // An extruded outline stands upright in the xy plane; 90° about x lays it flat. Both of
        // its sides have a cap, so a star shows whichever one ends up on top.
        Paint(t, "PadStar", models::Extrusion(models::StarOutline(5, 0.2f, 0.09f), 0.01f, Hex("#FFF176")),
              {0, 0.035f, 0}, {90, 0, 0}, glm::vec3(1), false);
    }
}

// The builder keeps the colour as a pointer, so the text must outlive the prefab; the literals
// passed in this file do.
std::shared_ptr<const Prefab> BallTemplate(const char* color, float radius) {
    return std::make_shared<const Prefab>(Prefab{"BallOnline", [color, radius](GameObject& root) {
        root.SetTag("Ball");
        // The root is at the ball's lowest point. Sphere, band and collider are all raised by one
        // radius, and must stay together or the ball will roll out of line with its shape.
        Paint(root, "Ball", Sphere(radius, 18, 12, Hex(color)), {0, radius, 0});
        // The band reaches 1.07 radii from the centre, so it stands out slightly from the ball: by
        // 8.4 mm at a radius of 0.12. The collider ignores this.
        Paint(root, "Band", Torus(radius * 0.99f, radius * 0.08f, 24, 6, Hex("#FFFFFF")), {0, radius, 0},
              {90, 0, 0});
        auto& sphere = root.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetCenter({0, radius, 0});
        auto& rb = root.AddComponent<Rigidbody>();
        rb.SetMass(0.5f);
        rb.SetDrag(0.5f);
        rb.SetAngularDrag(0.5f);
        auto& ball = root.AddComponent<BallOnline>();
        ball.rb = &rb;
        ball.randomInitPos = true;
    }});
}

}  // namespace

// Puts up the whole room: first the scenery, then the fall net, balls, VR extras and weather, and
// last the slots and the generator that uses them. The order follows the pointers, as the
// generator needs a filled slot holder and the sky, and the VR floor needs the lawn. The sun and
// the container are kept by pointer, so both must outlive the room. The result points at two
// components that belong to objects made here.
OnlineRoom BuildOnlineRoom(Engine& e, AssetContainer_Online& container, Light& sun) {
    // Comes ahead of the building because the trampoline prefab is loaded by name further down.
    RegisterOnlineStageTemplates();
    OnlineRoom out;
    GameObject& room = e.CreateGameObject("OnlineRoom");
    Ground(e, room);
    SpawnCircle(room);
    Hedge(room);
    Flowers(room);
    TeleportPoints(room);
    GameObject& spots = Empty(room, "WorkSpots", {0, 0, 0});
    // The spots are bare positions with a heading, taken from a shared table; nothing is drawn for
    // them.
    for (const WorkSpot& w : kWorkSpots) Empty(spots, w.name, w.position, {0, w.yaw, 0});

    // Whoever falls off the stage is caught and put back in the middle.
    GameObject& fall = e.CreateGameObject("FallCatch");
    auto& net = fall.AddComponent<BoxCollider>();
    net.SetSize({220.0f, 1.0f, 220.0f});
    net.SetTrigger(true);
    // The net is 1 thick, so it fills y = -3.5 to -2.5, clear of the ground's collider, which ends
    // at -0.1. As a trigger it reports contact without holding anything up.
    fall.transform().SetPosition({0.0f, -3.0f, 0.0f});

    // A few balls to kick about the plaza; each client lays them out for itself.
    const char* ballColors[] = {"#E53935", "#42A5F5", "#FFCA28"};
    for (const char* c : ballColors) {
        auto prefab = BallTemplate(c, 0.12f);
        // Every ball starts from this same spot with no rotation, since glm takes w first; the
        // prefab sets randomInitPos.
        e.Instantiate(*prefab, {0, 0.02f, 0}, glm::quat(1, 0, 0, 0), &room.transform());
    }

    // What only VR glasses show: a floor in another look, and floating crystals about the plaza.
    auto& vr = room.AddComponent<OnlineVR>();
    // The path is made of names given in Ground. If either is changed there, the lookup finds
    // nothing and the VR floor is left unset without an error.
    if (Transform* lawn = room.transform().Find("Ground/Lawn")) vr.floorMR = lawn->Owner().GetComponent<MeshRenderer>();
    vr.mat_vr = std::make_shared<Material>(Color{0.35f, 0.95f, 0.9f, 1.0f});
    vr.mat_vr->lit = false;
    GameObject& vrObjs = Empty(room, "OnlineVRObj", {0, 0, 0});
    auto& crystals = vrObjs.AddComponent<OnlineVRObj>();
    crystals.objs.push_back(std::make_shared<const Prefab>(Prefab{"VRCrystal", [](GameObject& root) {
        // A sphere of 6 segments and 3 rings has 24 triangles; flat shading turns them into
        // facets, which makes the shape look cut.
        auto& r = Own(root, "Crystal", models::FlatShaded(Sphere(0.35f, 6, 3)), Color{0.6f, 1.0f, 0.95f, 0.7f},
                      {0, 1.4f, 0}, {}, BlendMode::Additive);
        r.castShadows = false;
    }}));
    crystals.x_min = -6.0f, crystals.x_max = 6.0f, crystals.z_min = -6.0f, crystals.z_max = 6.0f;

    // The weather.
    GameObject& skyObj = e.CreateGameObject("SkyOnline");
    auto& sky = skyObj.AddComponent<SkyOnline>();
    // A plain pointer to the caller's light, which has to stay alive while this sky is in use.
    sky.dirLight = &sun;
    sky.skybox_night = stage::NightSky();
    // The zero leaves out the stars, and the low last value keeps the sun's glow faint behind the
    // clouds. The night version below has no glow at all.
    sky.skybox_dayCloud = Sky("DayCloud", ColorOf("#9FAEBB"), ColorOf("#D5DCE2"), ColorOf("#8FA39A"), 0, 0.9f, 0.05f);
    sky.skybox_nightCloud =
        Sky("NightCloud", ColorOf("#1B2236"), ColorOf("#2C3550"), ColorOf("#1C2630"), 0, 0.8f, 0.0f);
    sky.rainEffect = RainTemplate();
    // The sound sits on the same object as the sky that holds the pointer to it.
    sky.se_Rain = &sounds::AddRain(skyObj);
    GameObject& cloudHolder = e.CreateGameObject("CloudGenerator");
    cloudHolder.transform().SetPosition({-60.0f, 14.0f, 40.0f});
    cloudHolder.transform().SetLocalScale({50.0f, 6.0f, 50.0f});
    auto& clouds = cloudHolder.AddComponent<CloudGenerator>();
    clouds.clouds = stage::CloudTemplates();
    clouds.interval = 10.0f;
    // The sky gets the whole object here, not the CloudGenerator component on it.
    sky.cloudGenerator = &cloudHolder;
    // These are the engine's own settings, taken by reference, so the changes below reach beyond
    // the objects of this room.
    RenderSettings& look = RenderSettings::Of(e);
    look.shadowDistance = 18.0f;
    // A park in full sun: a little less fill than indoors, so the light colours keep their hue.
    look.ambient = Color{0.5f, 0.48f, 0.45f, 1.0f};
    look.fog = true;
    look.fogStart = 30.0f;
    look.fogEnd = 90.0f;

    // The slots and the stage on them.
    GameObject& stageObj = e.CreateGameObject("StageGenerator_Online");
    auto& holder = stageObj.AddComponent<SlotHolderOnline>();
    // Fills the holder before the generator is even created, so the generator is never attached to
    // an empty list of slots.
    Slots(room, holder);
    auto& generator = stageObj.AddComponent<StageGenerator_Online>();
    generator.slotHolder = &holder;
    // A separate object at the top level, so what is put under it stays apart from the room's
    // fixed scenery.
    generator.objHolder = &e.CreateGameObject("SlotObjs").transform();
    generator.trampoline = Resources::Load<Prefab>("Online/Trampoline");
    generator.container = &container;
    generator.skyOnline = &sky;
    out.stageGenerator = &generator;
    out.teleport = &e.CreateGameObject("TeleportOnline").AddComponent<TeleportOnline>();
    return out;
}

}  // namespace purr::online_stage
