/*
 * Assembles the mission course in code: engine objects are created, given components and then
 * joined by plain pointers. BuildMissionScene runs the helpers in an order set by what each needs:
 * fence and scenery, pet, camera rig, the generator, manager and hint objects, and then the
 * screen, whose buttons call into them. The links that point back, such as rig to generator or pet
 * to camera, are filled in once both ends exist. The pointers handed around own nothing, so the
 * objects they name must live as long as the components that hold them. Object positions are in
 * stage units, while the screen's rectangles run downwards from their anchor.
 */
#include "content/scenes/MissionScene.h"

#include "content/mission/MissionContent.h"
#include "content/models/Models.h"
#include "content/pets/PetBodies.h"
#include "content/scenes/SceneKit.h"
#include "content/sounds/Sounds.h"
#include "content/stage/StageKit.h"
#include "core/LocalizeGeneral.h"
#include "core/SystemManager.h"
#include "mission/CatCtrl_TP.h"
#include "mission/CatSetter_Mission.h"
#include "mission/HintManager.h"
#include "mission/MissionCatCollision.h"
#include "mission/MissionMainCamParent.h"
#include "mission/MissionManager.h"
#include "mission/MissionStageGenerator.h"
#include "mission/RadarManager.h"
#include "mission/UIinMission.h"
#include "pet/AssetContainer.h"
#include "pet/CatAnim.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/LoadingCover.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Widget.h"
#include "sound/SE_Mission.h"

