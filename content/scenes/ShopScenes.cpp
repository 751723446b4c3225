/*
 * Assembles the shop and the dress-up scene object by object. Both begin with the same stand,
 * which sets up the sky, camera, sun and display pet, and then lay a canvas over it. A screen
 * component on that canvas, UIinBuy or UIinEdit, receives pointers to the widgets as they are
 * made, and the button callbacks call back into it. The scrolling lists get prefabs whose builder
 * functions make one entry each. SetCat on the display pet comes last, when the links are in
 * place.
 */
#include "content/scenes/ShopScenes.h"

#include "content/models/ItemPictures.h"
#include "content/pets/PetBodies.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/ShopKit.h"
#include "content/sounds/Sounds.h"
#include "core/LocalizeGeneral.h"
#include "core/StaticLocalizer.h"
#include "core/SystemManager.h"
#include "core/TransMethod.h"
#include "core/TransitToPlay.h"
#include "creation/DispCatAnim.h"
#include "creation/DispCatBody.h"
#include "economy/BuyEditManager.h"
#include "economy/BuyList.h"
#include "economy/BuyToast.h"
#include "economy/EditList.h"
#include "economy/EditNameDialog.h"
#include "economy/ItemBtn_Buy.h"
#include "economy/ItemBtn_Edit.h"
#include "economy/UIinBuy.h"
#include "economy/UIinEdit.h"
#include "pet/AssetContainer.h"
#include "pet/CatAnim.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollList.h"
#include "sound/GeneralSE.h"
#include "sound/Voice_BuyEdit.h"

