#include "content/scenes/PlayScene.h"

#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "content/pets/PetBodies.h"
#include "content/screens/PlayScreen.h"
#include "content/screens/ServiceScreens.h"
#include "content/sounds/Sounds.h"
#include "content/stage/Bowls.h"
#include "content/stage/Stage.h"
#include "core/SystemManager.h"
#include "core/TransMethod.h"
#include "economy/PresentManager.h"
#include "pet/ActionController.h"
#include "pet/CatAnim.h"
#include "pet/CatGenerator.h"
#include "pet/CatParameter.h"
#include "pet/CatSetter_Play.h"
#include "pet/TimeManager.h"
#include "pet/UIinCat.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WorldAnchor.h"
#include "play/AssetContainer_Play.h"
#include "play/CatCamParent.h"
#include "play/CloudGenerator.h"
#include "play/ControlsDialog.h"
#include "play/FingerInstruct.h"
#include "play/LockOnManager.h"
#include "play/PlaceItemRefs.h"
#include "play/PlateArranger.h"
#include "play/PlayerCam.h"
#include "play/PlayerController.h"
#include "play/PlayerTouch.h"
#include "play/PlayerTouchItem.h"
#include "play/SkyLight.h"
#include "play/StageGenerator.h"
#include "play/SwitchCam.h"
#include "play/UIinPlay.h"
#include "play/ZoomBtn.h"
#include "sound/GeneralSE.h"

