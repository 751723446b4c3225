#include "content/scenes/OnlineScene.h"

#include "content/scenes/SceneKit.h"
#include "core/LoadingPanel.h"
#include "core/LocalizeGeneral.h"
#include "core/SystemManager.h"
#include "core/TransMethod.h"
#include "core/TransitToPlay.h"
#include "online/OnlineGenerator.h"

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
    AddCameraAndSun(e, {0.0f, 1.6f, -2.6f}, {0.0f, 0.2f, 0.0f}, 50.0f);
    AddRoomFloor(e, 8.0f);

    GameObject& canvas = e.CreateGameObject("Canvas");
    auto& ui = canvas.AddComponent<UIinOnline>();
    ui.playersTxt = &AddLabel(e, canvas, "playersTxt", "", RectLayout::At({1.0f, 0.0f}, {520, 420}, {-290, 240}), 30);
    ui.playersTxt->alignment = {1.0f, 0.0f};
    // Made before the home button, so that a room that never answers can still be left.
    ui.connectingPanel =
        &Cover(e, canvas, "connectingPanel",
               L::DynamicLocalize("Connecting...", "接続中...", "Conectando...", "Подключение..."), true);
    AddButton(e, canvas, "HomeBtn", "⌂ " + L::DynamicLocalize("Home", "ホーム", "Inicio", "Домой"),
              RectLayout::At({0.0f, 1.0f}, {220, 96}, {140, -70}), [&ui] { ui.HomeBtn(); })
        .color = kTeal;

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
    // The online room plays its own music; the play scene's goes.
    TransMethod::DestroyPlaySceneMusic();
}

}  // namespace purr::scenes