namespace purr::scenes {

using namespace platform;
using L = LocalizeGeneral;
using models::Hex;
namespace mc = mission_content;

namespace {

constexpr float kFenceReach = 14.0f;  // invisible height over the fence
constexpr Color kShade{0.18f, 0.14f, 0.13f, 0.55f};

GameObject& Node(Engine& e, GameObject& parent, const std::string& name) {
    return e.CreateGameObject(name, &parent.transform());
}

Label& Text(Engine& e, GameObject& parent, const std::string& name, const std::string& text, RectLayout rect,
            int size, Color color = ui_colors::kBrown) {
    Label& l = AddLabel(e, parent, name, text, rect, size);
    l.color = color;
    l.bold = true;
    return l;
}

// The handler is moved into AddButton and only the colour is set here. Callers that need another
// font size, corner or text colour change it on the returned reference.
Button& Btn(Engine& e, GameObject& parent, const std::string& name, const std::string& label, RectLayout rect,
            Color color, std::function<void()> onClick) {
    Button& b = AddButton(e, parent, name, label, rect, std::move(onClick));
    b.color = color;
    return b;
}

// The fence round the stage (one tile, or two side by side) and the wall between the two halves
// that closes a one-tile stage.
GameObject& BuildFence(GameObject& stageRoot) {
    const float h = mc::kWallHeight, t = 0.4f;
    // Makes one wall piece: a painted box at the given centre, a collider taller than the box, and
    // a cap. The cap is 0.04 larger across than the wall and sits at half its height, on the top
    // edge. The returned object is the wall itself, so hiding or moving it takes collider and cap
    // along.
    auto wall = [&](const char* name, glm::vec3 centre, glm::vec3 size) -> GameObject& {
        GameObject& o = stage::AddEmpty(stageRoot, name, centre);
        o.AddComponent<MeshRenderer>(models::Share(models::RoundedBox(size, 0.06f, 2, Hex("#FFF3E0"))),
                                     models::PaintedMaterial());
        // Far taller than it looks: a pet bounced high off a trampoline still stays in.
        auto& box = o.AddComponent<BoxCollider>();
        // The extra reach is added to the height, and the centre is raised by half of it, so the
        // collider grows upwards only. With a wall of height h it runs from the wall's foot to h +
        // 14. Changing one of the two lines without the other would sink the box into the ground
        // or lift it off.
        box.SetSize({size.x, size.y + kFenceReach, size.z});
        box.SetCenter({0.0f, kFenceReach * 0.5f, 0.0f});
        stage::AddMesh(o, "Cap", models::Box({size.x + 0.04f, 0.08f, size.z + 0.04f}, Hex("#FF8A65")),
                       {0, size.y * 0.5f, 0});
        return o;
    };
    // Half of a 15 by 15 tile. The first tile is centred on x = 0 and covers -7.5 to 7.5, the
    // second is centred on x = 15 and covers 7.5 to 22.5, so the pair has its middle at x = 7.5.
    // Each outer wall is pushed out by half its thickness, which keeps its inner face exactly on
    // the tile's edge.
    const float half = 7.5f;
    // The two long walls are 30 + 2 × 0.4 = 30.8 long, reaching from x = -7.9 to 22.9. That covers
    // the ends of the west and east walls, so the corners have no gap.
    wall("FenceNorth", {7.5f, h * 0.5f, half + t * 0.5f}, {30.0f + 2 * t, h, t});
    wall("FenceSouth", {7.5f, h * 0.5f, -half - t * 0.5f}, {30.0f + 2 * t, h, t});
    wall("FenceWest", {-half - t * 0.5f, h * 0.5f, 0.0f}, {t, h, 15.0f});
    wall("FenceEast", {22.5f + t * 0.5f, h * 0.5f, 0.0f}, {t, h, 15.0f});
    // Stands from x = 7.5 to 7.9, just past the first tile and inside the second one's place. It
    // has to be out of the way when two tiles are laid, which is why it is returned and handed to
    // the stage generator.
    GameObject& centre = wall("WallCenter", {7.5f + t * 0.5f, h * 0.5f, 0.0f}, {t, h, 15.0f});
    // Where a one-tile stage ends, the second tile's place is bare ground.
    GameObject& spare = stage::AddEmpty(stageRoot, "SpareGround", {15.0f, -0.1f, 0.0f});
    spare.AddComponent<MeshRenderer>(models::Share(models::Box({15.0f, 0.2f, 15.0f}, Hex("#6FB86A"))),
                                     models::PaintedMaterial());
    centre.SetName("WallCenter");
    return centre;
}

// Far hills and trees past the fence, so the view never ends in nothing.
void BuildScenery(Engine& e) {
    // Everything here is centred on x = 7.5, the middle of the two-tile stage, not on the first
    // tile.
    GameObject& far = e.CreateGameObject("Scenery");
    // The field lies at -0.35, below the stage floor at 0, so the two surfaces do not meet in one
    // plane and flicker.
    stage::AddMesh(far, "Field", models::Box({140.0f, 0.2f, 120.0f}, Hex("#7BC86C")), {7.5f, -0.35f, 0.0f}, {},
                   false);
    for (int i = 0; i < 14; ++i) {
        // Fourteen steps of 0.449 radians come to about 6.29, one full turn, so the hills close
        // into an oval of 34 by 28 round the stage. A different count needs a different step.
        const float a = static_cast<float>(i) * 0.449f;
        const glm::vec3 at(7.5f + std::cos(a) * 34.0f, -0.3f, std::sin(a) * 28.0f);
        // The remainder of i by 3 gives the sizes 6, 8 and 10 in turn, and odd and even hills
        // differ in shade. The vertical scale of 0.45 flattens the spheres into mounds.
        stage::AddMesh(far, "Hill", models::Sphere(6.0f + static_cast<float>(i % 3) * 2.0f, 16, 8,
                                                   Hex(i % 2 ? "#66BB6A" : "#81C784")),
                       at, {}, false)
            .gameObject()
            .transform()
            .SetLocalScale({1.0f, 0.45f, 1.0f});
    }
    for (int i = 0; i < 18; ++i) {
        // Eighteen steps of 0.349 also make one turn. The oval of 22 by 14.5 passes outside the
        // fence's corners, which are about 15.4 and 7.9 from the middle, so no trunk ends up on
        // the stage. The start at 0.2 keeps the first tree from standing right in front of the
        // first hill.
        const float a = static_cast<float>(i) * 0.349f + 0.2f;
        const glm::vec3 at(7.5f + std::cos(a) * 22.0f, 0.0f, std::sin(a) * 14.5f);
        InstantiateModel(e, models::Tree(2.2f + static_cast<float>(i % 3) * 0.4f), &far.transform(), "Tree")
            .transform()
            .SetLocalPosition(at);
    }
}

// Builds the object that carries the pet's controls, collision and setter; the body comes through
// the setter from the asset container. The controller's camera and the collision's manager are
// still unset on return, since neither exists yet, and BuildMissionScene fills them in.
GameObject& BuildPet(Engine& e, AssetContainer& assets) {
    GameObject& holder = e.CreateGameObject("CatHolder");
    holder.SetTag("Player");
    // The camera's blocker mask below leaves this layer out, so the two must name the same layer.
    holder.SetLayer(mc::kPetLayer);
    auto& cc = holder.AddComponent<CharacterController>();
    cc.SetSlopeLimit(45.0f);
    holder.AddComponent<CatAnim>();
    auto& ctrl = holder.AddComponent<CatCtrl_TP>();
    ctrl.cc = &cc;
    auto& setter = holder.AddComponent<CatSetter_Mission>();
    setter.assetContainer = &assets;
    holder.AddComponent<MissionCatCollision>();
    return holder;
}

// The rig is an object of its own that follows the pet by pointer; it is not parented to it. The
// camera hangs under the rig, so its position and tilt are relative to the rig.
MissionMainCamParent& BuildCamera(Engine& e, GameObject& pet) {
    GameObject& rig = e.CreateGameObject("MainCamParent");
    auto& parent = rig.AddComponent<MissionMainCamParent>();
    parent.player = &pet.transform();
    parent.minAngle = -12.0f;
    parent.maxAngle = 55.0f;
    parent.speed_v = 70.0f;
    parent.speed_h = 150.0f;
    parent.camOffset = {0.0f, 0.42f, -0.92f};
    parent.armRoot = {0.0f, 0.16f, 0.0f};
    // The default raycast layers with the pet's bit cleared. Without this the pet, standing
    // between the arm's root and the camera, would itself count as an obstacle.
    parent.camBlockers = kDefaultRaycastLayers & ~(1u << mc::kPetLayer);
    GameObject& cam = e.CreateGameObject("Main Camera", &rig.transform());
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.04f;
    cam.AddComponent<AudioListener>();
    // Set from the same camOffset the rig keeps, so the first frame already shows the normal view.
    // At 17 degrees down, the sight line falls about 0.28 over the distance of 0.92, from a height
    // of 0.42 to about 0.14, close to the arm root at 0.16.
    cam.transform().SetLocalPosition(parent.camOffset);
    cam.transform().SetLocalEulerAngles({17.0f, 0.0f, 0.0f});  // down at the pet from over its back
    parent.cam = &cam.transform();
    return parent;
}

// Carries the pieces of the screen that other components need back to BuildMissionScene. The
// pointers do not own their objects.
struct ScreenParts {
    UIinMission* ui = nullptr;
    GameObject* hintBtn = nullptr;
    GameObject* radar = nullptr;
    GameObject* radarOrigin = nullptr;
    GameObject* catMarker = nullptr;
};

// Builds the whole interface under one root and stores in UIinMission the widgets it has to change
// later. The button handlers hold references to ui and hint, so both components must outlive the
// buttons. No holder is switched on or off here. Three buttons share the name HomeBtn and the same
// handler, but ui.homeBtn points to the one in the play layer.
ScreenParts BuildScreen(Engine& e, CatCtrl_TP& ctrl, MissionManager& manager, HintManager& hint) {
    ScreenParts parts;
    GameObject& root = e.CreateGameObject("MissionScreen");
    auto& ui = root.AddComponent<UIinMission>();
    parts.ui = &ui;
    ui.catController = &ctrl;
    ui.missionManager = &manager;
    GameObject& safe = Node(e, root, "safeAreaPanel");
    safe.AddComponent<SafeArea>();

    // --- playing ---
    GameObject& play = Node(e, safe, "playUIHolder");
    ui.playUIHolder = &play;
    // The sticks take the lower corners; the buttons over them keep their presses.
    auto stick = [&](const char* name, Stick drives, RectLayout rect) -> Joystick& {
        auto& j = Node(e, play, name).AddComponent<Joystick>();
        j.drives = drives;
        j.mode = JoystickMode::Floating;
        j.rect = rect;
        j.radius = 80.0f;
        return j;
    };
    // This one is also given to the pet's controller; the camera's stick below is tied to its task
    // only through its drives value.
    Joystick& left = stick("moveStick", Stick::Move, RectLayout::At({0.0f, 1.0f}, {520, 420}, {0, 0}));
    ctrl.leftStick = &left;
    // The camera's stick leaves the corner to the jump button.
    stick("rotateStick", Stick::Rotate, RectLayout::At({1.0f, 1.0f}, {400, 400}, {-200, 0}));

    GameObject& scoreBox = Node(e, play, "scoreBox");
    auto& scoreBack = scoreBox.AddComponent<Panel>();
    scoreBack.rect = RectLayout::At({0.5f, 0.0f}, {260, 84}, {0, 18});
    scoreBack.cornerRadius = 42;
    scoreBack.shadow = false;
    scoreBack.color = kShade;
    // The box and its picture let presses through, so the score does not swallow touches meant for
    // what lies under it.
    scoreBack.blocksPointer = false;
    auto& scoreImage = Node(e, scoreBox, "targetImage_score").AddComponent<Image>();
    scoreImage.rect = RectLayout::At({0.0f, 0.5f}, {72, 72}, {20, 0});
    scoreImage.preserveAspect = true;
    scoreImage.interactable = false;
    scoreImage.blocksPointer = false;
    ui.targetImage_score = &scoreImage;
    ui.dispScore = &Text(e, scoreBox, "dispScore", "0/0", RectLayout::At({1.0f, 0.5f}, {150, 60}, {-24, 0}), 44,
                         ui_colors::kWhite);

    // The top right corner is the advert banner's.
    Button& pause = Btn(e, play, "pauseBtn", "II", RectLayout::At({0.0f, 0.0f}, {76, 76}, {216, 22}),
                        ui_colors::kTeal, [&ui] { ui.PauseBtn(); });
    pause.cornerRadius = 38;
    ui.pauseBtn = &pause.gameObject();
    Button& home = Btn(e, play, "HomeBtn", L::DynamicLocalize("Home", "ホーム", "Inicio", "Домой"),
                       RectLayout::At({0.0f, 0.0f}, {180, 76}, {24, 22}), ui_colors::kTeal, [&ui] { ui.HomeBtn(); });
    home.fontSize = 30;
    ui.homeBtn = &home.gameObject();
    Button& jump = Btn(e, play, "JumpBtn", L::DynamicLocalize("Jump", "ジャンプ", "Saltar", "Прыжок"),
                       RectLayout::At({1.0f, 1.0f}, {160, 160}, {-36, -48}), ui_colors::kCoral,
                       [&ui] { ui.JumpBtn(); });
    jump.cornerRadius = 80;
    jump.fontSize = 28;
    Button& hintButton = Btn(e, play, "HintBtn", L::DynamicLocalize("Hint", "ヒント", "Pista", "Подсказка"),
                             RectLayout::At({1.0f, 0.0f}, {200, 76}, {-24, 100}), Color{1.0f, 0.76f, 0.03f, 1.0f},
                             [&hint] { hint.HintBtn(); });
    hintButton.fontSize = 30;
    hintButton.textColor = ui_colors::kBrown;
    parts.hintBtn = &hintButton.gameObject();

    // The radar, top left under the home button: the course from above, the pet a dot on it.
    GameObject& radar = Node(e, play, "radar");
    auto& radarBack = radar.AddComponent<Panel>();
    // Starts 116 down, 18 below the home button's lower edge at 98.
    radarBack.rect = RectLayout::At({0.0f, 0.0f}, {260, 140}, {24, 116});
    radarBack.cornerRadius = 14;
    radarBack.shadow = false;
    radarBack.color = Color{0.95f, 0.98f, 0.9f, 0.8f};
    radarBack.borderColor = Color{0.31f, 0.2f, 0.18f, 0.6f};
    radarBack.blocksPointer = false;
    radarBack.interactable = false;
    parts.radar = &radar;
    GameObject& origin = Node(e, radar, "radarOrigin");
    // An invisible image of no size at the middle of the radar's left edge. The marker is its
    // child, so the marker's offset is counted from this point and not from the panel's corner.
    auto& originRect = origin.AddComponent<Image>();
    originRect.color = Color{0, 0, 0, 0};
    originRect.rect = RectLayout::At({0.0f, 0.5f}, {0, 0}, {0, 0});
    originRect.rect.pivot = {0.5f, 0.5f};
    originRect.interactable = false;
    originRect.blocksPointer = false;
    parts.radarOrigin = &origin;
    GameObject& marker = Node(e, origin, "catMarker");
    auto& dot = marker.AddComponent<Image>();
    dot.color = Color{1.0f, 0.34f, 0.2f, 1.0f};
    dot.cornerRadius = 9;
    dot.rect.size = {18, 18};
    dot.interactable = false;
    dot.blocksPointer = false;
    parts.catMarker = &marker;

    // --- before the start ---
    GameObject& pre = Node(e, safe, "preStartUIHolder");
    ui.preStartUIHolder = &pre;
    auto& shade = pre.AddComponent<Image>();
    // The negative margin pushes the shade 400 units past each side of the safe area, so the
    // strips beside a notch are darkened too. The pause shade does the same.
    shade.rect = RectLayout::Fill(-400);
    shade.color = Color{0.1f, 0.08f, 0.08f, 0.35f};
    auto& card = Node(e, pre, "card").AddComponent<Panel>();
    card.rect.size = {720, 470};
    // The title and the text under it can be changed by UIinMission; the title starts empty, while
    // the direction text already has a general wording.
    ui.dispMissionName =
        &Text(e, card.gameObject(), "dispMissionName", "", RectLayout::At({0.5f, 0.0f}, {660, 70}, {0, 28}), 50,
              ui_colors::kCoral);
    auto& dirImage = Node(e, card.gameObject(), "targetImage_direction").AddComponent<Image>();
    dirImage.rect = RectLayout::At({0.5f, 0.0f}, {150, 150}, {0, 104});
    dirImage.preserveAspect = true;
    dirImage.interactable = false;
    ui.targetImage_direction = &dirImage;
    ui.directionTxt = &Text(e, card.gameObject(), "directionTxt",
                            L::DynamicLocalize("Find the hidden items and collect them all!",
                                               "かくれたアイテムを見つけて、ぜんぶ集めよう！",
                                               "¡Encuentra los objetos escondidos y recógelos todos!",
                                               "Найди спрятанные предметы и собери их все!"),
                            RectLayout::At({0.5f, 0.0f}, {640, 90}, {0, 262}), 28);
    Btn(e, card.gameObject(), "StartBtn", L::DynamicLocalize("Start", "スタート", "Empezar", "Старт"),
        RectLayout::At({0.5f, 1.0f}, {280, 92}, {0, -30}), ui_colors::kCoral, [&ui] { ui.StartBtn(); });

    // --- paused ---
    GameObject& pauseHolder = Node(e, safe, "pauseUIHolder");
    ui.pauseUIHolder = &pauseHolder;
    auto& pauseShade = pauseHolder.AddComponent<Image>();
    pauseShade.rect = RectLayout::Fill(-400);
    pauseShade.color = Color{0.1f, 0.08f, 0.08f, 0.45f};
    auto& pauseCard = Node(e, pauseHolder, "card").AddComponent<Panel>();
    pauseCard.rect.size = {560, 380};
    Text(e, pauseCard.gameObject(), "pauseTxt", L::DynamicLocalize("Pause", "ポーズ", "Pausa", "Пауза"),
         RectLayout::At({0.5f, 0.0f}, {500, 70}, {0, 34}), 48);
    Btn(e, pauseCard.gameObject(), "ResumeBtn", L::DynamicLocalize("Resume", "つづける", "Seguir", "Продолжить"),
        RectLayout::At({0.5f, 0.0f}, {320, 88}, {0, 140}), ui_colors::kCoral, [&ui] { ui.ResumeBtn(); });
    Btn(e, pauseCard.gameObject(), "HomeBtn", L::DynamicLocalize("Home", "ホーム", "Inicio", "Домой"),
        RectLayout::At({0.5f, 0.0f}, {320, 88}, {0, 250}), ui_colors::kTeal, [&ui] { ui.HomeBtn(); });

    // --- cleared ---
    GameObject& clear = Node(e, safe, "clearTxt");
    // The label is 140 high and centred 120 above the middle, so it covers 190 to 50 above it. The
    // result card, 300 high and centred 100 below, begins at that same 50, and the two touch
    // without overlapping.
    Label& clearLabel = Text(e, clear, "clearLabel", L::DynamicLocalize("Clear!", "クリア！", "¡Superado!", "Пройдено!"),
                             RectLayout::At({0.5f, 0.5f}, {900, 140}, {0, -120}), 110, Color{1.0f, 0.84f, 0.2f, 1.0f});
    clearLabel.outlineColor = Color{0.45f, 0.2f, 0.1f, 1.0f};
    clearLabel.outlineOffset = {3.0f, -3.0f};
    ui.clearTxt = &clear;
    GameObject& result = Node(e, safe, "resultUIHolder");
    ui.resultUIHolder = &result;
    auto& resultCard = Node(e, result, "card").AddComponent<Panel>();
    // Beside the pet, who stays in view under the clear text.
    resultCard.rect = RectLayout::At({0.5f, 0.5f}, {460, 300}, {350, 100});
    Text(e, resultCard.gameObject(), "rewardTxt", L::DynamicLocalize("Reward", "ごほうび", "Recompensa", "Награда"),
         RectLayout::At({0.5f, 0.0f}, {500, 56}, {0, 22}), 34);
    Text(e, resultCard.gameObject(), "coinMark", "\u25CF", RectLayout::At({0.5f, 0.0f}, {60, 70}, {-60, 84}), 52,
         Color{1.0f, 0.76f, 0.03f, 1.0f});
    ui.resultCoinTxt = &Text(e, resultCard.gameObject(), "resultCoinTxt", "0",
                             RectLayout::At({0.5f, 0.0f}, {160, 70}, {40, 84}), 56, ui_colors::kCoral);
    Btn(e, resultCard.gameObject(), "HomeBtn", L::DynamicLocalize("Home", "ホーム", "Inicio", "Домой"),
        RectLayout::At({0.5f, 1.0f}, {280, 88}, {0, -26}), ui_colors::kTeal, [&ui] { ui.HomeBtn(); });

    // A child of the root and not of the safe area, so it covers the whole screen, and made last
    // so that it is drawn over everything else here.
    GameObject& cover = Node(e, root, "loadingPanel");
    cover.AddComponent<LoadingCover>().message =
        L::DynamicLocalize("Now loading...", "読み込み中...", "Cargando...", "Загрузка...");
    ui.loadingPanel = &cover;
    return parts;
}

}  // namespace

// Builds the whole scene into the engine. Helpers get references to what was made before them, so
// the order of the blocks is not free.
void BuildMissionScene(Engine& e) {
    // Comes before the hint marker is loaded by its path further down; keep registrations ahead of
    // lookups.
    mc::RegisterMissionTemplates();
    e.CreateGameObject("SystemManager").AddComponent<SystemManager>();
    RenderSettings& look = RenderSettings::Of(e);
    look.sky = SkyMaterial::Day();
    look.shadowDistance = 12.0f;
    // The fence's inner faces are mostly in the shade; a brighter fill keeps them from going brown.
    look.ambient = Color{0.72f, 0.7f, 0.68f, 1.0f};
    GameObject& sun = e.CreateGameObject("Directional Light");
    sun.AddComponent<Light>();
    sun.transform().SetEulerAngles({52.0f, 35.0f, 0.0f});
    sounds::BuildSceneMusic(e, "Day");

    auto& assets = e.CreateGameObject("AssetContainer").AddComponent<AssetContainer>();
    assets.catBodies = PetBodyTemplates();
    auto& se = e.CreateGameObject("SE_Mission").AddComponent<SE_Mission>();
    sounds::Author(se);

    GameObject& stageRoot = e.CreateGameObject("Stage");
    // The surface receives only its settings here. It sits on the stage root, the same object the
    // generator is given.
    auto& surface = stageRoot.AddComponent<NavSurface>();
    surface.settings = mc::StageNavSettings();
    GameObject& wallCenter = BuildFence(stageRoot);
    BuildScenery(e);

    GameObject& pet = BuildPet(e, assets);
    MissionMainCamParent& rig = BuildCamera(e, pet);
    // The rig needs the pet and the pet's controller needs the camera, so this half of the link
    // waits until both are built. GetComponent is used without a check, which relies on BuildPet
    // having added the controller.
    pet.GetComponent<CatCtrl_TP>()->mainCam = &rig.cam->Owner();

    // These three are created empty before the screen because BuildScreen takes the manager and
    // the hint by reference for its handlers. Their own fields are filled in afterwards.
    auto& generator = e.CreateGameObject("MissionStageGenerator").AddComponent<MissionStageGenerator>();
    auto& manager = e.CreateGameObject("MissionManager").AddComponent<MissionManager>();
    auto& hint = e.CreateGameObject("HintManager").AddComponent<HintManager>();
    hint.hintMarker = Resources::Load<Prefab>("Mission/HintMarker");
    hint.mainCamParent = &rig;
    hint.se_mission = &se;
    ScreenParts screen = BuildScreen(e, *pet.GetComponent<CatCtrl_TP>(), manager, hint);
    hint.hintBtn = screen.hintBtn;
    manager.missionStageGenerator = &generator;
    manager.uiInMission = screen.ui;
    manager.se_mission = &se;
    manager.hintManager = &hint;
    pet.GetComponent<MissionCatCollision>()->missionManager = &manager;

    generator.cat = &pet;
    generator.mainCamParent = &rig.gameObject();
    generator.missionManager = &manager;
    generator.uiInMission = screen.ui;
    generator.wallCenter = &wallCenter;
    generator.stageRoot = &stageRoot.transform();
    rig.missionStageGenerator = &generator;

    auto& radar = e.CreateGameObject("RadarManager").AddComponent<RadarManager>();
    radar.radar = screen.radar;
    radar.catHolder = &pet.transform();
    radar.catMarker = screen.catMarker;
    radar.stageRoot = &stageRoot.transform();
}

}  // namespace purr::scenes
