// The visitors of the online room and the props of its jobs.
#include "content/stage/WorkVisitors.h"

#include <cmath>

#include "content/models/Icons.h"
#include "content/models/Models.h"
#include "content/stage/StageKit.h"
#include "economy/WorkHolder.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WorldAnchor.h"

namespace purr::stage {

using namespace platform;
using namespace models;

namespace {

constexpr float kPi = 3.14159265f;
// Applied to the parts on the head bone after the build, so the head measurements in
// MakeHumanFigure are before enlargement.
constexpr float kHeadScale = 1.4f;

// One row of kLooks, read by MakeHumanFigure. The table is sized by kHumanFigureCount: a surplus
// row fails to compile, but a missing one would be zero-filled and leave null colour strings.
struct Look {
    const char* skin;
    const char* shirt;
    const char* legs;
    const char* shoes;
    const char* hair;
    int hairStyle;  // 0 short, 1 long, 2 bun, 3 cap, 4 pigtails, 5 tousled
    bool glasses;
    // The collar uses this colour in every look; the cap and the hair ties use it only in styles 3
    // and 4.
    const char* accent;  // cap, hair tie or collar
};

// Six people: the first two come in looks kept for later, the room picks among the other four.
constexpr Look kLooks[kHumanFigureCount] = {
    {"#F2C8A0", "#5C9BD6", "#37474F", "#FAFAFA", "#5D4037", 0, false, "#1565C0"},
    {"#FFDDC1", "#E57373", "#5C6BC0", "#FFFFFF", "#212121", 1, false, "#C62828"},
    {"#FFE0C7", "#FFD54F", "#8D6E63", "#FF8A65", "#D7A86E", 4, false, "#F06292"},
    {"#C68E66", "#66BB6A", "#D7CCC8", "#6D4C41", "#3E2723", 3, false, "#EF6C00"},
    {"#F5D0B5", "#9575CD", "#546E7A", "#8D6E63", "#BDBDBD", 2, true, "#7E57C2"},
    {"#8D5B3E", "#26A69A", "#42A5F5", "#FFFFFF", "#1B1B1B", 5, false, "#00897B"},
};

}  // namespace

// Declared ahead because the cache in HumanFigure calls it before its definition.
Model MakeHumanFigure(int figure);

// The reference points into a static list, so it stays valid between calls and callers need not
// copy the model.
const Model& HumanFigure(int figure) {
    // Built once each: every visitor in that look shares the meshes.
    static const std::vector<Model> figures = [] {
        std::vector<Model> out;
        for (int i = 0; i < kHumanFigureCount; ++i) out.push_back(MakeHumanFigure(i));
        return out;
    }();
    // An index out of range picks the nearest look instead of failing: -1 gives the first and 99
    // the last.
    return figures[static_cast<size_t>(std::clamp(figure, 0, kHumanFigureCount - 1))];
}

// Builds a skeleton from the hips outwards and hangs painted parts on it, each placed relative to
// its own bone. The bone names are a contract with HumanController, whose clips turn bones by
// name; a rename here has to be made there too.
Model MakeHumanFigure(int figure) {
    const Look& k = kLooks[std::clamp(figure, 0, kHumanFigureCount - 1)];
    const glm::vec4 skin = Hex(k.skin), shirt = Hex(k.shirt), legs = Hex(k.legs), shoes = Hex(k.shoes),
                    hair = Hex(k.hair), accent = Hex(k.accent);
    ModelBuilder b("Human" + std::to_string(figure));
    // Offsets add up along the chain: at rest the spine starts at y = 0.15, the neck at 0.61 and
    // the head at 0.67.
    b.Bone("hips", "", {0, 0.09f, 0});
    b.Part("pelvis", "hips", RoundedBox({0.32f, 0.14f, 0.24f}, 0.06f, 3), legs, {0, 0.0f, -0.02f});
    b.Bone("spine", "hips", {0, 0.06f, -0.03f});
    b.Part("torso", "spine", RoundedBox({0.34f, 0.44f, 0.21f}, 0.09f, 3), shirt, {0, 0.22f, 0});
    b.Part("collar", "spine", Torus(0.07f, 0.022f, 16, 6), accent, {0, 0.44f, 0.0f});
    b.Bone("neck", "spine", {0, 0.46f, 0});
    b.Part("neckPart", "neck", Cylinder(0.045f, 0.08f, 10), skin, {0, 0.02f, 0});
    b.Bone("head", "neck", {0, 0.06f, 0});
    b.Part("face", "head", Sphere(0.115f, 18, 12), skin, {0, 0.11f, 0.01f});
    // Both sides come from one x: the cheeks land at 0.068 and the ears at 0.11, just inside the
    // face's 0.115 radius.
    for (float x : {-0.04f, 0.04f}) {
        b.Part("eye", "head", Sphere(0.014f, 8, 6), Hex("#2B1B17"), {x, 0.125f, 0.113f});
        b.Part("cheek", "head", Sphere(0.018f, 8, 6), Hex("#F8A5A5"), {x * 1.7f, 0.085f, 0.095f}, {}, {1, 0.6f, 0.5f});
        b.Part("ear", "head", Sphere(0.024f, 8, 6), skin, {x * 2.75f, 0.11f, 0.0f}, {}, {0.5f, 1, 0.8f});
    }
    b.Part("smile", "head", Torus(0.02f, 0.005f, 10, 4), Hex("#B0645A"), {0, 0.07f, 0.108f}, {80, 0, 0},
           {1, 1, 0.4f});
    if (k.glasses)
        for (float x : {-0.042f, 0.042f})
            b.Part("lens", "head", Torus(0.024f, 0.004f, 14, 4), Hex("#37474F"), {x, 0.125f, 0.12f}, {90, 0, 0});
    // Hair: a cap of hair over the skull, and what each style adds.
    b.Part("hair", "head", Sphere(0.122f, 18, 12), hair, {0, 0.135f, -0.012f}, {}, {1.0f, 0.86f, 1.0f});
    // The shared hair cap is already on, so a style only adds to it. Style 0, like any number
    // without a case, gets the fringe.
    switch (k.hairStyle) {
        case 1:
            b.Part("long", "head", RoundedBox({0.23f, 0.26f, 0.08f}, 0.04f, 2), hair, {0, 0.04f, -0.08f});
            break;
        case 2:
            b.Part("bun", "head", Sphere(0.055f, 12, 8), hair, {0, 0.24f, -0.05f});
            break;
        case 3:
            // Slightly larger than the hair it covers: its top is at 0.2414 against 0.2399, so
            // little room is left before hair pokes through.
            b.Part("cap", "head", Sphere(0.127f, 18, 10), accent, {0, 0.15f, -0.01f}, {}, {1.0f, 0.72f, 1.0f});
            b.Part("brim", "head", Cylinder(0.09f, 0.012f, 18), accent, {0, 0.175f, 0.1f}, {-8, 0, 0},
                   {1.0f, 1.0f, 0.8f});
            break;
        case 4:
            for (float x : {-0.12f, 0.12f}) {
                b.Part("tail", "head", Capsule(0.035f, 0.14f, 10, 3), hair, {x, 0.07f, -0.03f}, {0, 0, x > 0 ? 20.0f : -20.0f});
                b.Part("tie", "head", Sphere(0.02f, 8, 6), accent, {x * 0.92f, 0.13f, -0.03f});
            }
            break;
        case 5:
            // Five tufts stand 72 degrees apart, each tipped 40 degrees outwards. The first, at
            // angle 0, sits at x = 0.07 and leans towards +x.
            for (int i = 0; i < 5; ++i) {
                const float a = static_cast<float>(i) / 5.0f * 2.0f * kPi;
                b.Part("tuft", "head", Cone(0.04f, 0.07f, 8), hair,
                       {0.07f * std::cos(a), 0.2f, -0.01f + 0.06f * std::sin(a)},
                       {40.0f * std::sin(a), 0, -40.0f * std::cos(a)});
            }
            break;
        default:
            b.Part("fringe", "head", Sphere(0.06f, 12, 8), hair, {0.03f, 0.19f, 0.07f}, {}, {1.4f, 0.5f, 0.8f});
            break;
    }
    // Left is -x. The suffix completes the bone names the clips use, such as "arm_L".
    for (int side : {-1, 1}) {
        const std::string s = side < 0 ? "_L" : "_R";
        const float x = 0.2f * static_cast<float>(side);
        b.Bone("arm" + s, "spine", {x, 0.39f, 0});
        b.Part("sleeve", "arm" + s, Capsule(0.05f, 0.28f, 10, 3), shirt, {0, -0.11f, 0});
        b.Bone("forearm" + s, "arm" + s, {0, -0.24f, 0});
        b.Part("lowerArm", "forearm" + s, Capsule(0.04f, 0.24f, 10, 3), skin, {0, -0.1f, 0});
        b.Part("hand", "forearm" + s, Sphere(0.045f, 10, 8), skin, {0, -0.22f, 0.005f});
        // Legs lie forward at rest; the sitting motion folds them.
        b.Bone("thigh" + s, "hips", {0.09f * static_cast<float>(side), -0.01f, 0.03f});
        // The quarter turn lays the capsule along +z. Its centre is at 0.19, and the shin bone
        // starts at twice that, 0.38, which puts the knee at the thigh's far end.
        b.Part("thighPart", "thigh" + s, Capsule(0.068f, 0.44f, 10, 3), legs, {0, 0, 0.19f}, {90, 0, 0});
        b.Bone("shin" + s, "thigh" + s, {0, 0, 0.38f});
        b.Part("shinPart", "shin" + s, Capsule(0.052f, 0.4f, 10, 3), legs, {0, 0, 0.17f}, {90, 0, 0});
        // Taller than it is deep because the leg lies flat at rest: the sole faces +z and turns to
        // the floor once the shin folds down.
        b.Part("shoe", "shin" + s, RoundedBox({0.09f, 0.13f, 0.08f}, 0.035f, 2), shoes, {0, 0.04f, 0.37f});
    }
    Model m = b.Build();
    // A toy-like big head.
    const int headBone = m.FindBone("head");
    // Scaling both position and size enlarges the head about its bone, keeping the features in
    // place on it: an eye at height 0.125 moves to 0.175 and grows from radius 0.014 to 0.0196.
    // The bones do not change, and a part on another bone, such as the neck, keeps its size, so
    // new head details belong on "head".
    for (ModelPart& part : m.parts)
        if (part.bone == headBone) {
            part.position *= kHeadScale;
            part.scale *= kHeadScale;
        }
    return m;
}

// One controller serves every figure, since they share bone names. It holds two looping six-second
// clips, a pose with the knees up and one with the legs out, sampled from the same breathing and
// looking curves. Both clips key the same ten bones, so each describes a complete pose.
const AnimatorControllerRef& HumanController() {
    static const AnimatorControllerRef c = [] {
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->name = "Human";
        auto sit = std::make_shared<PoseClip>("Sit", 6.0f, true);
        auto sit2 = std::make_shared<PoseClip>("Sit2", 6.0f, true);
        // Thirteen keys, half a second apart, with both ends included.
        for (int i = 0; i <= 12; ++i) {
            const float t = static_cast<float>(i) / 12.0f;
            // The last key reuses phase 0, so it equals the first exactly and the loop closes
            // without a jump.
            const float ph = i == 12 ? 0.0f : t;
            // Two breaths per loop, three seconds each, against a single look to both sides. At
            // key 3 look is 1, which turns the head 18 degrees in Sit and 24 in Sit2.
            const float breathe = std::sin(ph * 4.0f * kPi);
            const float look = std::sin(ph * 2.0f * kPi);
            const float time = t * 6.0f;
            // Knees up, hands on the knees, a little stooped.
            sit->Rotate("spine", time, glm::vec3(5 + 1.5f * breathe, 0, 0));
            sit->Rotate("head", time, glm::vec3(6, 18 * look, 3 * look));
            // The thigh's -48 lifts the knee. The shin inherits that, so its own 98 leaves it
            // sloping about 50 degrees down to the floor.
            sit->Rotate("thigh_L", time, glm::vec3(-48, -7, 0));
            sit->Rotate("thigh_R", time, glm::vec3(-48, 7, 0));
            sit->Rotate("shin_L", time, glm::vec3(98, 0, 0));
            sit->Rotate("shin_R", time, glm::vec3(98, 0, 0));
            // The arms hang from the spine and swing against its breathing: 5 + 1.5b and -52 - 2b
            // add up to -47 - 0.5b, so the hands barely drift from the knees.
            sit->Rotate("arm_L", time, glm::vec3(-52 - 2 * breathe, 0, 9));
            sit->Rotate("arm_R", time, glm::vec3(-52 - 2 * breathe, 0, -9));
            sit->Rotate("forearm_L", time, glm::vec3(-22, 0, 0));
            sit->Rotate("forearm_R", time, glm::vec3(-22, 0, 0));
            // Legs out, leaning back on the hands.
            sit2->Rotate("spine", time, glm::vec3(-16 + 1.5f * breathe, 0, 0));
            sit2->Rotate("head", time, glm::vec3(10, 24 * look, 0));
            // The legs differ on purpose: the left angles cancel to a straight, level leg, while
            // the right ones leave the knee bent with the shin sloping 20 degrees down.
            sit2->Rotate("thigh_L", time, glm::vec3(-3, -6, 0));
            sit2->Rotate("thigh_R", time, glm::vec3(-14, 8, 0));
            sit2->Rotate("shin_L", time, glm::vec3(3, 0, 0));
            sit2->Rotate("shin_R", time, glm::vec3(34, 0, 0));
            // With the spine at about -16, a pitch of 30 leaves the arms some 14 degrees behind
            // vertical, and the opposite rolls spread the hands outwards.
            sit2->Rotate("arm_L", time, glm::vec3(30, 0, -22));
            sit2->Rotate("arm_R", time, glm::vec3(30, 0, 22));
            sit2->Rotate("forearm_L", time, glm::vec3(2, 0, 0));
            sit2->Rotate("forearm_R", time, glm::vec3(2, 0, 0));
        }
        ctrl->AddState("Sit", sit);
        ctrl->AddTrigger("Sit");
        ctrl->AddTransition({"", "Sit", "Sit", "", true, 0.6f});
        ctrl->AddMotion("Sit2", sit2, {}, 0.6f);
        return AnimatorControllerRef(ctrl);
    }();
    return c;
}

Model Tablet() {
    ModelBuilder b("Tablet");
    b.Part("case", "", RoundedBox({0.2f, 0.012f, 0.14f}, 0.005f, 2), Hex("#37474F"));
    // Centred at 0.007, the screen spans 0.005 to 0.009, sunk into the case yet 0.003 above its
    // top at 0.006. The paw is flattened to rise just over it.
    b.Part("screen", "", Box({0.18f, 0.004f, 0.12f}), Hex("#80DEEA"), {0, 0.007f, 0});
    b.Part("paw", "", Sphere(0.02f, 8, 6), Hex("#FF8A65"), {0.02f, 0.009f, 0.0f}, {}, {1, 0.2f, 1});
    return b.Build();
}

Model Umbrella() {
    ModelBuilder b("Umbrella");
    b.Part("pole", "", Cylinder(0.01f, 1.18f, 8), Hex("#5D4037"), {0, 0.59f, 0});
    b.Part("canopy", "", Lathe({{0.0f, 1.36f}, {0.0f, 1.36f}, {0.2f, 1.32f}, {0.38f, 1.22f}, {0.46f, 1.15f}}, 16),
           Hex("#FF8A65"), {0, 0, 0});
    // The lining follows the canopy 0.005 lower, so the two surfaces do not coincide. Its profile
    // runs from rim to centre, the reverse of the canopy's, which turns its faces the other way,
    // towards someone underneath.
    b.Part("under", "", Lathe({{0.46f, 1.145f}, {0.38f, 1.215f}, {0.2f, 1.315f}, {0.0f, 1.355f}}, 16),
           Hex("#FFCCBC"), {0, 0, 0});
    b.Part("tip", "", Sphere(0.018f, 8, 6), Hex("#FFF8EC"), {0, 1.38f, 0});
    return b.Build();
}

namespace {

// The index picks the bowl colour, the size and the food, and must be 0 to 2, because the colour
// table is read without a check. The plate's radius grows with it: 0.07, 0.08, 0.09.
Prefab Dish(int index) {
    static const char* kBowl[] = {"#4FC3F7", "#FFB74D", "#F06292"};
    return Prefab{"WorkDish" + std::to_string(index), [index](GameObject& root) {
                      ModelBuilder b("Dish");
                      const glm::vec4 bowl = Hex(kBowl[index]);
                      b.Part("plate", "", Cylinder(0.07f + 0.01f * static_cast<float>(index), 0.015f, 20), bowl,
                             {0, 0.008f, 0});
                      b.Part("rim", "", Torus(0.068f + 0.01f * static_cast<float>(index), 0.008f, 20, 6), bowl,
                             {0, 0.016f, 0});
                      if (index == 0) {
                          // Seven pieces at steps of 0.9 radians end at 5.4, short of a full turn
                          // of about 6.28, so the last does not land on the first.
                          for (int i = 0; i < 7; ++i) {
                              const float a = static_cast<float>(i) * 0.9f;
                              b.Part("kibble", "", Sphere(0.012f, 6, 4), Hex("#A1887F"),
                                     {0.03f * std::cos(a), 0.024f, 0.03f * std::sin(a)});
                          }
                      } else if (index == 1) {
                          b.Part("fish", "", Sphere(0.045f, 12, 8), Hex("#90A4AE"), {0, 0.03f, 0}, {}, {1.5f, 0.5f, 0.6f});
                          b.Part("fin", "", Cone(0.025f, 0.035f, 6), Hex("#78909C"), {-0.08f, 0.03f, 0}, {0, 0, 90});
                      } else {
                          // Stacked with small overlaps to leave no gaps: the cake spans 0.015 to
                          // 0.065, the cream 0.064 to 0.076, and the berry sinks into the cream.
                          b.Part("cake", "", Cylinder(0.05f, 0.05f, 18), Hex("#FFF3E0"), {0, 0.04f, 0});
                          b.Part("cream", "", Cylinder(0.052f, 0.012f, 18), Hex("#F8BBD0"), {0, 0.07f, 0});
                          b.Part("berry", "", Sphere(0.016f, 8, 6), Hex("#E53935"), {0, 0.085f, 0});
                      }
                      InstantiateModel(root.engine(), b.Build(), &root.transform(), "Model");
                  }};
}

}  // namespace

// The position in the list is the dish's index. The list is made once and returned by reference,
// and each work spot is given it.
const std::vector<std::shared_ptr<const Prefab>>& WorkDishTemplates() {
    static const std::vector<std::shared_ptr<const Prefab>> dishes = {
        std::make_shared<const Prefab>(Dish(0)), std::make_shared<const Prefab>(Dish(1)),
        std::make_shared<const Prefab>(Dish(2))};
    return dishes;
}

// The prefab is made once, but its lambda runs for each spot and builds that spot's own ring, coin
// and label. The WorkHolder component is then pointed at the dishes, the canvas and the label, so
// it needs no search by name.
std::shared_ptr<const Prefab> WorkHolderTemplate() {
    static const auto spot = std::make_shared<const Prefab>(Prefab{"WorkHolder", [](GameObject& root) {
        root.SetTag("WorkHolder");
        auto& col = root.AddComponent<SphereCollider>();
        col.SetRadius(0.13f);
        col.SetCenter({0, 0.1f, 0});
        // A trigger reports overlaps without blocking movement, so a pet can step onto the spot.
        col.SetTrigger(true);
        auto& holder = root.AddComponent<WorkHolder>();
        holder.dishes = WorkDishTemplates();
        // The ring has the same 0.13 radius as the trigger, so it marks the trigger's widest
        // reach. The glow lies lower and ends inside it, and neither casts a shadow.
        AddMesh(root, "Ring", Torus(0.13f, 0.012f, 32, 6, Hex("#26A69A")), {0, 0.006f, 0}, {}, false);
        AddMesh(root, "Glow", Cylinder(0.12f, 0.004f, 32, Hex("#B2DFDB")), {0, 0.002f, 0}, {}, false);
        // Over the spot: a coin that turns with the camera, and the pet's name.
        GameObject& canvas = AddEmpty(root, "Canvas", {0, 0.3f, 0});
        ModelBuilder coin("Coin");
        // The quarter turn stands the coin upright with its face towards +z, at z = 0.006, where
        // the paw and toes are set half sunk.
        coin.Part("coin", "", Cylinder(0.05f, 0.012f, 20), Hex("#FFCA28"), {}, {90, 0, 0});
        coin.Part("paw", "", Sphere(0.014f, 8, 6), Hex("#FF8F00"), {0, -0.004f, 0.006f}, {}, {1, 1, 0.3f});
        // Subtracting -0.003 raises the middle toe to 0.016, while the outer two stay at 0.013.
        for (int i = 0; i < 3; ++i)
            coin.Part("toe", "", Sphere(0.007f, 6, 4), Hex("#FF8F00"),
                      {-0.012f + 0.012f * static_cast<float>(i), 0.013f - (i == 1 ? -0.003f : 0.0f), 0.006f}, {},
                      {1, 1, 0.3f});
        InstantiateModel(root.engine(), coin.Build(), &canvas.transform(), "Coin");
        holder.canvas = &canvas;
        // The label is a child of the root but takes its place from the anchor: 0.06 above the
        // canvas, or 0.36 above the spot.
        GameObject& plate = root.engine().CreateGameObject("nameTxt", &root.transform());
        auto& anchor = plate.AddComponent<WorldAnchor>();
        anchor.target = &canvas;
        anchor.worldOffset = {0, 0.06f, 0};
        auto& name = plate.AddComponent<Label>();
        name.rect.size = {260, 40};
        name.rect.pivot = {0.5f, 1.0f};
        name.fontSize = 24;
        name.bold = true;
        name.color = ui_colors::kWhite;
        name.outlineColor = Color{0.15f, 0.1f, 0.08f, 0.85f};
        // Lets a tap on the name reach whatever lies behind it.
        name.blocksPointer = false;
        holder.nameTxt = &name;
    }});
    return spot;
}

std::shared_ptr<const Prefab> WorkHeartTemplate() {
    static const auto hearts = std::make_shared<const Prefab>(Prefab{"WorkHearts", [](GameObject& root) {
        auto& fx = root.AddComponent<ParticleEffect>();
        // The preset replaces the whole settings object, so it has to come before the single
        // values changed below.
        fx.settings = ParticleSettings::Hearts();
        fx.settings.rate = 6.0f;
        fx.settings.burst = 4;
        fx.settings.emitBox = {0.3f, 0.1f, 0.3f};
        fx.settings.sizeStart = 0.08f;
        fx.settings.sizeEnd = 0.11f;
        fx.duration = 3.5f;
        root.transform().SetPosition({0, 0.5f, 0});
    }});
    return hearts;
}

Model WorkPost() {
    // Drawn a metre across, so the object's own scale is the post's thickness.
    ModelBuilder b("WorkPost");
    // At an object scale of 0.1 the rope is 0.1 thick and 0.5 tall, since thickness and height
    // scale together. The bands run from 0.4 to 4.6, below the top plate, which starts at 4.95.
    b.Part("rope", "", Cylinder(0.5f, 5.0f, 16), Hex("#D7B27D"), {0, 2.5f, 0});
    for (int i = 0; i < 8; ++i)
        b.Part("band", "", Torus(0.5f, 0.04f, 16, 4), Hex("#B08850"), {0, 0.4f + 0.6f * static_cast<float>(i), 0});
    b.Part("top", "", RoundedBox({2.6f, 0.3f, 2.6f}, 0.12f, 2), Hex("#B39DDB"), {0, 5.1f, 0});
    b.Part("base", "", RoundedBox({3.4f, 0.35f, 3.4f}, 0.12f, 2), Hex("#B39DDB"), {0, 0.17f, 0});
    return b.Build();
}

Model WorkBed() {
    ModelBuilder b("WorkBed");
    // Low, so that the pet asleep in it shows over the rim.
    b.Part("rim", "", Torus(0.25f, 0.035f, 28, 8), Hex("#80CBC4"), {0, 0.035f, 0});
    // Reaches the middle of the rim's tube, so no gap shows between them. Its top is at 0.02 and
    // the rim's at 0.07.
    b.Part("cushion", "", Cylinder(0.25f, 0.02f, 28), Hex("#FFF8EC"), {0, 0.01f, 0});
    return b.Build();
}

Model WorkMat() {
    ModelBuilder b("WorkMat");
    b.Part("mat", "", RoundedBox({0.42f, 0.01f, 0.3f}, 0.004f, 2), Hex("#FFAB91"), {0, 0.005f, 0});
    // Flattened to a tenth, the fish spans 0.007 to 0.015 and so rises 0.005 above the mat.
    b.Part("fish", "", Sphere(0.04f, 10, 6), Hex("#FFF8EC"), {0.13f, 0.011f, 0.08f}, {}, {1.4f, 0.1f, 0.6f});
    return b.Build();
}

namespace {

// Takes the model by value and moves it into the shared, read-only form that the icon calls below
// are given.
ModelRef Ref(Model m) { return std::make_shared<const Model>(std::move(m)); }

// Adds to the caller's builder instead of returning a model, so the pound icon can put sparks
// beside the same paw.
void AddPaw(ModelBuilder& b, const char* pad, const char* toes) {
    b.Part("pad", "", Sphere(0.05f, 14, 8), Hex(pad), {0, -0.02f, 0}, {}, {1.2f, 1.0f, 0.4f});
    for (int i = 0; i < 4; ++i) {
        // The toes fan out at -54, -18, 18 and 54 degrees from straight up. The first lands near
        // (-0.061, 0.063) and the second near (-0.023, 0.074), which makes the arch.
        const float a = glm::radians(-54.0f + 36.0f * static_cast<float>(i));
        b.Part("toe", "", Sphere(0.022f, 10, 6), Hex(toes), {0.075f * std::sin(a), 0.045f + 0.03f * std::cos(a), 0}, {},
               {1, 1.2f, 0.5f});
    }
}

Model Paw(const char* pad, const char* toes) {
    ModelBuilder b("Paw");
    AddPaw(b, pad, toes);
    return b.Build();
}

// A crescent moon opening to the right: the outer arc round the left, the inner one back.
std::vector<glm::vec2> Crescent() {
    std::vector<glm::vec2> out;
    // The horns lie at 50 degrees above and below +x, on a circle of radius 0.09.
    const float r = 0.09f, a = glm::radians(50.0f);
    const glm::vec2 top(r * std::cos(a), r * std::sin(a));
    // Runs from the upper horn at 50 degrees round the left to the lower one at 310, including
    // both.
    for (int i = 0; i <= 20; ++i) {
        const float t = a + (2 * kPi - 2 * a) * static_cast<float>(i) / 20.0f;
        out.push_back({r * std::cos(t), r * std::sin(t)});
    }
    const glm::vec2 c(0.035f, 0.0f);
    // Measured from the shifted centre to the horn, about 0.073, so the inner arc meets the outer
    // one exactly at both tips.
    const float ri = glm::length(top - c);
    // The added full turn makes the arc run from about 288 degrees down to 72, through the left
    // side. Without it the sweep would take the short way round the right, and the shape would not
    // be hollow.
    const float from = std::atan2(-top.y, top.x - c.x) + 2 * kPi, to = std::atan2(top.y, top.x - c.x);
    // Skips both ends because the horns are already in the list; repeating them would give the
    // outline edges of zero length.
    for (int i = 1; i < 16; ++i) {
        const float t = from + (to - from) * static_cast<float>(i) / 16.0f;
        out.push_back(c + ri * glm::vec2(std::cos(t), std::sin(t)));
    }
    return out;
}

}  // namespace

// All five icons are made together on the first call and kept, so that call bears the whole cost
// and later ones only return the reference.
const WorkIcons& WorkBtnIcons() {
    static const WorkIcons icons = [] {
        WorkIcons i;
        ModelBuilder zz("Sleep");
        zz.Part("moon", "", Extrusion(Crescent(), 0.03f), Hex("#FFCA28"), {0, 0, 0});
        // The stars step down to the right, at z = 0.04 so that they stand in front of the moon.
        for (int k = 0; k < 3; ++k)
            zz.Part("star", "", Extrusion(StarOutline(5, 0.02f, 0.009f), 0.01f), Hex("#FFF8EC"),
                    {-0.09f + 0.05f * static_cast<float>(k), 0.09f - 0.03f * static_cast<float>(k), 0.04f});
        i.sleep = MakeIcon(Ref(zz.Build()), 192, {0, 0, 1});
        ModelBuilder eat("Eat");
        eat.Part("bowl", "", Lathe({{0.05f, -0.03f}, {0.09f, 0.03f}, {0.085f, 0.035f}, {0.0f, 0.035f}}, 20), Hex("#4FC3F7"));
        for (int k = 0; k < 5; ++k)
            eat.Part("kibble", "", Sphere(0.02f, 8, 6), Hex("#A1887F"),
                     {-0.05f + 0.025f * static_cast<float>(k), 0.045f + 0.01f * static_cast<float>(k % 2), 0});
        i.eat = MakeIcon(Ref(eat.Build()), 192, {-0.2f, -0.45f, 1.0f});
        ModelBuilder post("Scratch");
        post.Part("rope", "", Cylinder(0.035f, 0.18f, 14), Hex("#D7B27D"), {0, 0, 0});
        post.Part("top", "", RoundedBox({0.12f, 0.025f, 0.12f}, 0.01f, 2), Hex("#B39DDB"), {0, 0.1f, 0});
        post.Part("base", "", RoundedBox({0.14f, 0.025f, 0.14f}, 0.01f, 2), Hex("#B39DDB"), {0, -0.1f, 0});
        // The marks span z = 0.035 to 0.039, so they start right at the front of the rope, whose
        // radius is 0.035.
        for (int k = 0; k < 3; ++k)
            post.Part("claw", "", Box({0.008f, 0.07f, 0.004f}), Hex("#E53935"),
                      {-0.015f + 0.015f * static_cast<float>(k), 0.0f, 0.037f}, {0, 0, 15});
        i.scratch = MakeIcon(Ref(post.Build()), 192, {-0.3f, -0.2f, 1.0f});
        i.massage = MakeIcon(Ref(Paw("#F48FB1", "#F8BBD0")), 192, {0, 0, 1});
        ModelBuilder pound("Pound");
        AddPaw(pound, "#FFB74D", "#FFE0B2");
        for (int k = 0; k < 3; ++k)
            pound.Part("spark", "", Extrusion(StarOutline(4, 0.022f, 0.008f), 0.006f), Hex("#FF7043"),
                       {0.1f * std::cos(1.2f + 0.7f * static_cast<float>(k)), 0.1f * std::sin(1.2f + 0.7f * static_cast<float>(k)), 0.02f});
        i.pound = MakeIcon(Ref(pound.Build()), 192, {0, 0, 1});
        return i;
    }();
    return icons;
}

// The order is fixed by the pushes: 0 is the heart, 1 the star and 2 the paw. Anything that stores
// such an index depends on it, so new pictures belong at the end.
const std::vector<TextureRef>& VisitorEmojiPictures() {
    static const std::vector<TextureRef> pictures = [] {
        std::vector<TextureRef> out;
        ModelBuilder heart("Heart");
        heart.Part("heart", "", Extrusion(HeartOutline(0.12f), 0.03f), Hex("#F06292"));
        out.push_back(MakeIcon(Ref(heart.Build()), 128, {0, 0, 1}));
        ModelBuilder star("Star");
        star.Part("star", "", Extrusion(StarOutline(5, 0.1f, 0.045f), 0.03f), Hex("#FFCA28"));
        out.push_back(MakeIcon(Ref(star.Build()), 128, {0, 0, 1}));
        out.push_back(MakeIcon(Ref(Paw("#8D6E63", "#A1887F")), 128, {0, 0, 1}));
        return out;
    }();
    return pictures;
}

}  // namespace purr::stage