namespace purr::scenes {

using namespace platform;
using namespace shop;
using L = LocalizeGeneral;

namespace {

// Slightly see-through cream, shared by the shop's group card and the list card of both scenes.
constexpr Color kPanelBack{1.0f, 0.973f, 0.925f, 0.92f};

// The stand in the middle of the yard or the room, the display pet on it turned three quarters
// to the camera, and the camera framing it in the left part of the screen (the list is on the right).
DispCatBody& AddStand(Engine& e) {
    RenderSettings::Of(e).sky = SkyMaterial::Day();
    GameObject& cam = e.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 30.0f;
    // Camera and target share x = 0.37, so the view runs straight along z and the pet at x = 0
    // falls left of the centre. The drop from 0.30 to 0.03 over 1.40 tilts the view down by about
    // 11 degrees.
    cam.transform().SetPosition({0.37f, 0.30f, -1.40f});
    cam.transform().LookAt(glm::vec3(0.37f, 0.03f, 0.0f));

    GameObject& sun = e.CreateGameObject("Directional Light");
    auto& light = sun.AddComponent<Light>();
    sun.transform().SetEulerAngles({48.0f, 25.0f, 0.0f});
    GameObject& set = e.CreateGameObject("BuyEditManager");
    set.AddComponent<BuyEditManager>().dirLight = &light;

    GameObject& stand = e.CreateGameObject("DispCat");
    stand.transform().SetPosition({0.0f, 0.0f, 0.0f});
    stand.transform().SetEulerAngles({0.0f, 205.0f, 0.0f});
    auto& assets = stand.AddComponent<AssetContainer>();
    // The container is filled and linked to the body here, ahead of the SetCat call that ends both
    // builders.
    assets.catBodies = PetBodyTemplates();
    auto& body = stand.AddComponent<DispCatBody>();
    body.assetContainer = &assets;
    stand.AddComponent<CatAnim>();
    stand.AddComponent<DispCatAnim>();
    return body;
}

// The cream card on the right that holds the categories and the list.
GameObject& RightCard(Engine& e, GameObject& parent, const std::string& name) {
    GameObject& card = Node(e, parent, name);
    auto& p = card.AddComponent<Panel>();
    // Below the advert banner that the top right corner may show.
    p.rect = RectLayout::At({1.0f, 0.0f}, {748, 628}, {-16, 76});
    p.color = kPanelBack;
    return card;
}

// A grid list filling the card under the category buttons.
ScrollList& AddGrid(Engine& e, GameObject& card, const std::string& name, glm::vec2 cell) {
    GameObject& o = Node(e, card, name);
    auto& list = o.AddComponent<ScrollList>();
    list.layout = ListLayout::Grid;
    // The sizes fit together: the category buttons end at 16 + 72 = 88, the list starts at 100 and
    // ends at 616 of the card's 628. That leaves 12 above and below, and 12 on either side of its
    // 724 width.
    list.rect = RectLayout::At({0.5f, 0.0f}, {724, 516}, {0, 100});
    list.cellSize = cell;
    // Five cells of 128 fit in a row: 5 * 128 + 4 * 12 between them + 2 * 12 at the edges = 712 of
    // 724. Wider cells or spacing would soon push the fifth one out.
    list.spacing = 12;
    list.padding = 12;
    list.content = &Node(e, o, "Content").transform();
    return list;
}

// Places button number index in a centred row of count buttons. With five, the row is 5 * 132 + 4
// * 8 = 692 wide, so index 0 lands at x = -280 and index 2 at 0. With two, it is 608 wide and the
// centres are -154 and 154. Any count but five gets the 300 width, and three of those would need
// 916, more than the 748 of the card.
Button& CategoryButton(Engine& e, GameObject& parent, const std::string& name, const std::string& label, int index,
                       int count, std::function<void()> onClick) {
    const float width = count == 5 ? 132.0f : 300.0f, gap = 8.0f;
    const float total = width * static_cast<float>(count) + gap * static_cast<float>(count - 1);
    const float x = -total * 0.5f + width * 0.5f + static_cast<float>(index) * (width + gap);
    Button& b = Btn(e, parent, name, label, RectLayout::At({0.5f, 0.0f}, {width, 72}, {x, 16}), ui_colors::kWhite,
                    std::move(onClick));
    b.textColor = ui_colors::kBrown;
    b.fontSize = 26;
    return b;
}

// WearCategoryNames fills these by position, so the order of the fields and of its list must
// change together.
struct WearNames {
    std::string head, glass, neck, back, voice;
};
// The English words; the buttons' own localizers give the others, smaller where they are long.
WearNames WearCategoryNames() { return {"Hats", "Glasses", "Collars", "Wings", "Voices"}; }

// The row i must be 0 to 4 and follow the order of the wear tables in the builders: head, glass,
// neck, back, voice. The same i picks the button there and its texts here. Within a row the order
// is Japanese, Spanish, Russian. Long words carry their own size, such as 20 for "Sombreros"
// against the 26 set in CategoryButton.
void LocalizeWearButton(Button& b, int i) {
    const StaticLocalizer::Text texts[5][3] = {
        {{"ぼうし", 0}, {"Sombreros", 20}, {"Шляпы", 0}},
        {{"メガネ", 0}, {"Gafas", 0}, {"Очки", 0}},
        {{"首輪", 0}, {"Collares", 22}, {"Ошейники", 20}},
        {{"つばさ", 0}, {"Alas", 0}, {"Крылья", 0}},
        {{"声", 0}, {"Voces", 0}, {"Голоса", 0}},
    };
    StaticLocalizer::AddTo(b, texts[i][0], texts[i][1], texts[i][2]);
}

// The shop's list button: white card, the picture, the price with its coin, and the marks.
void BuildBuyButton(GameObject& root) {
    Engine& e = root.engine();
    auto& b = root.AddComponent<Button>();
    b.rect.size = {128, 150};
    b.color = ui_colors::kWhite;
    b.cornerRadius = 20;
    // The item component is added before the children, so that each child can be linked to it as
    // soon as it exists.
    auto& item = root.AddComponent<ItemBtn_Buy>();
    auto& icon = Node(e, root, "icon").AddComponent<Image>();
    icon.rect = RectLayout::At({0.5f, 0.0f}, {104, 104}, {0, 6});
    icon.preserveAspect = true;
    // The picture lies over the button, so it must let the pointer through for the press to reach
    // the button beneath. The coin does the same.
    icon.blocksPointer = false;
    item.icon = &icon;
    GameObject& price = Node(e, root, "price");
    auto& coin = Node(e, price, "coin").AddComponent<Image>();
    coin.sprite = CoinPicture();
    coin.rect = RectLayout::At({0.5f, 1.0f}, {28, 28}, {-34, -8});
    coin.blocksPointer = false;
    Label& priceTxt = Text(e, price, "priceTxt", "", RectLayout::At({0.5f, 1.0f}, {80, 36}, {18, -4}), 26);
    priceTxt.bold = true;
    // Left aligned, so that the digits begin beside the coin however many there are. The coin
    // spans x = -48 to -20 and the label begins at -22.
    priceTxt.alignment = {0.0f, 0.5f};
    item.priceTxt = &priceTxt;
    // The coin and the number share this holder, so both can be hidden in one step.
    item.priceHolder = &price;
    Label& sold = Text(e, root, "soldTxt", L::DynamicLocalize("Sold", "購入済み", "Vendido", "Куплено"),
                       RectLayout::At({0.5f, 1.0f}, {124, 36}, {0, -4}), 24);
    sold.color = ui_colors::kTeal;
    sold.bold = true;
    // The sold mark takes the same strip at the bottom as the price, so it starts hidden. The
    // voice name and the lock lie over the picture and start hidden for the same reason.
    sold.gameObject().SetActive(false);
    item.soldTxt = &sold.gameObject();
    Label& voice = Text(e, root, "voiceName", "", RectLayout::At({0.5f, 0.0f}, {124, 104}, {0, 6}), 24);
    voice.bold = true;
    voice.gameObject().SetActive(false);
    item.voiceName = &voice;
    Label& lock = Text(e, root, "lockIcon", "🔒", RectLayout::At({0.5f, 0.0f}, {104, 104}, {0, 6}), 56);
    lock.gameObject().SetActive(false);
    item.lockIcon = &lock.gameObject();
}

// The dress-up list button: the picture (or the voice's name) on a white card.
void BuildEditButton(GameObject& root) {
    Engine& e = root.engine();
    auto& b = root.AddComponent<Button>();
    b.rect.size = {128, 128};
    b.color = ui_colors::kWhite;
    b.cornerRadius = 20;
    auto& item = root.AddComponent<ItemBtn_Edit>();
    auto& icon = Node(e, root, "icon").AddComponent<Image>();
    icon.rect = RectLayout::At({0.5f, 0.5f}, {108, 108});
    icon.preserveAspect = true;
    icon.blocksPointer = false;
    item.icon = &icon;
    Label& voice = Text(e, root, "voiceName", "", RectLayout::At({0.5f, 0.5f}, {124, 108}), 24);
    voice.bold = true;
    // The voice name is centred on the same spot as the picture, so only one of them should show
    // at a time; the picture is the one that starts visible.
    voice.gameObject().SetActive(false);
    item.voiceName = &voice;
}

// Builds the grey "Off" entry of the dress-up list, the same 128 by 128 as the item entries so
// that it fills one grid cell. Like the two item builders, it sets no onClick on the button.
void BuildOffButton(GameObject& root) {
    auto& b = root.AddComponent<Button>();
    b.rect.size = {128, 128};
    b.color = Color{0.93f, 0.93f, 0.93f, 1};
    b.textColor = ui_colors::kBrown;
    b.cornerRadius = 20;
    b.fontSize = 30;
    b.label = "✕ Off";
    // The label above is the English text, and these are the others. The Spanish and Russian ones
    // take 26 and 24 in place of the button's 30.
    StaticLocalizer::AddTo(b, {"✕ なし", 0}, {"✕ Nada", 26}, {"✕ Снять", 24});
    root.AddComponent<EditOffBtn>();
}

// Builds the coin counter at the top left. The coinTxt argument is a reference to the caller's
// pointer, so passing ui.coinTxt links the screen to the label directly. The label starts empty.
GameObject& AddCoinPill(Engine& e, GameObject& parent, Label*& coinTxt) {
    GameObject& pill = Node(e, parent, "coinPill");
    auto& back = pill.AddComponent<Panel>();
    back.rect = RectLayout::At({0.0f, 0.0f}, {250, 76}, {24, 20});
    // Half the height of 76, which makes the ends round. The toast, the name plate and the rename
    // button follow the same rule, so a change of height needs a change of radius.
    back.cornerRadius = 38;
    auto& coin = Node(e, pill, "coinIcon").AddComponent<Image>();
    coin.rect = RectLayout::At({0.0f, 0.5f}, {58, 58}, {10, 0});
    coin.sprite = CoinPicture();
    coin.blocksPointer = false;
    coinTxt = &Text(e, pill, "coinTxt", "", RectLayout::At({1.0f, 0.5f}, {170, 60}, {-16, 0}), 40);
    coinTxt->bold = true;
    coinTxt->alignment = {1.0f, 0.5f};
    return pill;
}

}  // namespace

// Builds the shop with two screens under one safe area: the choice of group, and the categories
// with their list. Neither screen is hidden here, nor is either row of categories; UIinBuy gets
// pointers to them all.
void BuildBuy(Engine& e) {
    e.CreateGameObject("SystemManager").AddComponent<SystemManager>();
    DispCatBody& disp = AddStand(e);

    GameObject& canvas = e.CreateGameObject("Canvas");
    auto& ui = canvas.AddComponent<UIinBuy>();
    ui.dispCatBody = &disp;
    // This finds the component because AddStand puts CatAnim on the same object as the body.
    ui.catAnim = disp.GetComponent<CatAnim>();
    // The working widgets go under this panel, while the loading cover hangs on the canvas itself
    // and so is not confined to the safe area.
    ui.safeAreaPanel = &Node(e, canvas, "safeAreaPanel");
    GameObject& safe = *ui.safeAreaPanel;
    AddCoinPill(e, safe, ui.coinTxt);

    auto& voices = e.CreateGameObject("Voice_BuyEdit").AddComponent<Voice_BuyEdit>();
    auto& buySE = e.CreateGameObject("BuySE").AddComponent<AudioSource>();
    buySE.clip = sounds::Clip(sounds::EffectPath("Buy"));
    buySE.volume = sounds::kBuyVolume;
    ui.seAS = &buySE;

    // The top screen: the three groups.
    ui.screenTop = &Node(e, safe, "screenTop");
    {
        GameObject& card = Node(e, *ui.screenTop, "groupCard");
        auto& p = card.AddComponent<Panel>();
        p.rect = RectLayout::At({1.0f, 0.5f}, {560, 520}, {-40, 0});
        p.color = kPanelBack;
        Text(e, card, "shopTitle", L::DynamicLocalize("Shop", "ショップ", "Tienda", "Магазин"),
             RectLayout::At({0.5f, 0.0f}, {480, 70}, {0, 22}), 44)
            .bold = true;
        const struct {
            const std::string* group;
            std::string label;
            Color color;
        } groups[] = {
            {&UIinBuy::FOR_BODY, L::DynamicLocalize("For your pet", "ペットに", "Para tu mascota", "Для питомца"),
             ui_colors::kCoral},
            {&UIinBuy::FOR_PLACE, L::DynamicLocalize("For your home", "おうちに", "Para tu casa", "Для дома"),
             ui_colors::kTeal},
            {&UIinBuy::NEW_CAT, L::DynamicLocalize("A new pet", "新しいペット", "Una mascota nueva", "Новый питомец"),
             Color{0.98f, 0.66f, 0.15f, 1}},
        };
        // Each button is 110 high with a gap of 18, so they start at 116, 244 and 372, and the
        // last ends at 482 of the card's 520.
        float y = 116;
        for (const auto& g : groups) {
            // A copy for the callback to capture by value, since the table is gone when this block
            // ends but the button stays. The screen is captured by reference because it lives on
            // the canvas.
            const std::string group = *g.group;
            Btn(e, card, "GroupBtn_" + group, g.label, RectLayout::At({0.5f, 0.0f}, {460, 110}, {0, y}), g.color,
                [&ui, group] { ui.GroupBtn(group); })
                .fontSize = 36;
            y += 128;
        }
    }

    // A group: its categories over the list.
    ui.screenGroup = &Node(e, safe, "screenGroup");
    GameObject& card = RightCard(e, *ui.screenGroup, "listCard");
    ui.cateBtnHolder_forBody = &Node(e, card, "cateBtnHolder_forBody");
    const WearNames names = WearCategoryNames();
    // Each pair holds the key that EnterCategory receives and a pointer to the English label. The
    // pointers lead into names, which therefore has to stay alive while the loop runs.
    const std::pair<const char*, const std::string*> wear[] = {
        {"Head", &names.head}, {"Glass", &names.glass}, {"Neck", &names.neck}, {"Back", &names.back}, {"Voice", &names.voice}};
    // Addresses of the screen's own pointers, which the loop fills. The order must match the table
    // above, or a button would be stored under another category's field.
    Button** wearButtons[] = {&ui.cateBtnImg_head, &ui.cateBtnImg_glass, &ui.cateBtnImg_neck, &ui.cateBtnImg_back,
                              &ui.cateBtnImg_voice};
    for (int i = 0; i < 5; ++i) {
        const std::string type = wear[i].first;
        *wearButtons[i] = &CategoryButton(e, *ui.cateBtnHolder_forBody, "EnterCategory_" + type, *wear[i].second, i, 5,
                                          [&ui, type] { ui.EnterCategory(type); });
        LocalizeWearButton(**wearButtons[i], i);
    }
    // This row sits at the same height on the same card as the row for the body, so the two
    // overlap if both are shown.
    ui.cateBtnHolder_forPlace = &Node(e, card, "cateBtnHolder_forPlace");
    ui.cateBtnImg_outdoor = &CategoryButton(e, *ui.cateBtnHolder_forPlace, "EnterCategory_Outdoor",
                                            L::DynamicLocalize("For the yard", "庭に", "Para el jardín", "Для двора"), 0,
                                            2, [&ui] { ui.EnterCategory("Outdoor"); });
    ui.cateBtnImg_indoor = &CategoryButton(e, *ui.cateBtnHolder_forPlace, "EnterCategory_Indoor",
                                           L::DynamicLocalize("For the room", "部屋に", "Para la habitación", "Для комнаты"),
                                           1, 2, [&ui] { ui.EnterCategory("Indoor"); });
    // The cell has to agree with the 128 by 150 that BuildBuyButton gives its root.
    ScrollList& grid = AddGrid(e, card, "buyList", {128, 150});
    auto& list = grid.gameObject().AddComponent<BuyList>();
    // The list works in the same Content object that the scroll list uses, so the entries scroll
    // with it.
    list.content = grid.content;
    list.itemTemplate = Prefab{"ItemBtn_Buy", BuildBuyButton};
    list.buyItemData = &models::ItemPictures();
    list.voice_buyEdit = &voices;
    list.dispCatBody = &disp;
    list.uiInBuy = &ui;
    ui.buyList = &list;
    Btn(e, *ui.screenGroup, "BackBtn", L::DynamicLocalize("Back", "もどる", "Atrás", "Назад"),
        RectLayout::At({0.0f, 1.0f}, {220, 96}, {40, -36}), ui_colors::kTeal, [&ui] { ui.BackBtn(); });

    // The confirm panel over the pet's side, above the back button.
    GameObject& confirm = Node(e, *ui.screenGroup, "confirmPanel");
    auto& cp = confirm.AddComponent<Panel>();
    // The back button reaches 36 + 96 = 132 up from the bottom edge, and this panel starts at 144,
    // which leaves a gap of 12.
    cp.rect = RectLayout::At({0.0f, 1.0f}, {470, 168}, {24, -144});
    ui.confirmTxt = &Text(e, confirm, "confirmTxt", "", RectLayout::At({0.5f, 0.0f}, {440, 64}, {0, 8}), 30);
    ui.confirmTxt->bold = true;
    Btn(e, confirm, "ConfirmCancelBtn", L::DynamicLocalize("Cancel", "やめる", "Cancelar", "Отмена"),
        RectLayout::At({0.5f, 1.0f}, {200, 80}, {-110, -16}), kGrey, [&ui] { ui.ConfirmCancelBtn(); });
    Btn(e, confirm, "ConfirmOKBtn", L::DynamicLocalize("Buy", "買う", "Comprar", "Купить"),
        RectLayout::At({0.5f, 1.0f}, {200, 80}, {110, -16}), ui_colors::kCoral, [&ui] { ui.ConfirmOKBtn(); });
    confirm.SetActive(false);
    ui.confirmPanel = &confirm;

    // The toast: a pill over the pet's side, gone after a moment.
    ui.toast = Prefab{"BuyToast", [](GameObject& root) {
                          // The builder captures nothing and takes the engine from the root, so it
                          // can run long after BuildBuy has returned.
                          auto& pill = root.AddComponent<Panel>();
                          // The coin pill ends at 20 + 76 = 96, so the toast at 112 appears just
                          // under it.
                          pill.rect = RectLayout::At({0.0f, 0.0f}, {470, 84}, {24, 112});
                          pill.cornerRadius = 42;
                          // The pill lets the pointer through, so that it does not take touches
                          // meant for what it covers.
                          pill.blocksPointer = false;
                          auto& toast = root.AddComponent<BuyToast>();
                          toast.toastTxt = &Text(root.engine(), root, "toastTxt", "", RectLayout::Fill(), 30);
                          toast.toastTxt->bold = true;
                      }};

    TransitToPlay* transit = nullptr;
    // The home button belongs to the top screen only. The group screen has its Back button at the
    // same place and size, so the two should not show together.
    ui.loadingPanel = &AddWayHome(e, canvas, *ui.screenTop, transit);
    // The shop clears the transit's message, while BuildEdit leaves it as it was created. This
    // must follow AddWayHome, which sets the pointer.
    transit->message = nullptr;
    disp.SetCat();
}

// Builds the dress-up scene. Unlike the shop it has one screen, so the categories sit straight on
// the list card and the home button straight on the safe area. The name dialog goes on the canvas,
// with its backdrop over everything made before it.
void BuildEdit(Engine& e) {
    e.CreateGameObject("SystemManager").AddComponent<SystemManager>();
    DispCatBody& disp = AddStand(e);

    GameObject& canvas = e.CreateGameObject("Canvas");
    auto& ui = canvas.AddComponent<UIinEdit>();
    ui.dispCatBody = &disp;
    GameObject& safe = Node(e, canvas, "safeAreaPanel");
    ui.safeAreaPanel = &safe;
    ui.generalSE = &e.CreateGameObject("GeneralSE").AddComponent<GeneralSE>();
    sounds::Author(*ui.generalSE);
    auto& voices = e.CreateGameObject("Voice_BuyEdit").AddComponent<Voice_BuyEdit>();

    // The pet's name (press to rename), the counter and the change button, over the pet.
    GameObject& plate = Node(e, safe, "namePlate");
    auto& plateBack = plate.AddComponent<Panel>();
    plateBack.rect = RectLayout::At({0.0f, 0.0f}, {470, 92}, {24, 20});
    plateBack.cornerRadius = 46;
    plateBack.color = Color{0.30f, 0.22f, 0.20f, 0.82f};  // dark, so that a light name colour reads
    ui.nameTxt = &Text(e, plate, "nameTxt", "", RectLayout::At({0.0f, 0.5f}, {330, 80}, {28, 0}), 42);
    ui.nameTxt->bold = true;
    ui.nameTxt->alignment = {0.0f, 0.5f};
    // The callback is empty for now because the dialog it opens does not exist yet; it is set once
    // the dialog has been made.
    Button& rename = Btn(e, plate, "EditNameBtn", "✎", RectLayout::At({1.0f, 0.5f}, {76, 76}, {-10, 0}),
                         ui_colors::kCoral, nullptr);
    rename.cornerRadius = 38;
    rename.fontSize = 40;
    GameObject& change = Node(e, safe, "changeBtnHolder");
    // This points to the holder, not to the button, so hiding it takes the counter away as well.
    ui.changeBtn = &change;
    Btn(e, change, "changeBtn", L::DynamicLocalize("⇄ Next pet", "⇄ 次のペット", "⇄ Otra mascota", "⇄ Другой"),
        RectLayout::At({0.0f, 0.0f}, {340, 80}, {24, 126}), ui_colors::kTeal, [&ui] { ui.ChangeBtn(); })
        .fontSize = 28;
    // The change button ends at x = 24 + 340 = 364, and the counter follows at 370 on the same
    // line.
    ui.catIndexTxt = &Text(e, change, "catIndexTxt", "", RectLayout::At({0.0f, 0.0f}, {130, 80}, {370, 126}), 40);
    ui.catIndexTxt->bold = true;

    GameObject& card = RightCard(e, safe, "listCard");
    const WearNames names = WearCategoryNames();
    const std::pair<const char*, const std::string*> wear[] = {
        {"Head", &names.head}, {"Glass", &names.glass}, {"Neck", &names.neck}, {"Back", &names.back}, {"Voice", &names.voice}};
    Button** wearButtons[] = {&ui.cateBtnImg_head, &ui.cateBtnImg_glass, &ui.cateBtnImg_neck, &ui.cateBtnImg_back,
                              &ui.cateBtnImg_voice};
    for (int i = 0; i < 5; ++i) {
        const std::string type = wear[i].first;
        *wearButtons[i] = &CategoryButton(e, card, "EnterCategory_" + type, *wear[i].second, i, 5,
                                          [&ui, type] { ui.EnterCategory(type); });
        LocalizeWearButton(**wearButtons[i], i);
    }
    // Square cells here, matching the 128 by 128 of both the item entries and the "Off" entry.
    ScrollList& grid = AddGrid(e, card, "editList", {128, 128});
    auto& list = grid.gameObject().AddComponent<EditList>();
    list.content = grid.content;
    list.itemTemplate = Prefab{"ItemBtn_Edit", BuildEditButton};
    list.offBtnTemplate = Prefab{"EditOffBtn", BuildOffButton};
    list.buyItemData = &models::ItemPictures();
    list.voice_buyEdit = &voices;
    list.dispCatBody = &disp;
    list.uiInEdit = &ui;
    ui.editList = &list;

    // The name dialog.
    GameObject& dialogRoot = Node(e, canvas, "EditNameDialog");
    GameObject& dcard = ModalCard(e, dialogRoot, {820, 600});
    // The dialog component sits on the root that ModalCard has already hidden, not on the card
    // inside it.
    auto& dialog = dialogRoot.AddComponent<EditNameDialog>();
    // The dialog works on the very label of the name plate, so the plate and the dialog share one
    // text object.
    dialog.dispNameTxt = ui.nameTxt;
    rename.onClick = [&dialog] { dialog.Open(); };
    Text(e, dcard, "nameTitle", L::DynamicLocalize("Name and colour", "名前と色", "Nombre y color", "Имя и цвет"),
         RectLayout::At({0.5f, 0.0f}, {700, 60}, {0, 18}), 38)
        .bold = true;
    auto& field = Node(e, dcard, "inputField").AddComponent<InputField>();
    field.rect = RectLayout::At({0.5f, 0.0f}, {460, 84}, {0, 88});
    // The limit comes from the dialog's own constant, so the field and the dialog cannot drift
    // apart.
    field.characterLimit = EditNameDialog::kNameLimit;
    field.fontSize = 40;
    field.backgroundColor = Color{0.30f, 0.22f, 0.20f, 1.0f};
    dialog.inputField = &field;
    dialog.inputFieldBackground = &field;
    // The field's own background is the dark plate the name sits on; the alert tints it.
    const struct {
        const char* channel;
        Slider** slider;
        Image** low;
        Image** high;
        // The table holds addresses of the dialog's pointers, which the loop fills, and the member
        // function to call when that channel moves. One loop can then build all three rows.
        void (EditNameDialog::*changed)();
        Color fill;
    } rows[] = {
        {"r", &dialog.slider_r, &dialog.sample_r0, &dialog.sample_r1, &EditNameDialog::OnValueChanged_R, {0.9f, 0.3f, 0.3f, 1}},
        {"g", &dialog.slider_g, &dialog.sample_g0, &dialog.sample_g1, &EditNameDialog::OnValueChanged_G, {0.3f, 0.75f, 0.35f, 1}},
        {"b", &dialog.slider_b, &dialog.sample_b0, &dialog.sample_b1, &EditNameDialog::OnValueChanged_B, {0.3f, 0.45f, 0.9f, 1}},
    };
    // The rows start at 196, 268 and 340. The last samples end at 396, clear of the preset colours
    // at 420.
    float y = 196;
    for (const auto& r : rows) {
        const std::string c = r.channel;
        auto& low = Node(e, dcard, "sample_" + c + "0").AddComponent<Image>();
        low.rect = RectLayout::At({0.5f, 0.0f}, {56, 56}, {-300, y});
        low.cornerRadius = 12;
        *r.low = &low;
        auto& slider = Node(e, dcard, "slider_" + c).AddComponent<Slider>();
        // The extra 4 centres the 48 high slider on the 56 high samples. It spans x = -240 to 240,
        // and the samples begin 32 beyond each end.
        slider.rect = RectLayout::At({0.5f, 0.0f}, {480, 48}, {0, y + 4});
        slider.fillColor = r.fill;
        // The member pointer is copied out because the callback outlives the table. The new value
        // is dropped, as the dialog's handlers take no argument.
        auto changed = r.changed;
        slider.onValueChanged = [&dialog, changed](float) { (dialog.*changed)(); };
        *r.slider = &slider;
        auto& high = Node(e, dcard, "sample_" + c + "1").AddComponent<Image>();
        high.rect = RectLayout::At({0.5f, 0.0f}, {56, 56}, {300, y});
        high.cornerRadius = 12;
        *r.high = &high;
        y += 72;
    }
    // Preset colours: white first, then the palette's warm and cool tones.
    const Color presets[] = {{1, 1, 1, 1},          {1.0f, 0.54f, 0.40f, 1}, {1.0f, 0.84f, 0.31f, 1},
                             {0.51f, 0.78f, 0.52f, 1}, {0.31f, 0.76f, 0.97f, 1}, {0.73f, 0.41f, 0.78f, 1},
                             {0.96f, 0.56f, 0.69f, 1}, {0.15f, 0.65f, 0.60f, 1}};
    // The count must equal the number of presets listed above.
    for (int i = 0; i < 8; ++i) {
        GameObject& o = Node(e, dcard, "PresetColorBtn_" + std::to_string(i));
        auto& b = o.AddComponent<Button>();
        // The eight centres run from -266 to -266 + 7 * 76 = 266, so the row is centred, with 12
        // between buttons. It ends at 484, just above the bottom buttons, which start at 600 - 24
        // - 84 = 492.
        b.rect = RectLayout::At({0.5f, 0.0f}, {64, 64}, {-266.0f + 76.0f * static_cast<float>(i), 420});
        b.color = presets[i];
        b.cornerRadius = 32;
        auto& preset = o.AddComponent<PresetColorBtn>();
        preset.editNameDialog = &dialog;
        auto& swatch = Node(e, o, "img").AddComponent<Image>();
        swatch.rect = RectLayout::Fill(6);
        swatch.color = presets[i];
        // The swatch is inset by 6 on each side, so its radius is the button's 32 less 6, and it
        // stays a circle.
        swatch.cornerRadius = 26;
        swatch.blocksPointer = false;
        preset.img = &swatch;
        // The captured component sits on the same object as the button, so the reference holds for
        // as long as the button can be pressed.
        b.onClick = [&preset] { preset.OnClick(); };
    }
    Btn(e, dcard, "RandomBtn", L::DynamicLocalize("Random", "おまかせ", "Al azar", "Случайно"),
        RectLayout::At({0.5f, 1.0f}, {240, 84}, {-140, -24}), ui_colors::kTeal, [&dialog] { dialog.RandomBtn(); });
    Btn(e, dcard, "OKBtn", "OK", RectLayout::At({0.5f, 1.0f}, {240, 84}, {140, -24}), ui_colors::kCoral,
        [&dialog] { dialog.OKBtn(); });

    TransitToPlay* transit = nullptr;
    // The returned cover is not kept, because in this scene only the transit uses it; the transit
    // already has its pointer.
    AddWayHome(e, canvas, safe, transit);
    disp.SetCat();
}

}  // namespace purr::scenes
