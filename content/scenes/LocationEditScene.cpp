/*
 * Builds the furniture-editing scene in code: camera and sun, the editing components, the buttons
 * and dialogs, and last the component that receives the slot marker template. Nearly everything
 * here is wiring. Components are created first, then given raw pointers to one another, and button
 * presses are forwarded through lambdas to the screen component or to the dialog that owns the
 * button. The slot manager is the shared hub, held by the screen, touch handler, dialogs and
 * setter alike. Whether the place is a yard is read during the build, so it must be settled before
 * the build starts.
 */
#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "content/scenes/ShopKit.h"
#include "content/scenes/ShopScenes.h"
#include "content/sounds/Sounds.h"
#include "core/LocalizeGeneral.h"
#include "core/SystemManager.h"
#include "core/TransMethod.h"
#include "core/TransitToPlay.h"
#include "economy/ConfirmDeleteAllDialog.h"
#include "economy/FingerInst_LocationEdit.h"
#include "economy/ItemBtn_LocationEdit.h"
#include "economy/LocationEditManager.h"
#include "economy/LocationItemDialog.h"
#include "economy/LocationSetter_Edit.h"
#include "economy/SlotAura.h"
#include "economy/SlotAuraTouch.h"
#include "economy/SlotManager.h"
#include "economy/UIinLocationEdit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/ScrollList.h"
#include "sound/SE_LocationEdit.h"
#include "services/BannerClearance.h"

