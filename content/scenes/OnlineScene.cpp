#include "content/scenes/OnlineScene.h"

#include "content/online/OnlineRoom.h"
#include "content/scenes/SceneKit.h"
#include "core/LoadingPanel.h"
#include "core/LocalizeGeneral.h"
#include "core/SystemManager.h"
#include "core/TransMethod.h"
#include "core/TransitToPlay.h"
#include "content/sounds/Sounds.h"
#include "content/stage/Bowls.h"
#include "mission/MainCamParent_TP.h"
#include "online/AssetContainer_Online.h"
#include "online/CatSetter_Online.h"
#include "online/NetView.h"
#include "online/OnlineGenerator.h"
#include "online/OnlineManager.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Joystick.h"
#include "sound/SE_Online.h"

#include <cmath>

namespace purr::scenes {

using namespace platform;
using L = LocalizeGeneral;

namespace {

constexpr Color kCream{1.0f, 0.973f, 0.925f, 1.0f};
constexpr Color kTeal{0.149f, 0.651f, 0.604f, 1.0f};

// A full cover with a line of text, hidden or shown as asked.
GameObject& Cover(Engine& e, GameObject& canvas, const std::string& name, const std::string& text, bool shown) {
    GameObject& o = e.CreateGameObject(name, &canvas.transform());
    auto& img = o.AddComponent<Image>();
    img.rect = RectLayout::Fill();
    img.color = kCream;
    AddLabel(e, o, name + "Txt", text, RectLayout::At({0.5f, 0.5f}, {900, 70}, {0, 0}), 40);
    o.SetActive(shown);
    return o;
}

}  // namespace

void BuildOnline(Engine& e) {
    e.CreateGameObject("SystemManager").AddComponent<SystemManager>();
    auto& container = e.CreateGameObject("AssetContainer_Online").AddComponent<AssetContainer_Online>();
    e.CreateGameObject("OnlineSpawner").AddComponent<OnlineSpawner>();
    auto& se = e.CreateGameObject("SE_Online").AddComponent<SE_Online>();
    sounds::Author(se);
    container.se_Online = &se;
    container.bowl = stage::DryFoodBowlTemplate().get();

    GameObject& sun = e.CreateGameObject("Sun");
    auto& sunLight = sun.AddComponent<Light>();
    sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    // The park, its slots, weather, teleport points and the net under it.
    const online_stage::OnlineRoom room = online_stage::BuildOnlineRoom(e, container, sunLight);

    // The camera rig starts at a random point of the spawn circle; the avatar is spawned there.
    GameObject& rig = e.CreateGameObject("MainCamParent");
    auto& mcp = rig.AddComponent<MainCamParent_TP>();
    mcp.camOffset = {0.0f, 0.55f, -1.25f};
    mcp.armRoot = {0.0f, 0.16f, 0.0f};
    GameObject& cam = e.CreateGameObject("Main Camera", &rig.transform());
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.04f;
    cam.AddComponent<AudioListener>();
    cam.transform().SetLocalPosition(mcp.camOffset);
    cam.transform().SetLocalEulerAngles({17.0f, 0.0f, 0.0f});
    mcp.cam = &cam.transform();
    const float angle = glm::radians(static_cast<float>(e.Rand().Range(0, 359)));
    rig.transform().SetPosition({std::cos(angle) * 1.2f, 0.005f, std::sin(angle) * 1.2f});
    container.mcp = &mcp;
    container.mainCam = &cam;
    container.mainCamParent = &rig;

    GameObject& canvas = e.CreateGameObject("Canvas");
    auto& ui = canvas.AddComponent<UIinOnline>();
    container.uiInOnline = &ui;
    auto& stick = e.CreateGameObject("moveStick", &canvas.transform()).AddComponent<Joystick>();
    stick.drives = Stick::Move;
    stick.mode = JoystickMode::Floating;
    stick.rect = RectLayout::At({0.0f, 1.0f}, {520, 420}, {0, 0});
    stick.radius = 80.0f;
    container.leftStick = &stick;
    auto& look = e.CreateGameObject("rotateStick", &canvas.transform()).AddComponent<Joystick>();
    look.drives = Stick::Rotate;
    look.mode = JoystickMode::Floating;
    look.rect = RectLayout::At({1.0f, 1.0f}, {520, 420}, {0, 0});
    look.radius = 80.0f;
    ui.playersTxt = &AddLabel(e, canvas, "playersTxt", "", RectLayout::At({1.0f, 0.0f}, {520, 420}, {-290, 240}), 30);
    ui.playersTxt->alignment = {1.0f, 0.0f};
    // Made before the home button, so that a room that never answers can still be left.
    ui.connectingPanel =
        &Cover(e, canvas, "connectingPanel",
               L::DynamicLocalize("Connecting...", "接続中...", "Conectando...", "Подключение..."), true);
    AddButton(e, canvas, "HomeBtn", "⌂ " + L::DynamicLocalize("Home", "ホーム", "Inicio", "Домой"),
              RectLayout::At({0.0f, 1.0f}, {220, 96}, {140, -70}), [&ui] { ui.HomeBtn(); })
        .color = kTeal;

    auto& manager = e.CreateGameObject("OnlineManager").AddComponent<OnlineManager>();
    manager.uiInOnline = &ui;
    manager.se_Online = &se;

    // Once, before the first visit: others are real players.
    if (Stores::Current().GetInt(SaveKey::OnlineAlert, 0) != 1) {
        GameObject& alert = e.CreateGameObject("onlineAlertDialog", &canvas.transform());
        auto& card = alert.AddComponent<Panel>();
        card.rect = RectLayout::At({0.5f, 0.5f}, {760, 380}, {0, 0});
        card.color = kCream;
        auto& dialog = alert.AddComponent<OnlineAlertDialog>();
        auto& note = AddLabel(e, alert, "onlineAlertTxt",
                              L::DynamicLocalize("Other players' pets are here too.\nBe kind, and never share "
                                                 "personal details in chat.",
                                                 "ほかのプレイヤーのペットもいます。\nやさしく遊び、チャットで個人情報を"
                                                 "書かないでね。",
                                                 "Aquí también están las mascotas de otros jugadores.\nSé amable y "
                                                 "no compartas datos personales en el chat.",
                                                 "Здесь есть питомцы других игроков.\nБудьте вежливы и не "
                                                 "пишите в чат личные данные."),
                              RectLayout::At({0.5f, 0.0f}, {680, 200}, {0, 40}), 30);
        note.wrap = TextWrap::Wrap;
        AddButton(e, alert, "OKBtn", "OK", RectLayout::At({0.5f, 1.0f}, {240, 90}, {0, -70}),
                  [&dialog] { dialog.OKBtn(); })
            .color = kTeal;
    }

    auto& transit = e.CreateGameObject("TransitToPlay").AddComponent<TransitToPlay>();
    GameObject& loading = Cover(e, canvas, "loadingPanel",
                                L::DynamicLocalize("Now loading...", "読み込み中...", "Cargando...", "Загрузка..."),
                                false);
    loading.AddComponent<LoadingPanel>();
    transit.loadingPanel = &loading;

    GameObject& gen = e.CreateGameObject("OnlineGenerator");
    auto& connect = gen.AddComponent<ConnectUnderdevelop>();
    auto& generator = gen.AddComponent<OnlineGenerator>();
    connect.onlineGenerator = &generator;
    generator.connectUnderdevelop = &connect;
    generator.uiInOnline = &ui;
    generator.container = &container;
    auto& avatars = gen.AddComponent<CatGenerator_Online>();
    avatars.container = &container;
    avatars.mainCamParent = &rig;
    generator.catGenerator_Online = &avatars;
    generator.stageGenerator_Online = room.stageGenerator;
    generator.teleportOnline = room.teleport;
    // The online room plays its own music; the play scene's goes.
    TransMethod::DestroyPlaySceneMusic();
}

}  // namespace purr::scenes
