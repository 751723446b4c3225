// The tiles: 15 × 15 toy playgrounds of blocks, ramps up to decks, and cars driving round their
// waypoints. Each has at least two collect points of every level, on the ground or on decks that
// ramps lead to (so the walkable surface reaches every one), and two start points in the open.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/mission/MissionContent.h"
#include "content/models/Icons.h"
#include "content/models/Models.h"
#include "content/stage/StageKit.h"
#include "mission/CollectPoint.h"
#include "mission/MissionWP.h"
#include "mission/MovingTargetItem.h"
#include "mission/TipHolder.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/resources/Resources.h"

namespace purr::mission_content {

using namespace platform;
using models::Hex;

namespace {

// A block of the playground: drawn rounded, collides as its box.
GameObject& Block(GameObject& tile, const glm::vec3& centre, const glm::vec3& size, const char* color,
                  float yaw = 0.0f) {
    GameObject& o = stage::AddEmpty(tile, "Block", centre, {0.0f, yaw, 0.0f});
    const float round = std::min(0.04f, std::min(size.x, std::min(size.y, size.z)) * 0.3f);
    o.AddComponent<MeshRenderer>(models::Share(models::RoundedBox(size, round, 2, Hex(color))),
                                 models::PaintedMaterial());
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

// A block standing on the ground: `base` is where its foot's middle is.
GameObject& Stand(GameObject& tile, float x, float z, const glm::vec3& size, const char* color, float yaw = 0.0f) {
    return Block(tile, {x, size.y * 0.5f, z}, size, color, yaw);
}

// A wedge rising `rise` over `run` along its local +z, `width` across; the low edge on its origin.
GameObject& Ramp(GameObject& tile, const glm::vec3& foot, float yaw, float run, float rise, float width,
                 const char* color) {
    GameObject& o = stage::AddEmpty(tile, "Ramp", foot, {0.0f, yaw, 0.0f});
    const float w = width * 0.5f;
    const std::array<glm::vec3, 6> p = {glm::vec3(-w, 0, 0), glm::vec3(w, 0, 0), glm::vec3(-w, 0, run),
                                        glm::vec3(w, 0, run), glm::vec3(-w, rise, run), glm::vec3(w, rise, run)};
    // Counter-clockwise seen from outside.
    const std::vector<std::array<int, 3>> faces = {{0, 4, 5}, {0, 5, 1}, {0, 1, 3}, {0, 3, 2},
                                                   {2, 3, 5}, {2, 5, 4}, {0, 2, 4}, {1, 5, 3}};
    auto collision = std::make_shared<TriangleMesh>();
    Mesh mesh;
    const glm::vec4 c = Hex(color);
    for (const auto& f : faces) {
        const glm::vec3 n = glm::normalize(glm::cross(p[f[1]] - p[f[0]], p[f[2]] - p[f[0]]));
        for (int i : f) {
            Vertex v;
            v.position = p[static_cast<size_t>(i)];
            v.normal = n;
            v.color = c;
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back(v);
            collision->indices.push_back(static_cast<std::uint32_t>(i));
        }
    }
    collision->vertices.assign(p.begin(), p.end());
    mesh.RecalculateBounds();
    o.AddComponent<MeshRenderer>(models::Share(std::move(mesh)), models::PaintedMaterial());
    o.AddComponent<MeshCollider>().SetMesh(collision);
    return o;
}

// A deck at `height` with a ramp up to it from the side facing `rampYaw` (0: ramp runs up +z and
// meets the deck's -z side).
void Deck(GameObject& tile, float x, float z, glm::vec2 size, float height, float rampYaw, const char* deckColor,
          const char* rampColor) {
    Stand(tile, x, z, {size.x, height, size.y}, deckColor);
    const float run = height / 0.42f;  // about 23 degrees
    const float rad = glm::radians(rampYaw);
    const glm::vec3 dir(std::sin(rad), 0.0f, std::cos(rad));  // the way up
    const float half = (std::abs(dir.x) > 0.5f ? size.x : size.y) * 0.5f;
    const glm::vec3 foot = glm::vec3(x, 0.0f, z) - dir * (half + run);
    Ramp(tile, foot, rampYaw, run + 0.02f, height, 0.7f, rampColor);
}

// A round trampoline: each bounce higher (1.3, 1.9, 3 times a jump), then low again.
void Trampoline(GameObject& tile, float x, float z) {
    GameObject& o = stage::AddEmpty(tile, "Trampoline", {x, 0.0f, z});
    o.SetTag("Trampoline");
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize({0.9f, 0.16f, 0.9f});
    box.SetCenter({0.0f, 0.08f, 0.0f});
    stage::AddMesh(o, "Frame", models::Torus(0.42f, 0.05f, 24, 8, Hex("#FF7043")), {0, 0.14f, 0});
    stage::AddMesh(o, "Mat", models::Cylinder(0.4f, 0.02f, 24, Hex("#29B6F6")), {0, 0.13f, 0});
    for (int i = 0; i < 4; ++i) {
        const float a = glm::radians(45.0f + 90.0f * static_cast<float>(i));
        stage::AddMesh(o, "Leg", models::Cylinder(0.03f, 0.13f, 8, Hex("#546E7A")),
                       {std::cos(a) * 0.38f, 0.065f, std::sin(a) * 0.38f});
    }
    auto& voice = o.AddComponent<AudioSource>();
    voice.clip = Resources::Load<AudioClip>("Voices/Trampoline");
    voice.spatialBlend = 0.5f;
}

void Point(GameObject& tile, float x, float y, float z, int level) {
    GameObject& o = stage::AddEmpty(tile, "TargetPoint", {x, y, z});
    o.SetTag("TargetPoint");
    o.AddComponent<CollectPoint>().level = level;
}

void StartAt(GameObject& tile, float x, float z) {
    GameObject& o = stage::AddEmpty(tile, "StartPoint", {x, 0.0f, z});
    o.SetTag("StartPoint");
}

// A toy car driving round the given corners (tile coordinates, on the ground).
void Car(GameObject& tile, const std::vector<glm::vec2>& corners, float speed, const char* color) {
    GameObject& car = stage::AddEmpty(tile, "MovingCar", {corners[0].x, 0.0f, corners[0].y});
    car.SetTag("MovingCar");
    car.SetLayer(kCarLayer);
    auto& box = car.AddComponent<BoxCollider>();
    box.SetSize({0.62f, 0.36f, 1.0f});
    box.SetCenter({0.0f, 0.24f, 0.0f});
    stage::AddMesh(car, "Body", models::RoundedBox({0.62f, 0.24f, 1.0f}, 0.07f, 2, Hex(color)), {0, 0.2f, 0});
    stage::AddMesh(car, "Cabin", models::RoundedBox({0.5f, 0.16f, 0.5f}, 0.06f, 2, Hex("#E3F2FD")),
                   {0, 0.36f, -0.12f});
    auto& mover = car.AddComponent<MovingTargetItem>();
    mover.moveSpeed = speed;
    mover.rotSpeed = 4.0f;
    mover.wheelSpeed = speed / 0.1f * 57.3f;
    for (float wx : {-0.32f, 0.32f})
        for (float wz : {-0.34f, 0.34f}) {
            GameObject& axle = stage::AddEmpty(car, "Wheel", {wx, 0.1f, wz});
            stage::AddMesh(axle, "Tyre", models::Cylinder(0.1f, 0.07f, 12, Hex("#37474F")), {0, 0, 0},
                           {0.0f, 0.0f, 90.0f});
            stage::AddMesh(axle, "Hub", models::Box({0.075f, 0.05f, 0.12f}, Hex("#ECEFF1")), {0, 0, 0});
            mover.wheels.push_back(&axle.transform());
        }
    std::vector<MissionWP*> wps;
    for (const glm::vec2& c : corners) {
        GameObject& wp = stage::AddEmpty(tile, "MissionWP", {c.x, 0.24f, c.y});
        wp.SetTag("Waypoint");
        wp.SetLayer(kIgnoreRaycastLayer);
        auto& s = wp.AddComponent<SphereCollider>();
        s.SetRadius(0.15f);
        s.SetTrigger(true);
        wps.push_back(&wp.AddComponent<MissionWP>());
    }
    for (size_t i = 0; i < wps.size(); ++i) wps[i]->next = &wps[(i + 1) % wps.size()]->transform();
    mover.target = &wps[1 % wps.size()]->transform();
}

void Ground(GameObject& tile, const char* color, const char* stripe) {
    GameObject& g = Block(tile, {0.0f, -0.1f, 0.0f}, {15.0f, 0.2f, 15.0f}, color);
    g.SetName("Ground");
    // A road-like stripe and tufts: something for the eye to measure speed by.
    for (int i = -3; i <= 3; ++i)
        stage::AddMesh(tile, "Tuft", models::Box({0.5f, 0.005f, 0.5f}, Hex(stripe)),
                       {static_cast<float>(i) * 2.1f, 0.003f, static_cast<float>((i * 37) % 5) * 1.3f - 2.6f}, {0, 45, 0},
                       false);
}

// --- the four tiles of the courses ---

void TileBlocks(GameObject& t) {
    Ground(t, "#72C062", "#5FAE50");
    StartAt(t, -6.0f, -6.0f);
    StartAt(t, 6.0f, -6.2f);
    // Toy blocks, small ones to hop over and big ones to go round.
    Stand(t, -3.0f, -3.5f, {0.5f, 0.3f, 0.5f}, "#FFB74D");
    Stand(t, -2.2f, -3.0f, {0.5f, 0.3f, 0.5f}, "#4FC3F7", 20);
    Stand(t, 2.5f, -4.0f, {1.6f, 1.4f, 1.6f}, "#E57373");
    Stand(t, 2.5f, -4.0f + 1.2f, {0.8f, 0.4f, 0.8f}, "#FFF176");
    Stand(t, -5.0f, 1.0f, {1.0f, 1.8f, 3.0f}, "#9575CD");
    Stand(t, 0.0f, 1.5f, {3.2f, 1.2f, 0.5f}, "#4DB6AC");
    Stand(t, 4.5f, 3.0f, {0.45f, 0.35f, 0.45f}, "#F06292");
    Stand(t, 5.2f, 3.4f, {0.45f, 0.35f, 0.45f}, "#AED581");
    // A deck in the back corner with a ramp, and a taller one past it.
    Deck(t, -4.5f, 5.2f, {2.4f, 2.0f}, 0.5f, 90.0f, "#FFCC80", "#BCAAA4");
    Deck(t, 4.8f, -0.8f, {2.0f, 2.0f}, 0.9f, 180.0f, "#90CAF9", "#BCAAA4");
    Trampoline(t, -1.0f, -5.6f);
    Trampoline(t, 6.4f, -3.0f);  // a way up onto the high deck
    // A car on a loop round the middle wall.
    Car(t, {{-2.2f, -1.2f}, {2.2f, -1.2f}, {2.2f, 3.0f}, {-2.2f, 3.0f}}, 0.9f, "#FF7043");
    Point(t, -6.5f, 0.0f, -3.0f, 1);
    Point(t, 0.0f, 0.0f, -5.5f, 1);
    Point(t, 6.0f, 0.0f, 2.0f, 1);
    Point(t, 0.0f, 0.0f, 2.4f, 2);   // behind the middle wall
    Point(t, -6.6f, 0.0f, 4.0f, 2);
    Point(t, 1.35f, 0.0f, -4.0f, 3);  // in the shade of the big block
    Point(t, -3.6f, 0.0f, 1.0f, 3);
    Point(t, -4.5f, 0.5f, 5.3f, 4);  // on the low deck
    Point(t, 6.6f, 0.0f, 6.6f, 4);
    Point(t, 4.8f, 0.9f, -0.6f, 5);  // on the high deck
    Point(t, -6.8f, 0.0f, 6.8f, 5);
}

void TileMaze(GameObject& t) {
    Ground(t, "#7BBF58", "#69A84A");
    StartAt(t, -6.2f, -6.2f);
    StartAt(t, 6.2f, 6.0f);
    const char* hedge = "#558B2F";
    // Hedges too tall to jump, with gaps to find.
    Stand(t, -3.0f, -4.0f, {0.5f, 1.2f, 7.0f}, hedge);
    Stand(t, 0.5f, 1.0f, {7.0f, 1.2f, 0.5f}, hedge);
    Stand(t, 3.0f, -3.0f, {0.5f, 1.2f, 5.0f}, hedge);
    Stand(t, -2.0f, 4.5f, {0.5f, 1.2f, 4.0f}, hedge);
    Stand(t, 5.0f, 4.0f, {4.0f, 1.2f, 0.5f}, hedge);
    Stand(t, -5.5f, 2.0f, {3.0f, 1.2f, 0.5f}, hedge);
    // Flower boxes to hop.
    Stand(t, 0.0f, -2.0f, {1.2f, 0.3f, 0.4f}, "#F48FB1");
    Stand(t, -5.0f, -1.5f, {0.4f, 0.3f, 1.2f}, "#CE93D8");
    // A lookout in the middle court.
    Deck(t, 0.5f, -5.5f, {1.6f, 1.6f}, 0.7f, 90.0f, "#D7CCC8", "#A1887F");
    Car(t, {{4.6f, -6.6f}, {6.6f, -6.6f}, {6.6f, 1.8f}, {4.6f, 1.8f}}, 0.8f, "#42A5F5");
    Trampoline(t, -4.5f, -4.5f);  // a look over the hedges
    Point(t, -6.0f, 0.0f, -2.5f, 1);
    Point(t, 1.5f, 0.0f, -0.5f, 1);
    Point(t, 6.0f, 0.0f, 3.0f, 1);
    Point(t, -1.5f, 0.0f, -3.5f, 2);
    Point(t, 4.0f, 0.0f, -1.0f, 2);
    Point(t, -4.0f, 0.0f, 4.5f, 3);
    Point(t, 1.5f, 0.0f, 5.5f, 3);
    Point(t, -0.8f, 0.0f, 6.8f, 4);
    Point(t, 1.8f, 0.0f, -6.5f, 4);
    Point(t, 0.5f, 0.7f, -5.5f, 5);  // on the lookout
    Point(t, -6.8f, 0.0f, 6.8f, 5);
}

void TileTower(GameObject& t) {
    Ground(t, "#82C463", "#6CB04F");
    StartAt(t, -6.0f, 6.0f);
    StartAt(t, -6.0f, -6.0f);
    // A tower reached by a deck and a long ramp from it.
    Stand(t, 3.6f, 3.5f, {1.4f, 1.2f, 1.4f}, "#7986CB");
    Deck(t, 0.0f, 3.5f, {1.6f, 1.6f}, 0.6f, 90.0f, "#FFE082", "#BCAAA4");
    Ramp(t, {0.78f, 0.6f, 3.5f}, 90.0f, 2.14f, 0.6f, 0.7f, "#BCAAA4");
    // A lane the cars use, with bollards.
    Car(t, {{-4.0f, -1.5f}, {5.5f, -1.5f}, {5.5f, -0.3f}, {-4.0f, -0.3f}}, 1.2f, "#FFCA28");
    Stand(t, -2.0f, -4.5f, {2.5f, 1.6f, 0.6f}, "#EF9A9A");
    Stand(t, 2.5f, -4.5f, {0.4f, 0.35f, 0.4f}, "#80DEEA");
    Stand(t, 3.2f, -5.2f, {0.4f, 0.35f, 0.4f}, "#80DEEA");
    Stand(t, -5.0f, 2.5f, {0.6f, 1.4f, 2.2f}, "#A5D6A7");
    Trampoline(t, 5.4f, 5.4f);  // beside the tower
    Point(t, -3.5f, 0.0f, 0.8f, 1);
    Point(t, 0.0f, 0.0f, -3.0f, 1);
    Point(t, 6.5f, 0.0f, -4.0f, 1);
    Point(t, -2.0f, 0.0f, -5.6f, 2);  // behind the red wall
    Point(t, -6.2f, 0.0f, 2.5f, 2);
    Point(t, 3.5f, 0.0f, 5.8f, 3);
    Point(t, 6.5f, 0.0f, 2.0f, 3);
    Point(t, 0.0f, 0.6f, 3.5f, 4);  // on the deck
    Point(t, 6.6f, 0.0f, -6.6f, 4);
    Point(t, 3.7f, 1.2f, 3.5f, 5);  // on the tower
    Point(t, -6.8f, 0.0f, -3.8f, 5);
}

void TilePark(GameObject& t) {
    Ground(t, "#6AB865", "#58A555");
    StartAt(t, 6.2f, -6.0f);
    StartAt(t, -6.2f, 0.0f);
    // Benches, a sandpit rim, trees as tall posts, a bridge over a flower bed.
    for (int i = 0; i < 3; ++i) Stand(t, -4.5f + 2.2f * static_cast<float>(i), -5.0f, {1.4f, 0.32f, 0.45f}, "#A1887F");
    Stand(t, 1.05f, 0.0f, {1.1f, 0.25f, 0.3f}, "#FFE0B2");  // the way in, or a hop over the rim
    Stand(t, 2.95f, 0.0f, {1.1f, 0.25f, 0.3f}, "#FFE0B2");
    Stand(t, 2.0f, 2.7f, {3.0f, 0.25f, 0.3f}, "#FFE0B2");
    Stand(t, 0.65f, 1.35f, {0.3f, 0.25f, 2.4f}, "#FFE0B2");
    Stand(t, 3.35f, 1.35f, {0.3f, 0.25f, 2.4f}, "#FFE0B2");
    for (glm::vec2 p : {glm::vec2(-5.5f, 4.5f), glm::vec2(-2.0f, 6.0f), glm::vec2(5.5f, 5.5f), glm::vec2(6.0f, -2.5f)}) {
        Stand(t, p.x, p.y, {0.35f, 1.8f, 0.35f}, "#8D6E63");
        stage::AddMesh(t, "Crown", models::Sphere(0.9f, 12, 8, Hex("#43A047")), {p.x, 2.3f, p.y});
    }
    Stand(t, -2.0f, 1.0f, {0.6f, 1.3f, 4.0f}, "#F48FB1");
    Deck(t, -4.0f, 1.0f, {1.4f, 1.4f}, 0.8f, 0.0f, "#CFD8DC", "#B0BEC5");
    Car(t, {{-6.6f, -2.8f}, {5.0f, -2.8f}}, 1.0f, "#AB47BC");
    Trampoline(t, 0.0f, -1.0f);
    Trampoline(t, 5.2f, 1.2f);
    Point(t, 5.0f, 0.0f, -5.5f, 1);
    Point(t, -6.0f, 0.0f, -1.8f, 1);
    Point(t, 0.0f, 0.0f, 4.5f, 1);
    Point(t, 2.0f, 0.0f, 1.35f, 2);  // in the sandpit
    Point(t, -3.4f, 0.0f, -6.4f, 2);
    Point(t, -0.9f, 0.0f, 1.0f, 3);
    Point(t, 6.5f, 0.0f, 1.0f, 3);
    Point(t, -5.5f, 0.0f, 6.6f, 4);
    Point(t, 4.5f, 0.0f, 6.6f, 4);
    Point(t, -4.0f, 0.8f, 1.0f, 5);  // on the lookout by the flower wall
    Point(t, 6.8f, 0.0f, 6.8f, 5);
}

// The development tile: one of each thing, points of every level in plain view.
void TileTest(GameObject& t) {
    Ground(t, "#8CC870", "#78B45E");
    StartAt(t, 0.0f, -5.0f);
    Stand(t, 0.0f, 0.0f, {1.0f, 0.35f, 1.0f}, "#FFB74D");
    Deck(t, 3.5f, 3.0f, {2.0f, 2.0f}, 0.6f, 0.0f, "#90CAF9", "#BCAAA4");
    Car(t, {{-5.0f, 2.0f}, {-2.0f, 2.0f}, {-2.0f, 5.0f}, {-5.0f, 5.0f}}, 0.8f, "#FF7043");
    Trampoline(t, 0.0f, 4.5f);
    for (int level = 1; level <= 5; ++level) {
        Point(t, -5.0f + 2.2f * static_cast<float>(level - 1), 0.0f, -2.5f, level);
        Point(t, -5.0f + 2.2f * static_cast<float>(level - 1), 0.0f, -1.0f, level);
    }
    Point(t, 3.5f, 0.6f, 3.0f, 5);
}

std::shared_ptr<const Prefab> TileTemplate(const char* name, void (*build)(GameObject&)) {
    return std::make_shared<const Prefab>(Prefab{name, [build](GameObject& root) { build(root); }});
}

}  // namespace

void RegisterMissionTiles() {
    auto colF = std::make_shared<TipHolder>();
    colF->ramdomTips = {TileTemplate("Tip_Blocks", TileBlocks), TileTemplate("Tip_Maze", TileMaze),
                        TileTemplate("Tip_Tower", TileTower), TileTemplate("Tip_Park", TilePark)};
    Resources::Register<TipHolder>("TipHolders/TipHolder_Col_F", colF);
    auto test = std::make_shared<TipHolder>();
    test->ramdomTips = {TileTemplate("Tip_Test", TileTest)};
    Resources::Register<TipHolder>("TipHolders/TipHolder_Test", test);
}

}  // namespace purr::mission_content