namespace purr::scenes {

using namespace platform;
using namespace shop;
using L = LocalizeGeneral;

namespace {

// Makes a new material on each call, so callers that want markers to share one must keep the
// result. Unlit keeps the colour the same under the dim room and the bright yard; double-sided
// lets the disc show from below as well.
MaterialRef AuraMaterial(Color color) {
    auto m = MakeMaterial(color, BlendMode::Transparent);
    m->lit = false;
    m->doubleSided = true;
    return m;
}

// A round marker lying on the ground over a slot, its collider a little above the floor so a
// touch finds it before the ground.
Prefab AuraTemplate() {
    // Static, so the two materials and the disc are built on the first call and shared by every
    // marker made afterwards. Changing one of these materials in place would recolour every marker
    // using it; to change a single marker, swap the material on its renderer instead.
    static const MaterialRef blue = AuraMaterial(Color{0.25f, 0.55f, 1.0f, 0.55f});
    static const MaterialRef red = AuraMaterial(Color{1.0f, 0.25f, 0.25f, 0.65f});
    static const MeshRef disc = models::Share(models::Cylinder(0.3f, 0.012f, 32));
    // The lambda can run long after this function has returned. It uses the materials and mesh
    // without capturing them, which works only because they are static; as plain locals they would
    // have to be captured by value.
    return Prefab{"SlotAura", [](GameObject& root) {
                      root.SetTag("SlotAura");
                      // The disc hangs on a child so that it can be raised 0.012 off the floor,
                      // clear of flickering against it, while the root stays at the slot's own
                      // height.
                      GameObject& look = root.engine().CreateGameObject("Look", &root.transform());
                      look.transform().SetLocalPosition({0, 0.012f, 0});
                      auto& mr = look.AddComponent<MeshRenderer>(disc, blue);
                      mr.castShadows = false;
                      auto& box = root.AddComponent<BoxCollider>();
                      // Width and depth are twice the 0.3 given for the disc, so the square box
                      // encloses the circle and its corners reach a little past the edge. With a
                      // height of 0.06 and the centre at 0.03, the box runs from 0 to 0.06 above
                      // the root.
                      box.SetSize({0.6f, 0.06f, 0.6f});
                      box.SetCenter({0, 0.03f, 0});
                      auto& aura = root.AddComponent<SlotAura>();
                      aura.normal = blue;
                      aura.editing = red;
                      // The renderer belongs to a child of this same root, so the pointer is good
                      // for as long as the marker's hierarchy stays whole.
                      aura.mr = &mr;
                  }};
}

// Fills in one entry of the item dialog's grid. The button's 132 by 132 matches the grid's cell
// size set further down; change both together.
void BuildItemRow(GameObject& root) {
    Engine& e = root.engine();
    auto& b = root.AddComponent<Button>();
    b.rect.size = {132, 132};
    b.color = ui_colors::kWhite;
    b.cornerRadius = 20;
    auto& row = root.AddComponent<ItemBtn_LocationEdit>();
    auto& icon = Node(e, root, "icon").AddComponent<Image>();
    icon.rect = RectLayout::Fill(10);
    icon.preserveAspect = true;
    // The icon covers most of the button, so it must let touches through or it would swallow the
    // presses meant for the button beneath.
    icon.blocksPointer = false;
    row.icon = &icon;
}

// One button of the bottom bar, with x measured from the middle of the screen. The four calls use
// -345, -115, 115 and 345, a step of 230; at 210 wide that leaves gaps of 20. A wider button or
// another label needs all four offsets worked out again.
Button& OperateButton(Engine& e, GameObject& parent, const std::string& name, const std::string& label, float x,
                      Color color, std::function<void()> onClick) {
    Button& b = Btn(e, parent, name, label, RectLayout::At({0.5f, 1.0f}, {210, 92}, {x, -28}), color, std::move(onClick));
    b.fontSize = 32;
    return b;
}

}  // namespace

// The button lambdas capture components by reference, so those components must stay alive and at
// the same address for as long as the buttons can be pressed.
void BuildLocationEdit(Engine& e) {
    e.CreateGameObject("SystemManager").AddComponent<SystemManager>();
    RenderSettings& look = RenderSettings::Of(e);
    look.sky = SkyMaterial::Day();
    look.shadowDistance = 12.0f;
    // Only a room gets this warm ambient light; in the yard the ambient value is left as it was.
    if (!TransMethod::IsInYard()) look.ambient = Color{0.64f, 0.6f, 0.56f, 1.0f};

    // The editor's camera looks down over the near side onto the whole square.
    GameObject& camObject = e.CreateGameObject("Main Camera");
    camObject.SetTag("MainCamera");
    auto& camera = camObject.AddComponent<Camera>();
    camera.fieldOfView = 52.0f;
    // From 5.5 up and 5.0 back from the point looked at, the view tilts down by about 48 degrees.
    camObject.transform().SetPosition({0.0f, 5.5f, -5.3f});
    camObject.transform().LookAt(glm::vec3(0.0f, 0.0f, -0.3f));
    GameObject& sun = e.CreateGameObject("Directional Light");
    auto& light = sun.AddComponent<Light>();
    sun.transform().SetEulerAngles({55.0f, 30.0f, 0.0f});

    auto& se = e.CreateGameObject("SE_LocationEdit").AddComponent<SE_LocationEdit>();
    sounds::Author(se);
    auto& manager = e.CreateGameObject("LocationEditManager").AddComponent<LocationEditManager>();
    auto& slots = e.CreateGameObject("SlotManager").AddComponent<SlotManager>();
    GameObject& fixedHolder = e.CreateGameObject("ItemHolder_Fixed");
    GameObject& unfixedHolder = e.CreateGameObject("ItemHolder_Unfixed");
    auto& touch = e.CreateGameObject("SlotAuraTouch").AddComponent<SlotAuraTouch>();
    touch.editCam = &camera;
    touch.slotManager = &slots;

    // --- the screen ---
    GameObject& canvas = e.CreateGameObject("Canvas");
    auto& ui = canvas.AddComponent<UIinLocationEdit>();
    ui.se = &se;
    ui.slotManager = &slots;
    ui.locationEditManager = &manager;
    // The screen and the manager point at each other, so both have to exist before either link can
    // be made.
    manager.uiInLocationEdit = &ui;
    manager.slotManager = &slots;

    // Top: the way home, the toys and clearing every slot.
    ui.cateBtnHolder = &Node(e, canvas, "cateBtnHolder");
    GameObject& titlePill = Node(e, *ui.cateBtnHolder, "titlePill");
    auto& pill = titlePill.AddComponent<Panel>();
    pill.rect = RectLayout::At({0.5f, 0.0f}, {520, 76}, {-40, 20});  // left of the advert banner's corner
    pill.cornerRadius = 38;
    Text(e, titlePill, "titleTxt",
         TransMethod::IsInYard() ? L::DynamicLocalize("Furnish the yard", "庭のもようがえ", "Decora el jardín", "Обустроить двор")
                                 : L::DynamicLocalize("Furnish the room", "部屋のもようがえ", "Decora la habitación",
                                                      "Обустроить комнату"),
         RectLayout::Fill(), 34)
        .bold = true;
    // The object name matters: the button is looked up again by "UnfixedBtn" just below to attach
    // the banner clearance. If the two strings differ, the lookup finds nothing and the clearance
    // is skipped without an error.
    Btn(e, *ui.cateBtnHolder, "UnfixedBtn", L::DynamicLocalize("Toys", "おもちゃ", "Juguetes", "Игрушки"),
        RectLayout::At({1.0f, 0.0f}, {230, 92}, {-24, 20}), ui_colors::kTeal, [&ui] { ui.UnfixedBtn(); })
        .fontSize = 32;
    // Steps down under the advert banner while one shows.
    if (Transform* toys = ui.cateBtnHolder->transform().Find("UnfixedBtn"))
        toys->Owner().AddComponent<BannerClearance>();
    ui.deleteAllBtn = &Btn(e, *ui.cateBtnHolder, "DeleteAllBtn",
                           L::DynamicLocalize("Clear all", "すべて片付ける", "Quitar todo", "Убрать всё"),
                           RectLayout::At({1.0f, 1.0f}, {260, 92}, {-24, -28}), kGrey, [&ui] { ui.DeleteAllBtn(); })
                           .gameObject();
    // The screen keeps the button's game object rather than the button itself, so the component
    // has to be fetched back to set its font size.
    ui.deleteAllBtn->GetComponent<Button>()->fontSize = 30;

    // While placing: along the bottom.
    ui.operateBtnHolder = &Node(e, canvas, "operateBtnHolder");
    ui.operateBtn_back = &OperateButton(e, *ui.operateBtnHolder, "BackBtn",
                                        L::DynamicLocalize("Back", "もどる", "Atrás", "Назад"), -345, kGrey,
                                        [&ui] { ui.BackBtn(); })
                              .gameObject();
    ui.operateBtn_remove = &OperateButton(e, *ui.operateBtnHolder, "RemoveBtn",
                                          L::DynamicLocalize("Remove", "片付ける", "Quitar", "Убрать"), -115,
                                          Color{0.9f, 0.36f, 0.36f, 1}, [&ui] { ui.RemoveBtn(); })
                                .gameObject();
    ui.operateBtn_rotate = &OperateButton(e, *ui.operateBtnHolder, "RotateBtn",
                                          L::DynamicLocalize("⟳ Turn", "⟳ 回す", "⟳ Girar", "⟳ Повернуть"), 115,
                                          ui_colors::kTeal, [&ui] { ui.RotateBtn(); })
                                .gameObject();
    ui.operateBtn_ok = &OperateButton(e, *ui.operateBtnHolder, "OKBtn", "OK", 345, ui_colors::kCoral,
                                      [&ui] { ui.OKBtn(); })
                            .gameObject();

    // The finger hint.
    GameObject& finger = Node(e, canvas, "FingerInst_LocationEdit");
    auto& hint = finger.AddComponent<FingerInst_LocationEdit>();
    GameObject& hintCard = Node(e, finger, "fingerCard");
    auto& hintBack = hintCard.AddComponent<Panel>();
    hintBack.rect = RectLayout::At({0.5f, 0.0f}, {640, 72}, {0, 110});
    hintBack.cornerRadius = 40;
    // The hint lies over the scene, so its card lets touches pass to whatever is behind it.
    hintBack.blocksPointer = false;
    Label& hintTxt = Text(e, hintCard, "fingerTxt",
                          L::DynamicLocalize("☝ Touch a circle to place furniture", "☝ 丸にタッチして家具を置こう",
                                             "☝ Toca un círculo para poner un mueble", "☝ Коснитесь круга, чтобы поставить мебель"),
                          RectLayout::Fill(8), 28);
    hintTxt.bold = true;
    hint.finger = &hintBack;
    slots.fingerInst = &hint;

    // The item dialog.
    GameObject& dialogRoot = Node(e, canvas, "LocationItemDialog");
    GameObject& dcard = ModalCard(e, dialogRoot, {760, 600});
    Text(e, dcard, "itemDialogTitle", L::DynamicLocalize("Your things", "持ち物", "Tus cosas", "Ваши вещи"),
         RectLayout::At({0.5f, 0.0f}, {560, 64}, {0, 18}), 38)
        .bold = true;
    GameObject& listObject = Node(e, dcard, "itemList");
    auto& grid = listObject.AddComponent<ScrollList>();
    grid.layout = ListLayout::Grid;
    // The width takes five cells at most: 5 × 132 = 660 of 712, leaving 52 for the gaps. Starting
    // 92 down and 490 tall, the list ends at 582 inside the 600 card.
    grid.rect = RectLayout::At({0.5f, 0.0f}, {712, 490}, {0, 92});
    grid.cellSize = {132, 132};
    grid.content = &Node(e, listObject, "Content").transform();
    auto& dialog = dialogRoot.AddComponent<LocationItemDialog>();
    // The dialog and the scroll list must share this one transform, so that what the dialog puts
    // in it is what the list lays out and scrolls.
    dialog.content = grid.content;
    dialog.itemTemplate = Prefab{"ItemBtn_LocationEdit", BuildItemRow};
    dialog.locationEditManager = &manager;
    dialog.se = &se;
    dialog.slotManager = &slots;
    Btn(e, dcard, "itemDialogCloseBtn", "✕", RectLayout::At({1.0f, 0.0f}, {76, 76}, {-16, 16}), kGrey,
        [&dialog] { dialog.Close(); })
        .cornerRadius = 38;
    ui.locationItemDialog = &dialog;

    // Clearing every slot, asked first.
    GameObject& confirmRoot = Node(e, canvas, "ConfirmDeleteAllDialog");
    GameObject& ccard = ModalCard(e, confirmRoot, {620, 300});
    Text(e, ccard, "deleteAllTxt",
         L::DynamicLocalize("Take every piece of furniture off its slot?", "置いた家具をすべて片付けますか？",
                            "¿Quitar todos los muebles de su sitio?", "Убрать всю мебель с мест?"),
         RectLayout::At({0.5f, 0.0f}, {560, 130}, {0, 30}), 34)
        .bold = true;
    auto& confirm = confirmRoot.AddComponent<ConfirmDeleteAllDialog>();
    confirm.slotManager = &slots;
    // Offsets of -130 and 130 put the two button centres 260 apart; at 230 wide each, that leaves
    // 30 between Cancel and OK.
    Btn(e, ccard, "DeleteAllCancelBtn", L::DynamicLocalize("Cancel", "やめる", "Cancelar", "Отмена"),
        RectLayout::At({0.5f, 1.0f}, {230, 88}, {-130, -26}), kGrey, [&confirm] { confirm.CancelBtn(); });
    Btn(e, ccard, "DeleteAllOKBtn", "OK", RectLayout::At({0.5f, 1.0f}, {230, 88}, {130, -26}), ui_colors::kCoral,
        [&confirm] { confirm.OKBtn(); });
    ui.confirmDeleteAllDialog = &confirm;

    TransitToPlay* transit = nullptr;
    AddWayHome(e, canvas, *ui.cateBtnHolder, transit);

    // The location, its markers and furniture, last, so that everything above is there to be told.
    slots.locationEditManager = &manager;
    slots.locationItemDialog = &dialog;
    slots.se = &se;
    // The setter's fields are filled in only after it has been added, so its constructor cannot
    // rely on any of them.
    auto& setter = e.CreateGameObject("LocationSetter_Edit").AddComponent<LocationSetter_Edit>();
    setter.dirLight = &light;
    setter.auraTemplate = AuraTemplate();
    setter.slotManager = &slots;
    setter.itemHolder_fixed = &fixedHolder;
    setter.itemHolder_unfixed = &unfixedHolder;
    // The slot manager and the item dialog were made before the setter, so these links back to it
    // can only be set now. Until then neither may use its setter pointer.
    slots.locationSetter = &setter;
    dialog.locationSetter = &setter;
}

}  // namespace purr::scenes
