/*
 * Builds the widget tree of the play screen and wires it to the game's components. BuildPlayScreen
 * makes the root with its UIinPlay and passes that to one builder after another; they hang their
 * widgets under the safe area, the care panel or the dialog layer, and store pointers and
 * callbacks in the components that will use them. The order matters twice over: later siblings lie
 * above earlier ones, and several builders read pointers that an earlier one has set. Dialogs are
 * created hidden and collected in the dialog list of UIinPlay.
 */
#include "content/screens/PlayScreen.h"

#include "content/screens/TrickScreens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/screens/DesktopKeys.h"
#include "content/screens/SettingsPanel.h"
#include "content/screens/WidgetKit.h"
#include "content/sounds/Sounds.h"
#include "core/ListItem.h"
#include "core/LocalizeGeneral.h"
#include "core/StaticLocalizer.h"
#include "core/TransData.h"
#include "platform/ads/AdNetwork.h"
#include "platform/render/Camera.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/LoadingCover.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/WorldAnchor.h"
#include "play/AssetContainer_Play.h"
#include "play/ControlsDialog.h"
#include "play/FingerInstruct.h"
#include "play/HelpScreen.h"
#include "play/LockOnManager.h"
#include "play/MagnifyAnim.h"
#include "play/MenuScreen.h"
#include "play/MissionButton.h"
#include "play/MissionDialog.h"
#include "play/MoreAppsDialog.h"
#include "online/Connect.h"
#include "play/MoveDialog.h"
#include "play/OnlineSwitch.h"
#include "play/PlayToast.h"
#include "play/PlayerTouch.h"
#include "play/PlayerTouchItem.h"
#include "play/RateDialog.h"
#include "play/RegionDialog.h"
#include "play/SaveNotice.h"
#include "play/SetSafeArea.h"
#include "play/ShowRateDialog.h"
#include "play/SwitchCam.h"
#include "play/UIinPlay.h"
#include "sound/GeneralSE.h"