namespace purr::scenes {

using namespace platform;

namespace {

// The person the player is: the first-person camera at eye height, the figure for the pet camera,
// the capsule that walks them and stops them at walls.
Camera& AddPlayer(Engine& e, AssetContainer_Play& assets) {
    GameObject& player = e.CreateGameObject("Player");
    // Close enough to the newborn's spot that a level-1 pet, at 0.2 m/s, reaches the player within
    // its 12 s when first called.
    player.transform().SetPosition({0.0f, 0.0f, -1.5f});
    // Out of the taps' rays: the camera sits inside the capsule.
    player.SetLayer(kIgnoreRaycastLayer);
    auto& capsule = player.AddComponent<CharacterController>();
    capsule.SetRadius(0.1f);  // slim, so a ball held before the eyes is clear of it
    capsule.SetHeight(1.5f);
    capsule.SetCenter({0.0f, 0.85f, 0.0f});  // clear of the floor, which the walk never touches
    InstantiateModel(e, stage::PlayerFigure(), &player.transform(), "Figure");
    GameObject& cam = e.CreateGameObject("Main Camera", &player.transform());
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 64.0f;
    cam.AddComponent<AudioListener>();
    // Down on the floor with the pets, looking at the ground before the knees, and seen from a
    // little behind, so a pet that came when called stands in view to be stroked. The ball is
    // still held and thrown from the eyes themselves.
    cam.transform().SetLocalPosition({0.0f, 0.85f, 0.0f});
    cam.transform().SetLocalEulerAngles({26.0f, 0.0f, 0.0f});
    camera.viewOffset = {0.0f, -0.263f, -0.539f};  // 0.6 behind the eyes at this tilt, at their height
    assets.player = &player;
    assets.playerCam = &camera;
    return camera;
}

// The orbit rig round the locked pet: pivot, camera on its arm, the point it zooms toward.
CatCamParent& AddCatCam(Engine& e, AssetContainer_Play& assets, LockOnManager& lockOn) {
    GameObject& rig = e.CreateGameObject("CatCamParent");
    auto& parent = rig.AddComponent<CatCamParent>();
    parent.lockOnManagerScript = &lockOn;
    GameObject& look = e.CreateGameObject("LookPoint", &rig.transform());
    look.transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
    GameObject& cam = e.CreateGameObject("CatCam", &rig.transform());
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 45.0f;
    camera.depth = 1;  // over the player's view while it is on
    camera.detailBias = 2.0f;  // the close-up shows its pet finest, a kitten too
    cam.AddComponent<AudioListener>().SetEnabled(false);
    cam.transform().SetLocalPosition({0.0f, 0.16f, -0.95f});
    cam.transform().SetLocalEulerAngles({4.0f, 0.0f, 0.0f});
    parent.cam = &cam;
    parent.lookPoint = &look.transform();
    rig.SetActive(false);
    assets.catCam = &camera;
    return parent;
}

GameObject& AddRoundButton(Engine& e, GameObject& parent, const std::string& name, glm::vec2 offset,
                           Button*& out) {
    GameObject& o = e.CreateGameObject(name, &parent.transform());
    auto& b = o.AddComponent<Button>();
    b.rect = RectLayout::At({1.0f, 0.0f}, {120, 120}, offset);
    b.cornerRadius = 60;
    b.color = Color{1.0f, 0.97f, 0.92f, 0.95f};
    out = &b;
    return o;
}

GameObject& AddIcon(Engine& e, GameObject& button, const std::string& name, const std::string& glyph,
                    Color color = ui_colors::kBrown) {
    GameObject& o = e.CreateGameObject(name, &button.transform());
    auto& l = o.AddComponent<Label>();
    l.text = glyph;
    l.fontSize = 54;
    l.bold = true;
    l.rect = RectLayout::Fill();
    l.color = color;
    l.interactable = false;
    l.blocksPointer = false;
    return o;
}

// The view button, and in the pet view the zoom button and its stick, down the right edge.
void AddCameraControls(Engine& e, SwitchCam& switchCam, CatCamParent& catCam, LockOnManager& lockOn) {
    GameObject& root = e.CreateGameObject("CameraControls");
    Button* viewButton = nullptr;
    GameObject& view = AddRoundButton(e, root, "SwitchBtn", {-36, 200}, viewButton);
    viewButton->onClick = [&switchCam] { switchCam.SwitchBtn(); };
    switchCam.manIcon = &AddIcon(e, view, "manIcon", "\u263A");
    switchCam.camIcon = &AddIcon(e, view, "camIcon", "\u25C9");
    switchCam.camIcon->SetActive(false);

    Button* zoomButton = nullptr;
    GameObject& zoom = AddRoundButton(e, root, "ZoomBtn", {-36, 340}, zoomButton);
    auto& zoomBtn = zoom.AddComponent<ZoomBtn>();
    zoomBtn.button = zoomButton;
    zoomButton->onClick = [&zoomBtn] { zoomBtn.OnClick(); };
    zoomBtn.zoomIcon = &AddIcon(e, zoom, "zoomIcon", "+");
    zoomBtn.closeIcon = &AddIcon(e, zoom, "closeIcon", "\u00D7", ui_colors::kWhite);
    zoomBtn.closeIcon->SetActive(false);

    GameObject& stick = e.CreateGameObject("zoomStick", &root.transform());
    auto& joystick = stick.AddComponent<Joystick>();
    joystick.drives = Stick::Zoom;
    // Where the move stick is in the player's view: that one is off while this one shows.
    joystick.rect = RectLayout::At({0.0f, 1.0f}, {210, 210}, {292, -16});
    joystick.radius = 70.0f;
    stick.SetActive(false);
    zoomBtn.zoomStick = &stick;
    catCam.zoomStick = &stick;
    switchCam.zoomStick = &stick;
    switchCam.zoomBtn = &zoom;
    zoom.SetActive(false);

    // In the player's view the zoom button's place turns the player to the locked pet.
    Button* lookButton = nullptr;
    GameObject& look = AddRoundButton(e, root, "lookAtCatBtn", {-36, 340}, lookButton);
    lookButton->onClick = [&lockOn] { lockOn.LookAtCat(); };
    AddIcon(e, look, "lookIcon", "\u2609");
    switchCam.lookAtCatBtn = &look;
}

// The pet camera stays inside the fence or the walls and short of the furniture and the present;
// pets, toys that roll or drive about, and what only senses (triggers) let it through. The figure
// steps aside when it blocks the view.
void KeepPetCameraOnStage(CatCamParent& catCam, GameObject* figure) {
    const Transform* player = figure ? figure->transform().Parent() : nullptr;
    catCam.blocksView = [player](const Collider& c) {
        const GameObject& o = c.gameObject();
        if (o.CompareTag(stage::kCameraWallTag)) return true;
        if (c.IsTrigger() || c.AttachedRigidbody() || o.CompareTag("Roomba") || o.CompareTag("Drone")) return false;
        for (const Transform* t = &o.transform(); t; t = t->Parent())
            if (t == player || t->Owner().CompareTag("Cat")) return false;
        return true;
    };
    catCam.playerFigure = figure;
    catCam.figureHeight = 1.78f;
    catCam.figureRadius = 0.32f;
}

}  // namespace

void BuildPlayScene(Engine& e) {
    e.CreateGameObject("SystemManager").AddComponent<SystemManager>();
    RenderSettings& look = RenderSettings::Of(e);
    look.sky = SkyMaterial::Day();
    look.shadowDistance = 9.0f;
    // Indoors the walls take little of the sun; a brighter fill keeps the room cosy.
    if (!TransMethod::IsInYard()) look.ambient = Color{0.64f, 0.6f, 0.56f, 1.0f};

    GameObject& shared = e.CreateGameObject("AssetContainer_Play");
    auto& assets = shared.AddComponent<AssetContainer_Play>();
    assets.catBodies = PetBodyTemplates();
    auto& refs = e.CreateGameObject("PlaceItemRefs").AddComponent<PlaceItemRefs>();
    assets.placeItemRefs = &refs;
    auto& lockOn = e.CreateGameObject("LockOnManager").AddComponent<LockOnManager>();

    Camera& playerCam = AddPlayer(e, assets);
    CatCamParent& catCam = AddCatCam(e, assets, lockOn);
    catCam.isFlying = [](GameObject& pet) {
        auto* actions = pet.GetComponent<ActionController>();
        return actions && actions->flying;
    };
    lockOn.player = assets.player;
    lockOn.milkBowlTemplate = stage::MilkBowlTemplate();
    lockOn.dryFoodBowlTemplate = stage::DryFoodBowlTemplate();

    GameObject& sun = e.CreateGameObject("Directional Light");
    auto& light = sun.AddComponent<Light>();
    auto& sky = e.CreateGameObject("SkyLight").AddComponent<SkyLight>();
    sky.dirLight = &light;
    sky.nightSkybox = stage::NightSky();

    // Clouds come in from the left far beyond the fence (x and z scale alike, so a turned cloud
    // keeps its shape under the generator).
    GameObject& cloudHolder = e.CreateGameObject("CloudGenerator");
    cloudHolder.transform().SetPosition({-26.0f, 4.6f, 30.0f});
    cloudHolder.transform().SetLocalScale({16.0f, 2.4f, 16.0f});
    auto& clouds = cloudHolder.AddComponent<CloudGenerator>();
    clouds.clouds = stage::CloudTemplates();
    clouds.interval = 14.0f;

    GameObject& generatorObject = e.CreateGameObject("CatGenerator");
    generatorObject.transform().SetPosition({0.0f, 0.0f, 0.3f});
    auto& generator = generatorObject.AddComponent<CatGenerator>();
    generator.assetContainer_Play = &assets;
    generator.lockOnManager = &lockOn;
    generator.holderTemplate = PetHolderTemplate();
    assets.catGenerator = &generator;
    lockOn.catGenerator = &generator;

    auto& switchCam = e.CreateGameObject("SwitchCam").AddComponent<SwitchCam>();
    switchCam.catCam = &catCam.gameObject();
    switchCam.playerCam = &playerCam.gameObject();
    if (Transform* figure = assets.player->transform().Find("Figure")) switchCam.playerFigure = &figure->Owner();
    AddCameraControls(e, switchCam, catCam, lockOn);
    assets.generalSE = &e.CreateGameObject("GeneralSE").AddComponent<GeneralSE>();
    sounds::Author(*assets.generalSE);
    switchCam.generalSE = assets.generalSE;
    // Before the screen: the pets' plates draw under its dialogs.
    auto& plates = e.CreateGameObject("PetPlates").AddComponent<PlateArranger>();
    e.CreateGameObject("TimeManager").AddComponent<TimeManager>().catGenerator = &generator;

    // The player's hands and feet: touches on pets and things, walking and looking round.
    auto& touch = e.CreateGameObject("PlayerTouch").AddComponent<PlayerTouch>();
    auto& touchItem = e.CreateGameObject("PlayerTouchItem").AddComponent<PlayerTouchItem>();
    touchItem.throwPower = 4.0f;  // a 1 kg ball: a lob of about two metres from the eyes
    touchItem.presentManager = &e.CreateGameObject("PresentManager").AddComponent<PresentManager>();
    UIinPlay& screen = screens::BuildPlayScreen(e, assets, {&lockOn, &touch, &touchItem, &switchCam});
    if (lockOn.touchMeTxt) plates.AddHint(*lockOn.touchMeTxt);
    if (auto* finger = e.FindObjectOfType<FingerInstruct>(true)) plates.AddFixedHint(finger->gameObject());
    screens::BuildPlayServices(e, screen, assets, *touchItem.presentManager);
    switchCam.controlsDialog = screen.controlsDialog;
    catCam.playerTouch = [&touch] { return touch.patting; };
    if (touch.rotateStickBackground) catCam.rotateStick = &touch.rotateStickBackground->gameObject();

    auto& walk = assets.player->AddComponent<PlayerController>();
    walk.moveStick = switchCam.moveStick;
    walk.playerTouch = &touch;
    auto& turn = assets.player->AddComponent<PlayerCam>();
    turn.playerTouch = &touch;
    turn.playerCam = &playerCam.gameObject();
    turn.catCam = &catCam.gameObject();
    turn.rotateStick = catCam.rotateStick;

    auto& stageGenerator = e.CreateGameObject("StageGenerator").AddComponent<StageGenerator>();
    stageGenerator.placeItemRefs = &refs;
    stageGenerator.catGenerator = &generator;
    KeepPetCameraOnStage(catCam, switchCam.playerFigure);
}

}  // namespace purr::scenes
