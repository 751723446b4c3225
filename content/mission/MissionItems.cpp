// The four things the pet collects (milk, ice cream, burger, muffin), drawn big enough to spot
// from a few metres and floating a little over their point, their pictures, and the hint marker:
// a bright beacon that shows over walls.
#include <memory>
#include <string>

#include "content/mission/MissionContent.h"
#include "content/models/Icons.h"
#include "content/models/Models.h"
#include "content/stage/StageKit.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Model.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"

namespace purr::mission_content {

using namespace platform;
using models::Hex;

// Declared outside the unnamed namespace, since a declaration inside it would name a different
// function, local to this file.
void RegisterMissionTiles();

namespace {

// The carton is 0.2 high and centred at 0.1, so it stands on y = 0. The band is slightly wider
// than the carton (0.165 against 0.16) to keep their faces from coinciding, and the roof is a box
// turned 45 degrees about X so that one edge forms the ridge.
Model MilkModel() {
    return models::ModelBuilder("Milk")
        .Part("Carton", "", models::RoundedBox({0.16f, 0.2f, 0.16f}, 0.015f, 2, Hex("#FAFAFA")), Hex("#FFFFFF"),
              {0, 0.1f, 0})
        .Part("Band", "", models::Box({0.165f, 0.07f, 0.165f}, Hex("#42A5F5")), Hex("#FFFFFF"), {0, 0.09f, 0})
        .Part("Roof", "", models::Box({0.16f, 0.06f, 0.115f}, Hex("#F5F5F5")), Hex("#FFFFFF"), {0, 0.225f, 0},
              {45, 0, 0}, {1.0f, 0.7f, 0.7f})
        .Part("Drop", "", models::Sphere(0.03f, 10, 6, Hex("#BBDEFB")), Hex("#FFFFFF"), {0, 0.09f, 0.085f})
        .Build();
}

// The half turn about X points the cone's tip down. The balls overlap so no gap shows: the first
// scoop spans 0.15 to 0.29, the second 0.25 to 0.37, and the cherry starts at 0.355.
Model IceModel() {
    models::ModelBuilder b("Ice");
    b.Part("Cone", "", models::Cone(0.06f, 0.18f, 12, Hex("#D7A86E")), Hex("#FFFFFF"), {0, 0.18f, 0}, {180, 0, 0});
    b.Part("Scoop1", "", models::Sphere(0.07f, 14, 8, Hex("#F8BBD0")), Hex("#FFFFFF"), {0, 0.22f, 0});
    b.Part("Scoop2", "", models::Sphere(0.06f, 14, 8, Hex("#FFF9C4")), Hex("#FFFFFF"), {0, 0.31f, 0});
    b.Part("Cherry", "", models::Sphere(0.02f, 8, 6, Hex("#E53935")), Hex("#FFFFFF"), {0, 0.375f, 0});
    return b.Build();
}

// The layers are stacked by their centres, so changing one thickness means moving those above it.
// The cheese's corners reach about 0.12 from the axis, past the lettuce's 0.11, and so stick out.
// The top is a sphere flattened to 0.06 each way, its lower half sunk in the layers.
Model BurgerModel() {
    models::ModelBuilder b("Burger");
    b.Part("Bottom", "", models::Cylinder(0.1f, 0.04f, 16, Hex("#E0A15E")), Hex("#FFFFFF"), {0, 0.03f, 0});
    b.Part("Patty", "", models::Cylinder(0.105f, 0.035f, 16, Hex("#6D4C41")), Hex("#FFFFFF"), {0, 0.065f, 0});
    b.Part("Cheese", "", models::Box({0.17f, 0.01f, 0.17f}, Hex("#FFCA28")), Hex("#FFFFFF"), {0, 0.087f, 0},
           {0, 45, 0});
    b.Part("Lettuce", "", models::Cylinder(0.11f, 0.015f, 16, Hex("#7CB342")), Hex("#FFFFFF"), {0, 0.098f, 0});
    b.Part("Top", "", models::Sphere(0.1f, 16, 8, Hex("#E8A860")), Hex("#FFFFFF"), {0, 0.105f, 0}, {},
           {1.0f, 0.6f, 1.0f});
    return b.Build();
}

Model MuffinModel() {
    models::ModelBuilder b("Muffin");
    // The outline starts and ends at radius 0, which closes the cup at the bottom and the top.
    b.Part("Cup", "", models::Lathe({{0.0f, 0.0f}, {0.07f, 0.0f}, {0.09f, 0.1f}, {0.0f, 0.1f}}, 16, Hex("#FF8A80")),
           Hex("#FFFFFF"));
    b.Part("Top", "", models::Sphere(0.1f, 16, 8, Hex("#8D6E63")), Hex("#FFFFFF"), {0, 0.11f, 0}, {},
           {1.0f, 0.7f, 1.0f});
    for (int i = 0; i < 5; ++i) {
        // 1.26 radians is about a fifth of a full turn, so the five chips are evenly spaced. At
        // 0.055 from the axis the dome's surface is near 0.168, which leaves the chips at 0.165
        // about half sunk.
        const float a = static_cast<float>(i) * 1.26f;
        b.Part("Chip", "", models::Sphere(0.013f, 6, 4, Hex("#3E2723")), Hex("#FFFFFF"),
               {std::cos(a) * 0.055f, 0.165f, std::sin(a) * 0.055f});
    }
    return b.Build();
}

// Turns and bobs the item so that it catches the eye.
class ItemSpin : public Component {
public:
    // Seconds run so far, not an angle; Update scales it for the sine.
    float phase = 0;

protected:
    void Update() override {
        const float dt = engine().Time().deltaTime;
        phase += dt;
        transform().Rotate({0.0f, 70.0f * dt, 0.0f});
        // The height is set afresh from the phase, not added to, so it cannot drift: it swings
        // between 0.07 and 0.13 about every 2.5 seconds. This overwrites any local position given
        // to the object.
        transform().SetLocalPosition({0.0f, 0.1f + 0.03f * std::sin(phase * 2.5f), 0.0f});
    }
};

std::shared_ptr<const Prefab> ItemTemplate(const std::string& name, std::shared_ptr<const Model> model) {
    // The lambda holds its own shared pointer to the model, which keeps the mesh data alive for as
    // long as the template can still be instantiated.
    return std::make_shared<const Prefab>(Prefab{"Mission" + name, [model](GameObject& root) {
        root.SetTag("CollectItem");
        auto& trigger = root.AddComponent<SphereCollider>();
        trigger.SetRadius(0.2f);
        trigger.SetCenter({0, 0.2f, 0});
        trigger.SetTrigger(true);
        root.SetLayer(kIgnoreRaycastLayer);
        // The look is a child so that its scale, spin and bob leave the trigger and the ring on
        // the root unmoved.
        GameObject& look = InstantiateModel(root.engine(), *model, &root.transform(), "Model");
        look.transform().SetLocalScale(glm::vec3(1.3f));
        look.AddComponent<ItemSpin>();
        // A soft ring on the ground under it.
        stage::AddMesh(root, "Ring", models::Torus(0.16f, 0.015f, 20, 6, Hex("#FFF59D")), {0, 0.02f, 0}, {}, false);
    }});
}

class MarkerBob : public Component {
protected:
    void Update() override {
        t_ += engine().Time().deltaTime;
        // Swings between 0.77 and 0.93 around the height the arrow is created at; change both 0.85
        // values together or the arrow jumps on its first update.
        transform().SetLocalPosition({0.0f, 0.85f + 0.08f * std::sin(t_ * 3.0f), 0.0f});
        transform().Rotate({0.0f, 90.0f * engine().Time().deltaTime, 0.0f});
    }
    float t_ = 0;
};

// The arrow is an empty parent, so the cone, flipped to point down, and the shaft bob as one. The
// beam hangs on the root and stays still; 6 long and centred at 4.3, it runs from 1.3 to 7.3, far
// above the 1.6 walls.
std::shared_ptr<const Prefab> HintMarkerTemplate() {
    return std::make_shared<const Prefab>(Prefab{"HintMarker", [](GameObject& root) {
        GameObject& arrow = stage::AddEmpty(root, "Arrow", {0, 0.85f, 0});
        stage::AddMesh(arrow, "Tip", models::Cone(0.22f, 0.36f, 12, Hex("#FF5252")), {0, 0.0f, 0}, {180, 0, 0});
        stage::AddMesh(arrow, "Shaft", models::Cylinder(0.09f, 0.4f, 10, Hex("#FF5252")), {0, 0.5f, 0});
        arrow.AddComponent<MarkerBob>();
        // A thin beam up into the sky, seen over the hedges.
        stage::AddMesh(root, "Beam", models::Cylinder(0.06f, 6.0f, 8, Hex("#FFEB3B")), {0, 4.3f, 0}, {}, false);
    }});
}

}  // namespace

NavBakeSettings StageNavSettings() {
    NavBakeSettings s;
    s.agentRadius = 0.1f;
    s.agentHeight = 0.3f;
    // The sizes are whole numbers of cells: the climb is three cell heights and the radius two
    // cell widths. Keep that in mind when changing the cell sizes.
    s.agentMaxClimb = 0.06f;
    s.agentMaxSlope = 40.0f;
    s.cellSize = 0.05f;
    s.cellHeight = 0.02f;
    s.layerMask = kAllLayers & ~(1u << kCarLayer);  // cars come and go
    return s;
}

void RegisterMissionTemplates() {
    // Later calls return at once, so the models are built and registered a single time.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterMissionTiles();
    const std::pair<const char*, Model (*)()> items[] = {
        {"Milk", MilkModel}, {"Ice", IceModel}, {"Burger", BurgerModel}, {"Muffin", MuffinModel}};
    for (auto& [name, make] : items) {
        // One model is built per item and shared by its template and its picture, so the two
        // match. "Milk" gives "TargetItems/MissionMilk" and "TargetItems/Image/Milk".
        auto model = std::make_shared<const Model>(make());
        Resources::Register<Prefab>(std::string("TargetItems/Mission") + name, ItemTemplate(name, model));
        models::RegisterIcon(std::string("TargetItems/Image/") + name, model, 128);
    }
    Resources::Register<Prefab>("Mission/HintMarker", HintMarkerTemplate());
}

}  // namespace purr::mission_content
