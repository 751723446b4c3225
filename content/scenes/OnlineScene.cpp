/*
 * Puts together the shared online room: assets and sounds, the park, the camera rig, the screen,
 * the managers and the generators that bring players in. AssetContainer_Online is the common
 * meeting point: the room, rig and screen builders write their parts into it, and later steps read
 * them out again. The calls therefore have to keep their order. The room comes before the rig, the
 * rig before the screen, and the screen before the manager and generator that take the chat and
 * the dialogs.
 */
#include "content/scenes/OnlineScene.h"

#include "content/online/OnlineRoom.h"
#include "content/scenes/OnlineScreen.h"
#include "content/scenes/OnlineWork.h"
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
#include "online/MainCamParent_Online.h"
#include "online/MotionDialog.h"
#include "online/TeleportOnline.h"
#include "online/UIinOnline.h"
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
    // The container keeps a bare pointer and no share in the template, so the template must live
    // on elsewhere for as long as the container is used.
    container.bowl = stage::DryFoodBowlTemplate().get();

    GameObject& sun = e.CreateGameObject("Sun");
    auto& sunLight = sun.AddComponent<Light>();
    sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    // The park, its slots, weather, teleport points and the net under it.
    const online_stage::OnlineRoom room = online_stage::BuildOnlineRoom(e, container, sunLight);

    // The camera rig starts at a random point of the spawn circle; the avatar is spawned there.
    GameObject& rig = BuildOnlineRig(e, container).gameObject();
    BuildWorkRoom(e);
    // Fills container.chatManager and container.playerListDialog, which are read just below, and
    // connects the zoom stick to the rig made above.
    auto& ui = BuildOnlineScreen(e, container, se);
    GameObject& canvas = ui.gameObject();
    BuildOnlineMusic(e);

    auto& manager = e.CreateGameObject("OnlineManager").AddComponent<OnlineManager>();
    manager.uiInOnline = &ui;
    manager.se_Online = &se;
    manager.chatManager = container.chatManager;
    manager.playerListDialog = container.playerListDialog;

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
    // Starts hidden, and is made after the alert so that it covers the alert as well once it is
    // shown.
    GameObject& loading = Cover(e, canvas, "loadingPanel",
                                L::DynamicLocalize("Now loading...", "読み込み中...", "Cargando...", "Загрузка..."),
                                false);
    loading.AddComponent<LoadingPanel>();
    transit.loadingPanel = &loading;
    ui.transitToPlay = &transit;

    GameObject& gen = e.CreateGameObject("OnlineGenerator");
    // The connection and the generator sit on one object and point at each other, so both are
    // added before either link is set.
    auto& connect = gen.AddComponent<ConnectUnderdevelop>();
    auto& generator = gen.AddComponent<OnlineGenerator>();
    connect.onlineGenerator = &generator;
    generator.connectUnderdevelop = &connect;
    generator.uiInOnline = &ui;
    generator.container = &container;
    generator.chatManager = container.chatManager;
    auto& avatars = gen.AddComponent<CatGenerator_Online>();
    avatars.container = &container;
    // The avatars get the same rig whose start point is taken from the spawn circle.
    avatars.mainCamParent = &rig;
    generator.catGenerator_Online = &avatars;
    generator.stageGenerator_Online = room.stageGenerator;
    generator.teleportOnline = room.teleport;
    // Either part may be absent, in which case the dialog's teleport hook stays as it was. The
    // lambda copies the teleport pointer because room is a local that is gone when this function
    // returns.
    if (container.motionDialog && room.teleport)
        container.motionDialog->teleportOnline = [t = room.teleport]() -> std::optional<glm::vec3> {
            return t->GetRandomPosExceptPrevious();
        };
    // Left for last since it takes the generator and the screen, both fully connected by now.
    BuildWorkScreen(e, canvas, container, generator, ui);
    // The online room plays its own music; the play scene's goes.
    TransMethod::DestroyPlaySceneMusic();
}

}  // namespace purr::scenes