namespace purr::screens {

using namespace platform;
using L = LocalizeGeneral;

namespace {

using kit::Node;
using kit::Text;
using kit::Btn;
using kit::CoinPicture;
using kit::kDim;
using kit::kGrey;
using kit::kGold;

constexpr Color kSky{0.35f, 0.62f, 0.90f, 1.0f};





// A dialog: a dimmed backdrop over the whole screen that takes every touch, and a card on it that
// pops in. Returns the dialog (on the backdrop) and the card.

template <class Dialog>
std::pair<Dialog*, GameObject*> MakeDialog(Engine& e, GameObject& parent, UIinPlay& ui,
                                           const std::string& name, glm::vec2 size,
                                           const std::string& title) {
    // The backdrop is the parent of the card and carries the dialog component, so one SetActive on
    // it hides or shows both.
    GameObject& root = Node(e, parent, name);
    auto& dim = root.AddComponent<Image>();
    dim.rect = RectLayout::Fill();
    dim.color = kDim;
    // This turns off reacting to a press, not the blocking of touches: blocksPointer is left as it
    // is, unlike on the pills and gauges that let touches through.
    dim.interactable = false;
    auto& dialog = root.AddComponent<Dialog>();
    // The name matters: AddDesktopControls looks the controls card up by its path,
    // "controlsDialog/controlsDialogCard".
    GameObject& card = Node(e, root, name + "Card");
    // Low enough that the advert banner at the top right never sits over its title or close button.
    card.AddComponent<Panel>().rect =
        RectLayout::At({0.5f, 0.5f}, size, {0.0f, platform::CardDropUnderBanner(size.x, size.y)});
    card.AddComponent<MagnifyAnim>();
    // The title is 200 narrower than the card, which leaves 100 free on each side. The close
    // button needs 76 + 16 = 92 of that. An empty title makes no label.
    if (!title.empty())
        // Clear of the round close button in the top right corner (and as far from the left).
        Text(e, card, name + "Title", title, RectLayout::At({0.5f, 0.0f}, {size.x - 200, 70}, {0, 18}), 40)
            .bold = true;
    // The dialog starts closed. Callers go on adding children to the hidden card through the
    // returned pointer.
    root.SetActive(false);
    ui.dialogs.push_back(&root);
    return {&dialog, &card};
}

// The round close button in the card's top right corner.
Button& CloseButton(Engine& e, GameObject& card, const std::string& name, std::function<void()> onClick) {
    Button& b =
        Btn(e, card, name, "✕", RectLayout::At({1.0f, 0.0f}, {76, 76}, {-16, 16}), kGrey, std::move(onClick));
    // Half of the 76 button size, which makes the square a circle; the two numbers have to change
    // together.
    b.cornerRadius = 38;
    return b;
}

// The body of the "PlayToast" prefab that BuildPlayScreen gives to UIinPlay: it adds the
// components to the fresh object it is handed, so it must not rely on anything else in the screen.
void PlayToastTemplate(GameObject& root) {
    auto& pill = root.AddComponent<Toast>();
    pill.fontSize = 30;
    pill.rect.size.x = 640;  // clear of the buttons down the left edge
    root.AddComponent<PlayToast>();
}

// Makes the coin counter and the message card, and leaves UIinPlay the labels and colours it needs
// to update them later.
void BuildCoinsAndMessage(Engine& e, GameObject& safe, UIinPlay& ui) {
    GameObject& pill = Node(e, safe, "coinPill");
    auto& back = pill.AddComponent<Panel>();
    back.rect = RectLayout::At({0.0f, 0.0f}, {250, 76}, {24, 20});
    back.cornerRadius = 38;
    // Touches on the pill go through to what lies behind it, so the counter takes no room away
    // from the game.
    back.blocksPointer = false;
    auto& coinIcon = Node(e, pill, "coinIcon").AddComponent<Image>();
    coinIcon.rect = RectLayout::At({0.0f, 0.5f}, {58, 58}, {10, 0});
    coinIcon.sprite = CoinPicture();
    coinIcon.blocksPointer = false;
    ui.coinTxt = &Text(e, pill, "coinTxt", "0", RectLayout::At({1.0f, 0.5f}, {170, 70}, {-22, 0}), 40);
    ui.coinTxt->bold = true;
    // Right aligned against the pill's right end, so a longer number grows towards the icon
    // instead of out of the pill.
    ui.coinTxt->alignment = {1.0f, 0.5f};
    ui.coinTxtStill = ui_colors::kBrown;
    ui.coinTxtChange = Color{0.0f, 0.62f, 0.30f, 1.0f};  // a deep green that reads on cream

    GameObject& message = Node(e, safe, "messagePanel");
    auto& card = message.AddComponent<Panel>();
    card.rect = RectLayout::At({0.5f, 0.0f}, {720, 110}, {0, 120});
    card.cornerRadius = 36;
    card.borderColor = kGold;
    card.blocksPointer = false;
    message.AddComponent<MagnifyAnim>();
    ui.messageTxt = &Text(e, message, "messageTxt", "", RectLayout::Fill(12), 36);
    ui.messageTxt->bold = true;
    ui.messagePanel = &message;
}

// Down the left edge under the coins: the mission, then shop, dress-up, furniture, move (the right
// edge holds the camera buttons).
void BuildSideButtons(Engine& e, GameObject& safe, UIinPlay& ui) {
    // A table of member function pointers, so that the four buttons share one loop and differ by
    // name, text, colour and handler.
    const struct {
        const char* name;
        std::string label;
        Color color;
        void (UIinPlay::*handler)();
    } side[] = {
        {"CartBtn", L::DynamicLocalize("Shop", "ショップ", "Tienda", "Магазин"), ui_colors::kCoral,
         &UIinPlay::CartBtn},
        {"EditBtn", L::DynamicLocalize("Dress up", "きせかえ", "Vestir", "Наряды"), ui_colors::kCoral,
         &UIinPlay::EditBtn},
        {"LocationEditBtn", L::DynamicLocalize("Furnish", "もようがえ", "Decorar", "Мебель"),
         ui_colors::kCoral, &UIinPlay::LocationEditBtn},
        {"MoveBtn", L::DynamicLocalize("Go out", "おでかけ", "Salir", "Пойти"), ui_colors::kTeal,
         &UIinPlay::MoveBtn},
    };
    // The mission button ends at 112 + 84 = 196, so the column goes on at 212. Each step of 96 is
    // a button of 84 and a gap of 12, which puts the four at 212, 308, 404 and 500.
    float y = 212;
    for (const auto& s : side) {
        // The table dies when this function returns, so the callback captures a copy of the
        // handler and not the row it came from.
        auto handler = s.handler;
        Btn(e, safe, s.name, s.label, RectLayout::At({0.0f, 0.0f}, {250, 84}, {24, y}), s.color,
            [&ui, handler] { (ui.*handler)(); })
            .fontSize = 30;
        y += 96;
    }

    Button& mission =
        Btn(e, safe, "MissionBtn", "★ " + L::DynamicLocalize("Mission", "ミッション", "Misión", "Миссия"),
            RectLayout::At({0.0f, 0.0f}, {250, 84}, {24, 112}), kGold, [&ui] { ui.MissionBtn(); });
    mission.textColor = ui_colors::kBrown;
    mission.fontSize = 30;
    // BuildCarePanel later searches the scene for this component to reach the gauge, so the side
    // buttons have to be built before the care panel.
    auto& missionButton = mission.gameObject().AddComponent<MissionButton>();
    // The locked pet's mission gauge lives on the button it opens; the care panel keeps it current.
    auto& gauge = Node(e, mission.gameObject(), "missionSlider").AddComponent<Slider>();
    gauge.rect = RectLayout::At({0.5f, 1.0f}, {200, 14}, {0, -14});
    gauge.minValue = 0;
    // The gauge runs in the mission's own units, so progress can be written to it without scaling.
    gauge.maxValue = static_cast<float>(TransData::MISSION_PARAM_MAX);
    gauge.interactable = false;
    gauge.blocksPointer = false;
    // The care panel casts this back to a Slider; with another kind of widget here it would get
    // null and the locked pet's progress would have no gauge.
    missionButton.fill = &gauge;
}

// Builds the menu card with its grid of links, the dialog with the other apps that opens from it,
// and the online switch at the bottom. Links call MenuScreen through member pointers, like the
// side buttons do with UIinPlay.
void BuildMenu(Engine& e, GameObject& layer, UIinPlay& ui) {
    // Tall enough for four rows of links with the online switch under them.
    auto [menu, card] = MakeDialog<MenuScreen>(e, layer, ui, "menuScreen", {760, 604},
                                               L::DynamicLocalize("Menu", "メニュー", "Menú", "Меню"));
    ui.menuScreen = menu;
    CloseButton(e, *card, "CloseBtn", [menu] { menu->Close(); });
    const struct {
        const char* name;
        std::string label;
        void (MenuScreen::*handler)();
    } links[] = {
        {"TwitterButton", L::DynamicLocalize("News", "お知らせ", "Noticias", "Новости"),
         &MenuScreen::TwitterButton},
        {"ShareButton", L::DynamicLocalize("Share", "シェア", "Compartir", "Поделиться"),
         &MenuScreen::ShareButton},
        {"YouTubeButton", L::DynamicLocalize("Videos", "動画", "Vídeos", "Видео"),
         &MenuScreen::YouTubeButton},
        {"EmailButton", L::DynamicLocalize("Contact", "お問い合わせ", "Contacto", "Связь"),
         &MenuScreen::EmailButton},
        {"PPButton", L::DynamicLocalize("Privacy", "プライバシー", "Privacidad", "Приватность"),
         &MenuScreen::PPButton},
        {"SubscBtn", L::DynamicLocalize("Links", "リンク", "Enlaces", "Ссылки"), &MenuScreen::SubscBtn},
        {"RateBtn", L::DynamicLocalize("Rate us", "レビューする", "Valóranos", "Оценить"),
         &MenuScreen::RateBtn},
    };
    // Keeps the buttons in the order of the links table. The hideBtns list below picks from it by
    // index, and the loop treats the first six apart from the seventh, so reordering the table
    // means changing both.
    std::array<GameObject*, 7> made{};
    // Two columns; rating takes the last cell, so that when it is hidden no hole opens in the grid.
    auto cell = [](size_t c) {
        // Turns a cell number into an offset from the card's top middle: cell 3 is column 1, row
        // 1, so x = 0.5 * 330 = 165 and y = 110 + 96 = 206. Cell 7 comes to 165 and 398.
        return glm::vec2((static_cast<float>(c % 2) - 0.5f) * 330.0f,
                         110.0f + static_cast<float>(c / 2) * 96.0f);
    };
    for (size_t i = 0; i < std::size(links); ++i) {
        // Links 0 to 5 fill the cells of the same number. Rating, link 6, goes to cell 7, which
        // leaves cell 6 for the button to the other apps made further down.
        const size_t c = i < 6 ? i : 7;
        const float x = cell(c).x, y = cell(c).y;
        auto handler = links[i].handler;
        MenuScreen* m = menu;
        made[i] =
            &Btn(e, *card, links[i].name, links[i].label, RectLayout::At({0.5f, 0.0f}, {300, 80}, {x, y}),
                 c % 2 ? ui_colors::kTeal : ui_colors::kCoral, [m, handler] { (m->*handler)(); })
                 .gameObject();
    }
    // The share, social, rating, video and link-page buttons lead to stores and networks.
    menu->hideBtns = {made[1], made[0], made[6], made[2], made[5]};

    // The cell before rating: the maker's other apps.
    auto [moreApps, moreCard] = MakeDialog<MoreAppsDialog>(
        e, layer, ui, "moreAppsDialog", {560, 420},
        L::DynamicLocalize("More apps", "ほかのアプリ", "Más apps", "Другие приложения"));
    CloseButton(e, *moreCard, "CloseBtn", [d = moreApps] { d->Close(); });
    // Starts empty; the dialog gets it as the parent for its rows, together with the template to
    // make them from.
    GameObject& rows = Node(e, *moreCard, "content");
    moreApps->content = &rows.transform();
    moreApps->itemTemplate = Prefab{"MoreAppsItem", [](GameObject& row) {
                                        auto& b = row.AddComponent<Button>();
                                        // The template gives every row the same place at the top
                                        // of the list, so spreading the rows out is up to the code
                                        // that creates them.
                                        b.rect = RectLayout::At({0.5f, 0.0f}, {420, 80}, {0, 0});
                                        b.color = ui_colors::kTeal;
                                        row.AddComponent<ListItem>();
                                    }};
    ui.moreAppsBtn =
        &Btn(e, *card, "moreAppsBtn", L::DynamicLocalize("More apps", "ほかのアプリ", "Más apps", "Ещё"),
             RectLayout::At({0.5f, 0.0f}, {300, 80}, cell(6)), ui_colors::kCoral,
             [menu, d = moreApps] {
                 // The menu closes before the list opens, so that the second card does not come up
                 // over a first one that is still open.
                 menu->Close();
                 d->Open();
             })
             .gameObject();

    // Online on or off, under the links.
    GameObject& onlineRow = Node(e, *card, "onlineRow");
    Label& onlineTxt =
        Text(e, onlineRow, "onlineSwitchTxt", "Online room", RectLayout::At({0.5f, 1.0f}, {300, 60}, {-60, -30}), 30);
    // Right aligned, so the text ends next to the switch whatever its length: the label's right
    // edge is at -60 + 150 = 90 and the toggle begins at 140 - 32 = 108.
    onlineTxt.alignment = {1.0f, 0.5f};
    StaticLocalizer::AddTo(onlineTxt, {"オンライン", 0}, {"Sala en línea", 0}, {"Онлайн-комната", 28});
    auto& toggle = Node(e, onlineRow, "OnlineSwitch").AddComponent<Toggle>();
    toggle.rect = RectLayout::At({0.5f, 1.0f}, {64, 64}, {140, -28});
    toggle.gameObject().AddComponent<OnlineSwitch>();
}

// Builds the controls page and the help page, and the one finger hint that both of them point to.
// The controls dialog comes first because the help page needs it for its button that opens the
// controls.
void BuildHelpAndControls(Engine& e, GameObject& safe, GameObject& layer, UIinPlay& ui) {
    // The finger over where the pets stand, once the controls page has been read.
    GameObject& finger = Node(e, safe, "fingerInstruction");
    // The finger hangs in the safe area and not in the dialog layer, so it lies below the dialogs
    // and is not tied to one of them being open.
    auto& fingerTxt = finger.AddComponent<Label>();
    fingerTxt.text = "☝";
    fingerTxt.fontSize = 96;
    fingerTxt.rect = RectLayout::At({0.5f, 1.0f}, {140, 140}, {0, -200});
    fingerTxt.color = ui_colors::kWhite;
    fingerTxt.outlineColor = ui_colors::kBrown;
    finger.AddComponent<FingerInstruct>();
    finger.SetActive(false);

    auto [controls, controlsCard] = MakeDialog<ControlsDialog>(
        e, layer, ui, "controlsDialog", {820, 520},
        L::DynamicLocalize("How to play", "あそびかた", "Cómo jugar", "Как играть"));
    // The help page is given the same object below, so either dialog acts on one shared hint.
    controls->fingerInstruction = &finger;
    ui.controlsDialog = controls;
    const std::string lines[] = {
        L::DynamicLocalize("Stroke your pet with your finger to make it happy.",
                           "指でなでると、ペットがよろこびます。",
                           "Acaricia a tu mascota con el dedo para alegrarla.",
                           "Гладьте питомца пальцем, чтобы его порадовать."),
        L::DynamicLocalize("Use the buttons below to call, feed and play.",
                           "下のボタンで呼んだり、ごはんをあげたり、遊んだりできます。",
                           "Usa los botones de abajo para llamar, alimentar y jugar.",
                           "Кнопки внизу: позвать, покормить, поиграть."),
        L::DynamicLocalize("Care earns coins for the shop.", "お世話をするとコインがもらえます。",
                           "Cuidar da monedas para la tienda.",
                           "За заботу вы получаете монеты для магазина."),
    };
    // The lines start at 110, 200 and 290 and the last ends at 370. AddDesktopControls puts its
    // own lines from 394 down, so a fourth line here would run into them.
    for (size_t i = 0; i < std::size(lines); ++i)
        Text(e, *controlsCard, "controlsLine" + std::to_string(i), lines[i],
             RectLayout::At({0.5f, 0.0f}, {720, 80}, {0, 110 + 90 * static_cast<float>(i)}), 30);
    Btn(e, *controlsCard, "CloseBtn", "OK", RectLayout::At({0.5f, 1.0f}, {240, 84}, {0, -28}),
        ui_colors::kTeal, [controls] { controls->CloseBtn(); });

    auto [help, helpCard] = MakeDialog<HelpScreen>(e, layer, ui, "helpScreen", {820, 560},
                                                   L::DynamicLocalize("Help", "ヘルプ", "Ayuda", "Помощь"));
    help->fingerInstruction = &finger;
    help->controlsDialog = controls;
    // Copied at this moment, so BuildPlayScreen has to set the camera in UIinPlay before it calls
    // this builder.
    help->catCam = ui.catCam;
    ui.helpScreen = help;
    CloseButton(e, *helpCard, "CloseHelp", [help] { help->CloseHelp(); });
    const std::string helpLines[] = {
        L::DynamicLocalize(
            "Shop: hats, toys, furniture and new pets.", "ショップ：ぼうし、おもちゃ、家具、新しいペット。",
            "Tienda: gorros, juguetes, muebles y mascotas.", "Магазин: шапки, игрушки, мебель и питомцы."),
        L::DynamicLocalize("Dress up and Furnish change looks and rooms.",
                           "きせかえ・もようがえで見た目と部屋を変えられます。",
                           "Vestir y Decorar cambian el aspecto y la casa.",
                           "Наряды и Мебель меняют облик и комнаты."),
        L::DynamicLocalize(
            "Go out: the room, the yard or the online room.", "おでかけ：部屋、庭、オンラインへ。",
            "Salir: la casa, el jardín o la sala en línea.", "Пойти: в комнату, во двор или онлайн."),
    };
    // The lines start at 100, 176 and 252 and end at 322, just above the note at 340.
    for (size_t i = 0; i < std::size(helpLines); ++i)
        Text(e, *helpCard, "helpLine" + std::to_string(i), helpLines[i],
             RectLayout::At({0.5f, 0.0f}, {720, 70}, {0, 100 + 76 * static_cast<float>(i)}), 28);
    help->noteForData =
        &Text(e, *helpCard, "noteForData",
              L::DynamicLocalize("Your pets live on this device: deleting the app deletes them.",
                                 "データはこの端末に保存されます。アプリを消すとペットも消えます。",
                                 "Tus mascotas viven en este dispositivo: borrar la app las borra.",
                                 "Питомцы хранятся на устройстве: удалив приложение, вы удалите их."),
              RectLayout::At({0.5f, 0.0f}, {720, 70}, {0, 340}), 24)
             .gameObject();
    // The dialog keeps the note as an object, to show or hide it, so its label has to be fetched
    // again to be coloured.
    help->noteForData->GetComponent<Label>()->color = Color{0.55f, 0.35f, 0.30f, 1.0f};
    help->openControlsBtn = &Btn(e, *helpCard, "OpenControls",
                                 L::DynamicLocalize("How to play", "あそびかた", "Cómo jugar", "Как играть"),
                                 RectLayout::At({0.5f, 1.0f}, {300, 84}, {0, -28}), ui_colors::kTeal,
                                 [help] { help->OpenControls(); })
                                 .gameObject();
}

// The way into the online room: the connection, its failure toasts and the cover while it works.
void BuildOnlineEntry(Engine& e, GameObject& layer, UIinPlay& ui, MoveDialog& move) {
    // The connection gets an object of its own beside the panel, so hiding the connecting panel
    // does not switch off the component that does the work.
    GameObject& holder = Node(e, layer, "Connect");
    auto& connect = holder.AddComponent<Connect>();
    auto& fail = holder.AddComponent<FailToConnect>();
    fail.uiInPlay = &ui;
    connect.failToConnect = &fail;
    move.connect = &connect;
    // The dialog and the connection share one FailToConnect, so a failure noticed by either is
    // reported through the same component.
    move.failToConnect = &fail;

    GameObject& panel = Node(e, layer, "connectingPanel");
    auto& cover = panel.AddComponent<Image>();
    cover.rect = RectLayout::Fill();
    cover.color = Color{0.0f, 0.0f, 0.0f, 0.55f};
    Text(e, panel, "connectingTxt",
         L::DynamicLocalize("Connecting...", "接続中...", "Conectando...", "Подключение..."),
         RectLayout::At({0.5f, 0.5f}, {800, 70}, {0, -40}), 40)
        .color = ui_colors::kWhite;
    GameObject& bar = Node(e, panel, "connectingSlider");
    auto& slider = bar.AddComponent<Slider>();
    slider.rect = RectLayout::At({0.5f, 0.5f}, {560, 24}, {0, 40});
    // The slider is a progress bar here: ConnectingPanel gets it to move, and the player cannot
    // drag it.
    slider.interactable = false;
    panel.AddComponent<ConnectingPanel>().slider = &slider;
    panel.SetActive(false);
    // The panel is hidden when it is built; with this pointer the connection can bring it up while
    // it works.
    connect.connectingPanel = &panel;
}

// Builds the choice of places and the choice of the online region. The two dialogs point at each
// other: the region button opens the region dialog, and that one gets the move dialog back to
// report to.
void BuildMoveAndRegion(Engine& e, GameObject& layer, UIinPlay& ui) {
    auto [move, card] =
        MakeDialog<MoveDialog>(e, layer, ui, "moveDialog", {720, 470},
                               L::DynamicLocalize("Where to?", "どこへ行く？", "¿A dónde?", "Куда пойдём?"));
    move->uiInPlay = &ui;
    ui.moveDialog = move;
    CloseButton(e, *card, "CloseBtn", [move] { move->Close(); });
    // The room and yard buttons have the same rectangle and the same handler, as both mean a
    // switch to the other place. The dialog gets both objects and has to show one at a time, or
    // the yard button made later covers the room button.
    move->toRoomBtn =
        &Btn(e, *card, "toRoomBtn", "⌂ " + L::DynamicLocalize("Room", "お部屋", "Casa", "Комната"),
             RectLayout::At({0.5f, 0.0f}, {300, 120}, {-160, 120}), ui_colors::kCoral,
             [move] { move->SwitchLocation(); })
             .gameObject();
    move->toYardBtn = &Btn(e, *card, "toYardBtn", "✿ " + L::DynamicLocalize("Yard", "お庭", "Jardín", "Двор"),
                           RectLayout::At({0.5f, 0.0f}, {300, 120}, {-160, 120}),
                           Color{0.48f, 0.78f, 0.42f, 1.0f}, [move] { move->SwitchLocation(); })
                           .gameObject();
    // Fills in the connection and the failure reporter of the move dialog, which the online button
    // made next depends on when it is pressed.
    BuildOnlineEntry(e, layer, ui, *move);
    Btn(e, *card, "OnlineBtn", "☺ " + L::DynamicLocalize("Online", "オンライン", "En línea", "Онлайн"),
        RectLayout::At({0.5f, 0.0f}, {300, 120}, {160, 120}), kSky, [move] { move->OnlineBtn(); });
    Text(e, *card, "regionTitleTxt",
         L::DynamicLocalize("Online region", "オンラインの地域", "Región en línea", "Регион онлайн"),
         RectLayout::At({0.5f, 0.0f}, {600, 50}, {0, 280}), 28);

    // Made after the move dialog and so lying above it, since it is opened from there.
    auto [region, regionCard] = MakeDialog<RegionDialog>(
        e, layer, ui, "regionDialog", {760, 560}, L::DynamicLocalize("Region", "地域", "Región", "Регион"));
    region->moveDialog = move;
    CloseButton(e, *regionCard, "CloseBtn", [region] { region->Close(); });
    for (int i = 0; i < 8; ++i) {
        // Two columns and four rows: region 5 is in column 1 of row 2, at x = 0.5 * 340 = 170 and
        // y = 110 + 208 = 318. The last row ends at 422 + 88 = 510 in a card 560 high.
        const float x = (static_cast<float>(i % 2) - 0.5f) * 340.0f;
        const float y = 110.0f + static_cast<float>(i / 2) * 104.0f;
        // Made without text or handler; the RegionBtn added to it gets the button, the id and the
        // dialog it needs to supply them.
        Button& b = Btn(e, *regionCard, "RegionBtn_" + std::to_string(i), "",
                        RectLayout::At({0.5f, 0.0f}, {310, 88}, {x, y}), ui_colors::kWhite, nullptr);
        b.textColor = ui_colors::kBrown;
        b.fontSize = 28;
        auto& r = b.gameObject().AddComponent<RegionBtn>();
        r.id = i;
        r.regionDialog = region;
        r.button = &b;
        // Pushed in the order of the ids, so the position in this list equals the region's id.
        region->regionBtns.push_back(&r);
    }
    // Has to come after the region dialog, because the callback captures a pointer to it.
    Button& regionBtn = Btn(e, *card, "regionBtn", "", RectLayout::At({0.5f, 0.0f}, {420, 90}, {0, 340}),
                            ui_colors::kWhite, [region] { region->Open(); });
    regionBtn.textColor = ui_colors::kBrown;
    regionBtn.fontSize = 30;
    // The button's own label shows the region; the dialog writes it through this label.
    move->regionTxt = &Text(e, regionBtn.gameObject(), "regionTxt", "", RectLayout::Fill(), 30);
}

void BuildRateAndMission(Engine& e, GameObject& root, GameObject& layer, UIinPlay& ui) {
    auto [rate, card] =
        MakeDialog<RateDialog>(e, layer, ui, "rateDialog", {700, 420},
                               L::DynamicLocalize("Enjoying Purrloft?", "Purrloftは楽しいですか？",
                                                  "¿Te gusta Purrloft?", "Нравится Purrloft?"));
    Text(e, *card, "rateTxt",
         L::DynamicLocalize(
             "A rating in the store helps us a lot!", "ストアで評価していただけるとうれしいです！",
             "¡Una valoración en la tienda nos ayuda mucho!", "Оценка в магазине нам очень поможет!"),
         RectLayout::At({0.5f, 0.0f}, {600, 110}, {0, 110}), 30);
    Btn(e, *card, "RateBtn", "★ " + L::DynamicLocalize("Rate", "評価する", "Valorar", "Оценить"),
        RectLayout::At({0.5f, 1.0f}, {280, 90}, {150, -36}), kGold, [rate] { rate->RateBtn(); })
        .textColor = ui_colors::kBrown;
    Btn(e, *card, "NoThanksBtn", L::DynamicLocalize("No thanks", "しない", "No, gracias", "Нет, спасибо"),
        RectLayout::At({0.5f, 1.0f}, {280, 90}, {-150, -36}), kGrey, [rate] { rate->NoThanksBtn(); });
    // The component that asks for a rating sits on the screen's root, as the dialog it opens
    // starts hidden and an object that is switched off could not wait for the right moment.
    auto& asker = root.AddComponent<ShowRateDialog>();
    asker.rateDialog = rate;
    asker.uiInPlay = &ui;

    auto [mission, missionCard] = MakeDialog<MissionDialog>(
        e, layer, ui, "missionDialog", {760, 460},
        L::DynamicLocalize("Choose a course", "コースをえらぶ", "Elige un recorrido", "Выберите трассу"));
    mission->uiInPlay = &ui;
    ui.missionDialog = mission;
    CloseButton(e, *missionCard, "CloseBtn", [mission] { mission->Close(); });
    // Courses are numbered from 1, since the number goes into the level name: the first button
    // stands for "Col_F1".
    for (int i = 1; i <= 5; ++i) {
        const std::string lvName = "Col_F" + std::to_string(i);
        // Three buttons in the first row at -220, 0 and 220. The second row holds two, so it is
        // shifted by 110 to stay centred: course 4 comes to -220 + 110 = -110 and course 5 to 110,
        // both at y = 130 + 150 = 280.
        const float x = (static_cast<float>((i - 1) % 3) - 1.0f) * 220.0f + ((i > 3) ? 110.0f : 0.0f);
        const float y = 130.0f + static_cast<float>((i - 1) / 3) * 150.0f;
        // The level name is captured by value, since the string ends with this turn of the loop.
        // The object's name carries it too.
        Button& b = Btn(e, *missionCard, "ToMissionBtn_" + lvName, std::to_string(i),
                        RectLayout::At({0.5f, 0.0f}, {180, 130}, {x, y}), kGold,
                        [mission, lvName] { mission->ToMissionBtn(lvName); });
        b.textColor = ui_colors::kBrown;
        b.fontSize = 52;
        // The list counts from 0, so course 1 is entry 0.
        mission->col_F_Btns.push_back(&b);
    }
}

// --- the care panel: the locked pet's name and gauge, the care buttons, the sticks ---

constexpr float kCare = 108.0f;   // a care button's size
// The buttons stand 122 apart around this value, at 10, 132 and 254. With a size of 108 that
// leaves gaps of 14.
constexpr float kCareX = 132.0f;  // the row's middle, right of the screen's (clear of the move stick)
constexpr Color kPink{0.93f, 0.45f, 0.60f, 1.0f};
constexpr Color kPlate{0.18f, 0.14f, 0.13f, 0.62f};  // dark, so any name colour reads on it

// The picture over the name inside a round care button.
void IconAndName(Engine& e, GameObject& parent, const std::string& name, const std::string& glyph,
                 const std::string& label, Color color) {
    // Two labels are laid over a button whose own text is empty, because the picture and the name
    // need different sizes and places.
    Label& icon =
        Text(e, parent, name + "Icon", glyph, RectLayout::At({0.5f, 0.0f}, {kCare, 58}, {0, 10}), 44);
    icon.color = color;
    icon.bold = true;
    Label& txt =
        Text(e, parent, name + "Label", label, RectLayout::At({0.5f, 1.0f}, {kCare - 8, 32}, {0, -14}), 21);
    txt.color = color;
    txt.bold = true;
    // A name too long for the circle runs over its edge on one line instead of breaking into a
    // second one.
    txt.wrap = TextWrap::Overflow;
}

Button& CareButton(Engine& e, GameObject& parent, const std::string& name, float x, Color color,
                   std::function<void()> onClick) {
    Button& b = Btn(e, parent, name, "", RectLayout::At({0.5f, 1.0f}, {kCare, kCare}, {x, -22}), color,
                    std::move(onClick));
    // Half the size gives a circle, and being derived from kCare it follows when the size changes.
    b.cornerRadius = kCare / 2;
    return b;
}

// A white hand with a brown edge, fingers up: it follows the finger while the player strokes.
TextureRef HandPicture() {
    // Drawn once, on the first call, and shared by later callers. For each texel d is the distance
    // to the outline of the hand, negative inside; taking the smallest d over several rounded
    // strokes joins them into one shape without inner edges.
    static const TextureRef hand = Texture::Generate(128, 128, [](float u, float v) {
        const glm::vec2 p(u, v);
        auto capsule = [&p](glm::vec2 a, glm::vec2 b, float r) {
            const glm::vec2 ab = b - a;
            // Finds the nearest point on the segment from a to b, held between its ends. The two
            // points must differ, or this divides zero by zero.
            const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            return glm::length(p - (a + ab * t)) - r;
        };
        float d = capsule({0.42f, 0.62f}, {0.58f, 0.66f}, 0.22f);  // the palm
        const float fingers[4][2] = {{0.26f, 0.30f}, {0.40f, 0.16f}, {0.55f, 0.14f}, {0.69f, 0.24f}};
        const float bases[4] = {0.30f, 0.42f, 0.55f, 0.66f};
        // Four strokes run from a base in the palm at height 0.55 to a fingertip higher up in the
        // picture, where v is smaller.
        for (int i = 0; i < 4; ++i)
            d = std::min(d, capsule({bases[i], 0.55f}, {fingers[i][0], fingers[i][1]}, 0.065f));
        d = std::min(d, capsule({0.70f, 0.70f}, {0.88f, 0.50f}, 0.07f));  // the thumb
        if (d > 0.0f) return glm::vec4(0.0f);
        // The outer 0.03 of the shape is brown and the rest cream: d = -0.01 falls in the edge, d
        // = -0.05 in the filling.
        const glm::vec3 c = d > -0.03f ? glm::vec3(0.31f, 0.20f, 0.18f) : glm::vec3(1.0f, 0.96f, 0.90f);
        // Opacity rises from 0 at the outline to 1 at a depth of 1/120, about one texel of the
        // 128, which smooths the border. At d = -0.004 it is 0.48.
        return glm::vec4(c, std::clamp(-d * 120.0f, 0.0f, 1.0f));
    });
    return hand;
}

void BuildCarePanel(Engine& e, GameObject& root, UIinPlay& ui, AssetContainer_Play& assets,
                    const PlayScreenParts& parts) {
    // Dereferenced without a check, so this builder may be called only when the parts hold a
    // LockOnManager; BuildPlayScreen tests for it.
    LockOnManager& lock = *parts.lockOn;
    GameObject& panel = Node(e, root, "carePanel");

    // The sticks: walking bottom left beside the side buttons, looking bottom right.
    auto stick = [&](const char* name, Stick drives, RectLayout rect) -> Joystick& {
        // Both sticks hang under the care panel, so they disappear along with it when it is
        // hidden.
        auto& j = Node(e, panel, name).AddComponent<Joystick>();
        j.drives = drives;
        j.rect = rect;
        j.radius = 70.0f;
        return j;
    };
    Joystick& moveStick =
        stick("moveStick", Stick::Move, RectLayout::At({0.0f, 1.0f}, {210, 210}, {292, -16}));
    Joystick& rotateStick =
        stick("rotateStick", Stick::Rotate, RectLayout::At({1.0f, 1.0f}, {210, 210}, {-28, -16}));

    // The locked pet's name in its own colour and the change button.
    GameObject& plate = Node(e, panel, "namePlate");
    auto& plateBack = plate.AddComponent<Panel>();
    // At the top: the bottom of the view is where a pet stands that came to be stroked or fed.
    plateBack.rect = RectLayout::At({0.5f, 0.0f}, {400, 66}, {0, 24});
    plateBack.cornerRadius = 33;
    plateBack.shadow = false;
    plateBack.color = kPlate;
    // The plate lies over the view of the pet, so it lets touches pass to what is behind it.
    plateBack.blocksPointer = false;
    lock.nameTxt = &Text(e, plate, "nameTxt", "", RectLayout::At({0.0f, 0.5f}, {250, 40}, {24, 0}), 28);
    lock.nameTxt->bold = true;
    lock.nameTxt->wrap = TextWrap::Overflow;
    lock.nameTxt->outlineColor = Color{0.1f, 0.07f, 0.06f, 0.8f};
    // Relies on BuildSideButtons having run. Without a mission button, missionSlider keeps the
    // value it had.
    if (auto* missionButton = e.FindObjectOfType<MissionButton>(true))
        lock.missionSlider = dynamic_cast<Slider*>(missionButton->fill);
    // The callbacks in this panel hold a reference to the LockOnManager, which therefore has to
    // outlive the buttons.
    Button& change = Btn(e, plate, "changeBtn", "⇄ Next", RectLayout::At({1.0f, 0.5f}, {112, 50}, {-8, 0}),
                         ui_colors::kTeal, [&lock] { lock.ChangeBtn(); });
    change.fontSize = 20;
    StaticLocalizer::AddTo(change, {"⇄ きりかえ", 16}, {"⇄ Cambiar", 16}, {"⇄ Сменить", 16});
    change.cornerRadius = 25;
    lock.changeBtn = &change.gameObject();

    // The care row. Call and pat share a place: the one shows far from the pet, the other near it.
    Button& call =
        CareButton(e, panel, "callBtn", kCareX - 122, ui_colors::kTeal, [&lock] { lock.CallBtn(); });
    IconAndName(e, call.gameObject(), "call", "♪", L::DynamicLocalize("Call", "よぶ", "Llamar", "Позвать"),
                ui_colors::kWhite);
    lock.callBtn = &call.gameObject();
    Button& pat = CareButton(e, panel, "patBtn", kCareX - 122, kPink, [&lock] { lock.PatBtn(); });
    IconAndName(e, pat.gameObject(), "pat", "♥", L::DynamicLocalize("Pat", "なでる", "Mimar", "Гладить"),
                ui_colors::kWhite);
    lock.patBtn = &pat.gameObject();
    // Pat has the same place as call, so one of the two must be hidden at any time; the row starts
    // with call.
    pat.gameObject().SetActive(false);
    Button& feed = CareButton(e, panel, "feedBtn", kCareX, ui_colors::kCoral, [&lock] { lock.FeedBtn(); });
    IconAndName(e, feed.gameObject(), "feed", "☕", L::DynamicLocalize("Feed", "ごはん", "Comida", "Кормить"),
                ui_colors::kWhite);
    lock.feedBtn = &feed.gameObject();
    Button& action = CareButton(e, panel, "actionBtn", kCareX + 122, kGold, [&lock] { lock.ActionBtn(); });
    // The trick button carries two complete faces, each under a node of its own, so the
    // LockOnManager can turn it from start to stop by switching two objects instead of rewriting
    // labels.
    GameObject& startTxt = Node(e, action.gameObject(), "actionStartTxt");
    IconAndName(e, startTxt, "actionStart", "★", L::DynamicLocalize("Trick", "芸", "Truco", "Трюк"),
                ui_colors::kBrown);
    GameObject& endTxt = Node(e, action.gameObject(), "actionEndTxt");
    IconAndName(e, endTxt, "actionEnd", "■", L::DynamicLocalize("Stop", "やめる", "Parar", "Стоп"),
                ui_colors::kBrown);
    // The stop face starts hidden, or the two would be drawn over each other.
    endTxt.SetActive(false);
    lock.actionBtn = &action.gameObject();
    lock.actionStartTxt = &startTxt;
    lock.actionEndTxt = &endTxt;

    // While the pet waits to be stroked: the finish button in the row's place, the hint over the pet.
    Button& finish =
        Btn(e, panel, "finishPatBtn", "✓ " + L::DynamicLocalize("Done", "おわり", "Terminar", "Хватит"),
            RectLayout::At({0.5f, 1.0f}, {260, 92}, {kCareX, -30}), ui_colors::kTeal,
            [&lock] { lock.FinishPatBtn(); });
    finish.fontSize = 32;
    finish.cornerRadius = 46;
    // It covers the middle of the care row, so it stays hidden until the row makes room for it.
    finish.gameObject().SetActive(false);
    lock.finishPatBtn = &finish.gameObject();
    GameObject& hint = Node(e, panel, "touchMeTxt");
    // The anchor gets an offset but no target here; a pet has to be assigned before the hint can
    // follow it.
    hint.AddComponent<WorldAnchor>().worldOffset = {0.0f, 0.05f, 0.0f};
    auto& hintTxt = hint.AddComponent<Label>();
    hintTxt.text = L::DynamicLocalize("Stroke me!", "なでて！", "¡Acaríciame!", "Погладь меня!");
    hintTxt.rect.size = {320, 56};
    // Under the paws: above the pet hangs its own plate.
    hintTxt.rect.pivot = {0.5f, 0.0f};
    // With the pivot at the label's top edge, this moves the text 24 below the anchored point.
    hintTxt.rect.offset = {0, 24};
    hintTxt.fontSize = 34;
    hintTxt.bold = true;
    hintTxt.color = ui_colors::kWhite;
    hintTxt.outlineColor = Color{0.93f, 0.35f, 0.55f, 1.0f};
    hintTxt.wrap = TextWrap::Overflow;
    hint.SetActive(false);
    lock.touchMeTxt = &hint;

    // Holding a ball: the throw button by the right thumb.
    Button& throwButton =
        Btn(e, panel, "throwBtn", "", RectLayout::At({1.0f, 1.0f}, {120, 120}, {-220, -250}),
            ui_colors::kCoral, nullptr);
    throwButton.cornerRadius = 60;
    IconAndName(e, throwButton.gameObject(), "throw", "⬆",
                L::DynamicLocalize("Throw", "なげる", "Lanzar", "Бросить"), ui_colors::kWhite);
    // The button starts hidden and still has no handler; both are left to the PlayerTouchItem
    // wiring at the end of this function.
    throwButton.gameObject().SetActive(false);

    // The hand over the stroking finger, over the panel but under the dialogs.
    GameObject& handObject = Node(e, root, "pattingHand");
    auto& hand = handObject.AddComponent<Image>();
    hand.sprite = HandPicture();
    // Anchored to the top left corner, so the hand's offset can be given as a position measured
    // from there.
    hand.rect.anchor = {0.0f, 0.0f};
    // On the 120 wide picture the pivot is 54 from the left and about 14 from the top, near the
    // tips of the two middle fingers.
    hand.rect.pivot = {0.45f, 0.12f};  // the fingertips on the finger
    hand.rect.size = {120, 120};
    hand.interactable = false;
    // The hand is drawn right under the finger, so if it blocked the pointer it would take the
    // very stroke that it shows.
    hand.blocksPointer = false;
    handObject.SetActive(false);

    // Copies the pointers out of the asset container as they are now; BuildPlayScreen has made
    // sure of the sound component before this point.
    lock.generalSE = assets.generalSE;
    lock.playerCam = assets.playerCam;
    lock.catCam = assets.catCam;
    // The touch handling and the LockOnManager need each other, so the link is set in both
    // directions. A scene without this part still gets the panel, with sticks that are not
    // connected to it.
    if (PlayerTouch* touch = parts.playerTouch) {
        touch->lockOnManagerScript = &lock;
        touch->pattingHand = &hand;
        touch->uiInPlay = &ui;
        touch->playerCam = assets.playerCam;
        touch->catCam = assets.catCam;
        touch->moveStickBackground = &moveStick;
        touch->rotateStickBackground = &rotateStick;
        lock.playerTouch = touch;
    }
    // Throwing uses the same two sticks as the ordinary touch handling, so both components get the
    // same pointers.
    if (PlayerTouchItem* item = parts.playerTouchItem) {
        item->playerCam = assets.playerCam;
        item->catCam = assets.catCam;
        item->moveStickBackground = &moveStick;
        item->rotateStickBackground = &rotateStick;
        item->uiInPlay = &ui;
        item->throwBtn = &throwButton.gameObject();
        item->generalSE = assets.generalSE;
        // The throw button gets its action here and nowhere else, so without a PlayerTouchItem it
        // stays hidden and does nothing.
        throwButton.onClick = [item] { item->ThrowBtn(); };
    }
    if (parts.switchCam) parts.switchCam->moveStick = &moveStick.gameObject();
}

}  // namespace

// Puts the whole screen together and returns its UIinPlay, which belongs to the root object in the
// scene. Without a LockOnManager in the parts it leaves out the care panel, the trick screens and
// what BuildSerifContainer adds.
UIinPlay& BuildPlayScreen(Engine& e, AssetContainer_Play& assets, const PlayScreenParts& parts) {
    GameObject& root = e.CreateGameObject("PlayScreen");
    auto& ui = root.AddComponent<UIinPlay>();
    assets.uiInPlay = &ui;
    if (parts.lockOn) BuildSerifContainer(e, root, assets);
    // Set before the dialogs are built, because the help page copies this pointer while it is
    // being made.
    if (assets.catCam) ui.catCam = &assets.catCam->gameObject();
    // An existing sound component is kept. Otherwise one is made and filled here, early enough for
    // UIinPlay and the care panel to be given it.
    if (!assets.generalSE) {
        assets.generalSE = &e.CreateGameObject("GeneralSE", &root.transform()).AddComponent<GeneralSE>();
        sounds::Author(*assets.generalSE);
    }
    ui.generalSE = assets.generalSE;

    GameObject& safe = Node(e, root, "safeAreaPanel");
    safe.AddComponent<SafeArea>();
    safe.AddComponent<SetSafeArea>();
    ui.safeAreaPanel = &safe;
    // Stored as a recipe: the toast's widgets come into being when the prefab is instantiated, not
    // now.
    ui.toastTemplate = Prefab{"PlayToast", PlayToastTemplate};

    BuildCoinsAndMessage(e, safe, ui);
    BuildSideButtons(e, safe, ui);
    Btn(e, safe, "MenuBtn", "☰", RectLayout::At({1.0f, 0.0f}, {84, 84}, {-24, 20}), ui_colors::kTeal, [&ui] {
        ui.MenuBtn();
    }).cornerRadius = 42;
    // Sits left of the menu button: 24 + 84 takes up 108 from the right edge, and starting at 124
    // leaves a gap of 16.
    Btn(e, safe, "HelpBtn", "?", RectLayout::At({1.0f, 0.0f}, {84, 84}, {-124, 20}), ui_colors::kTeal, [&ui] {
        ui.HelpBtn();
    }).cornerRadius = 42;

    // Needs the mission button from BuildSideButtons, and has to come before the dialog layer so
    // that dialogs cover the sticks and care buttons.
    if (parts.lockOn) BuildCarePanel(e, root, ui, assets, parts);

    // Dialogs above the controls, the loading cover above everything.
    GameObject& layer = Node(e, root, "dialogLayer");
    BuildMenu(e, layer, ui);
    BuildSettingsPanel(e, layer, ui);
    BuildHelpAndControls(e, safe, layer, ui);
    BuildMoveAndRegion(e, layer, ui);
    BuildRateAndMission(e, root, layer, ui);
    // Has to follow BuildHelpAndControls, whose card it looks up and enlarges; before that it
    // would find none and return.
    AddDesktopControls(e, layer);
    if (parts.lockOn) {
        BuildTrickScreens(e, root, safe, layer, ui, assets, *parts.lockOn);
        // The mission dialog exists only since BuildRateAndMission, so the care panel, built
        // earlier, could not set this link itself.
        parts.lockOn->missionDialog = ui.missionDialog;
    }

    // Added after the other dialogs of this function, so the quit question lies on top of them in
    // the layer.
    BuildQuitDialog(e, layer, ui);
    // A sibling after the dialog layer, so a notice about saving shows even over an open dialog.
    Node(e, root, "saveNoticeLayer").AddComponent<SaveNotice>();

    GameObject& cover = Node(e, root, "loadingPanel");
    cover.AddComponent<LoadingCover>().message =
        L::DynamicLocalize("Now loading...", "読み込み中...", "Cargando...", "Загрузка...");
    // Hidden until it is needed; UIinPlay gets the pointer with which to show it.
    cover.SetActive(false);
    ui.loadingPanel = &cover;
    return ui;
}

}  // namespace purr::screens
