/*
 * Builds the trick chooser, the dialog for speech lines, the book with its two pages, and the
 * speech bubble, and paints or renders the pictures they use. The dialogs share one frame from
 * MakeDialog and one list from List, and their rows come from template functions that build the
 * widgets and leave pointers to them in the row's component. Texts and icons that depend on data
 * are left empty for those components. The chooser and the speech dialog are linked both ways with
 * the LockOnManager. BuildTrickScreens fills the trick icons first and then builds the three
 * dialogs.
 */
#include "content/screens/TrickScreens.h"

#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "content/models/Icons.h"
#include "content/models/Models.h"
#include "content/pets/Coats.h"
#include "content/pets/PetBodies.h"
#include "content/pets/Wear.h"
#include "content/screens/WidgetKit.h"
#include "core/ActionData.h"
#include "core/LocalizeGeneral.h"
#include "core/ResData.h"
#include "core/TransMethod.h"
#include "pet/CatAnim.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WorldAnchor.h"
#include "play/ActionBook.h"
#include "play/ActionBookItem.h"
#include "play/ActionItemBtn.h"
#include "play/AssetContainer_Play.h"
#include "play/BookManager.h"
#include "play/CollectionList.h"
#include "play/Item_CollectionList.h"
#include "play/LockOnManager.h"
#include "play/MagnifyAnim.h"
#include "play/SelectActionDialog.h"
#include "play/SerifContainer.h"
#include "play/SerifHolder.h"
#include "play/SerifListItem.h"
#include "play/SerifManageDialog.h"
#include "play/UIinPlay.h"

namespace purr::screens {

using namespace platform;
using L = LocalizeGeneral;

namespace {

using kit::Node;
using kit::Text;
using kit::Btn;
using kit::kDim;
using kit::kGrey;
using kit::kGold;

constexpr Color kRow{1.0f, 1.0f, 1.0f, 1.0f};




// The picture takes no touches, so a tap on it reaches the row underneath. The aspect is kept, so
// the sprite is not stretched to the rect.
Image& Picture(Engine& e, GameObject& parent, const std::string& name, const RectLayout& rect) {
    auto& i = Node(e, parent, name).AddComponent<Image>();
    i.rect = rect;
    i.preserveAspect = true;
    i.interactable = false;
    i.blocksPointer = false;
    return i;
}

// The shared frame: a dimmed root that fills its parent and carries the Dialog component, with a
// card as its child. It returns both, since callers put their widgets on the card and their links
// on the dialog. An empty title makes no label, which leaves the top of the card free, as the book
// needs for its tabs.
template <class Dialog>
std::pair<Dialog*, GameObject*> MakeDialog(Engine& e, GameObject& parent, UIinPlay& ui, const std::string& name,
                                           glm::vec2 size, const std::string& title) {
    GameObject& root = Node(e, parent, name);
    auto& dim = root.AddComponent<Image>();
    dim.rect = RectLayout::Fill();
    dim.color = kDim;
    dim.interactable = false;
    auto& dialog = root.AddComponent<Dialog>();
    GameObject& card = Node(e, root, name + "Card");
    // Low enough that the advert banner at the top right keeps off its title and close button.
    card.AddComponent<Panel>().rect =
        RectLayout::At({0.5f, 0.5f}, size, {0.0f, platform::CardDropUnderBanner(size.x, size.y)});
    card.AddComponent<MagnifyAnim>();
    if (!title.empty())
        Text(e, card, name + "Title", title, RectLayout::At({0.5f, 0.0f}, {size.x - 200, 64}, {0, 18}), 38).bold = true;
    // The root is hidden before the caller fills the card, so what is added afterwards stays out
    // of sight until the dialog is opened.
    root.SetActive(false);
    ui.dialogs.push_back(&root);
    return {&dialog, &card};
}

// Sits in the card's top right corner. The radius is half of the 76 side, which makes the button
// round.
Button& CloseButton(Engine& e, GameObject& card, const std::string& name, std::function<void()> onClick) {
    Button& b = Btn(e, card, name, "✕", RectLayout::At({1.0f, 0.0f}, {76, 76}, {-16, 16}), kGrey, std::move(onClick));
    b.cornerRadius = 38;
    return b;
}

// Hands back two things: the list by reference, for changes such as the book's tighter spacing,
// and through `content` the object that rows are to be put under. The caller's pointer is
// overwritten, so it may start as null.
ScrollList& List(Engine& e, GameObject& card, const std::string& name, const RectLayout& rect, ListLayout layout,
                 glm::vec2 cell, GameObject*& content) {
    GameObject& o = Node(e, card, name);
    auto& list = o.AddComponent<ScrollList>();
    list.rect = rect;
    list.layout = layout;
    list.cellSize = cell;
    list.spacing = 10;
    list.background = Color{0.96f, 0.91f, 0.84f, 1.0f};
    content = &Node(e, o, "content");
    list.content = &content->transform();
    return list;
}

// --- pictures ---

float Smooth(float edge, float d) { return std::clamp(0.5f - d / edge, 0.0f, 1.0f); }

// A round badge with a cat's (pointed ears) or a dog's (floppy ears) head on it.
TextureRef Badge(bool dog) {
    // Not cached: a call paints a new texture. The book therefore calls this once for each species
    // and shares the results among its rows.
    return Texture::Generate(64, 64, [dog](float u, float v) {
        const glm::vec2 p(u - 0.5f, v - 0.5f);
        // Distance to the rim of a disc of radius 0.47, negative inside. Smooth turns it into
        // alpha: 1 at -0.01, 0.5 on the rim, 0 at 0.01, so the pixels dropped beyond 0.02 would
        // have been clear anyway.
        const float disc = glm::length(p) - 0.47f;
        if (disc > 0.02f) return glm::vec4(0.0f);
        const glm::vec3 back = dog ? glm::vec3(0.55f, 0.36f, 0.22f) : glm::vec3(1.0f, 0.6f, 0.25f);
        glm::vec3 c = back;
        // Negative inside the head, a circle of radius 0.22 set a little below the middle to leave
        // room for the ears. The ears join it by pushing the value below zero where they cover the
        // pixel.
        float head = glm::length(p - glm::vec2(0, 0.06f)) - 0.22f;
        if (dog) {
            for (float s : {-1.0f, 1.0f}) {
                // Dividing by the half axes turns the ear's ellipse into a unit circle, so length
                // minus one is negative inside. The factor 0.08 brings it roughly back to picture
                // units; just the sign is used later.
                const glm::vec2 q = (p - glm::vec2(s * 0.21f, 0.02f)) / glm::vec2(0.08f, 0.17f);
                head = std::min(head, (glm::length(q) - 1.0f) * 0.08f);
            }
        } else {
            for (float s : {-1.0f, 1.0f}) {
                // A pointed ear: a triangle on the head's top.
                const glm::vec2 a(s * 0.05f, -0.1f), b(s * 0.26f, -0.06f), t(s * 0.2f, -0.34f);
                // Tells by its sign on which side of the edge u-w the pixel lies. A pixel inside
                // the triangle has the same sign for all three edges. Both signs are accepted
                // because mirroring the ear with s = -1 reverses the order of its corners.
                auto side = [&p](glm::vec2 u, glm::vec2 w) { return (w.x - u.x) * (p.y - u.y) - (w.y - u.y) * (p.x - u.x); };
                const float d1 = side(a, b), d2 = side(b, t), d3 = side(t, a);
                const bool inside = (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
                if (inside) head = -1.0f;
            }
        }
        // The head is cut hard at its edge; the smoothing applies to the badge's rim alone.
        if (head < 0) c = glm::vec3(1.0f);
        return glm::vec4(c, Smooth(0.02f, disc));
    });
}

// An open book: two cream pages with lines on a red cover.
TextureRef BookPicture() {
    static const TextureRef book = Texture::Generate(96, 96, [](float u, float v) {
        const float x = u - 0.5f, y = v - 0.5f;
        if (std::abs(x) > 0.44f || std::abs(y) > 0.32f) return glm::vec4(0.0f);
        // Shifts the pages along y, by 0.05 at the spine and by nothing at the cover's edge, which
        // gives them their curve. At the spine they would run from -0.33 to 0.23, and the cover's
        // limit of 0.32 cuts the top end.
        const float sag = 0.05f * (1.0f - std::abs(x) / 0.44f);
        if (std::abs(x) > 0.40f || y > 0.28f - sag || y < -0.28f - sag) return glm::vec4(0.85f, 0.26f, 0.24f, 1.0f);
        if (std::abs(x) < 0.015f) return glm::vec4(0.6f, 0.45f, 0.35f, 1.0f);
        // Measured from the page's own top edge, so the lines follow the curve. The test above has
        // removed pixels over that edge, so fmod gets no negative value. Lines repeat every 0.09
        // and are 0.018 thick; the limit at -0.2 drops the one on the edge itself, and the first
        // drawn starts at -0.19.
        const float line = std::fmod(y + sag + 0.28f, 0.09f);
        if (std::abs(x) > 0.07f && std::abs(x) < 0.34f && line < 0.018f && y + sag > -0.2f)
            return glm::vec4(0.65f, 0.55f, 0.5f, 1.0f);
        return glm::vec4(1.0f, 0.97f, 0.9f, 1.0f);
    });
    return book;
}

// What each trick's picture shows: a body, its motion and the moment of it, and what it wears.
struct IconLook {
    // LookOf fills these by position, so reordering the fields would change its entries without an
    // error in many cases. Fields left out at the end keep their defaults: {true, CatAnim::WALK,
    // 0.3f} has its own coat, no hat, nothing on the back and no bowl.
    bool dog = false;
    const char* motion = CatAnim::STAND;
    float phase = 0.25f;
    int coat = 0;  // 0 own, 1 calico, 2 jelly, 3 ghost, 4 paper
    const char* hat = "";
    const char* back = "";
    bool bowl = false;
};

// One entry for each trick that has its own picture. An id without a case gets the defaults, a cat
// standing at phase 0.25, so a new trick still has an icon before it is given a look.
IconLook LookOf(int id) {
    using A = ActionData;
    switch (id) {
        case A::AirKnead: return {false, CatAnim::KEAD, 0.25f};
        case A::AirScratch: return {false, CatAnim::SCRATCH, 0.25f};
        case A::Rotation: return {true, CatAnim::FREEZE, 0.5f};
        case A::BadSleepRotate: return {false, CatAnim::SLEEP, 0.3f};
        case A::Swing: return {false, CatAnim::HANG, 0.25f};
        case A::Float: return {true, CatAnim::FLOATING, 0.25f};
        // The same motion as AirKnead, taken at 0.75 instead of 0.25 so that the two pictures
        // differ. FastSwing and Swing are told apart the same way.
        case A::FastAirKnead: return {false, CatAnim::KEAD, 0.75f};
        case A::PretendEat: return {true, CatAnim::PRETEND_EAT, 0.3f};
        case A::FastSwing: return {false, CatAnim::HANG, 0.75f};
        case A::Teleport: return {true, CatAnim::PLAY_JUMP, 0.55f, 3};
        case A::Scratch: return {false, CatAnim::SCRATCH, 0.6f};
        case A::Litter: return {false, CatAnim::SIT, 0.2f};
        case A::BadSleepMove: return {true, CatAnim::SLEEP, 0.7f};
        case A::Moonwalk: return {true, CatAnim::WALK, 0.3f};
        case A::Bed: return {false, CatAnim::SLEEP, 0.1f};
        case A::Big: return {true, CatAnim::STAND, 0.1f};
        case A::Invisible: return {false, CatAnim::STAND, 0.3f, 3};
        // The bowl flag is last, so the fields before it have to be written out. TrickModel
        // returns the bowl before it reads them.
        case A::ChangeFood: return {false, CatAnim::STAND, 0.0f, 0, "", "", true};
        case A::ChangeHair: return {false, CatAnim::SIT, 0.3f, 1};
        case A::DO_NOT_DISTURB: return {true, CatAnim::LIE, 0.3f};
        case A::Roomba: return {false, CatAnim::HUSE, 0.3f};
        case A::Small: return {false, CatAnim::SIT, 0.6f};
        case A::Nekopter: return {false, CatAnim::HANG, 0.25f, 0, "Propeler"};
        case A::ScratchYou: return {false, CatAnim::SCRATCH, 0.1f};
        case A::Boxing1: return {false, CatAnim::PUNCH_L, 0.45f};
        case A::Boxing2: return {false, CatAnim::PUNCH_R, 0.45f};
        case A::Slide: return {true, CatAnim::STAND, 0.6f};
        case A::Dash: return {false, CatAnim::RUSH, 0.3f};
        case A::Jump: return {true, CatAnim::PLAY_JUMP, 0.55f};
        case A::LearnWords: return {false, CatAnim::SIT_CRY, 0.4f};
        case A::WingFly: return {false, CatAnim::FLOATING, 0.25f, 0, "", "Wing8Blue"};
        case A::Paw: return {true, CatAnim::PAW, 0.5f};
        case A::LieDown: return {true, CatAnim::HUSE, 0.3f};
        case A::SitHigh: return {true, CatAnim::ERECT, 0.3f};
        case A::Paper: return {false, CatAnim::STAND, 0.5f, 4};
        case A::Jelly: return {false, CatAnim::SIT, 0.5f, 2};
        default: return {};
    }
}

// Turns a look into a model. Coat 0 leaves wear.coat unset; 1 to 4 match the numbers listed at
// IconLook::coat, so a new coat needs a case here too.
ModelRef TrickModel(int id) {
    const IconLook look = LookOf(id);
    if (look.bowl) return std::make_shared<const Model>(models::FoodBowl());
    pets::PosedLooks wear;
    switch (look.coat) {
        case 1: wear.coat = pets::CatCoat("Mike"); break;
        // The cast drops const to fit the type of `coat`. It still points to the very material
        // GetJellyMat returned, not a copy, so it must not be altered through this pointer.
        case 2: wear.coat = std::const_pointer_cast<Material>(ResData::GetJellyMat(0)); break;
        // The alpha of 0.35 shows the pet as see-through, which needs the transparent blend mode
        // as well.
        case 3: wear.coat = MakeMaterial(Color{0.85f, 0.9f, 1.0f, 0.35f}, BlendMode::Transparent); break;
        case 4: wear.coat = MakeMaterial(Color{0.97f, 0.96f, 0.92f, 1.0f}); break;
        default: break;
    }
    wear.hat = look.hat;
    wear.back = look.back;
    return pets::PosedModel(look.dog ? 7 : 1, look.motion, look.phase, wear);
}

// --- the trick menu ---

void ActionRowTemplate(GameObject& row) {
    Engine& e = row.engine();
    auto& b = row.AddComponent<Button>();
    // The same size as the cell BuildSelectAction gives its list; change the two together.
    b.rect.size = {380, 96};
    b.color = kRow;
    b.textColor = ui_colors::kBrown;
    b.cornerRadius = 20;
    auto& item = row.AddComponent<ActionItemBtn>();
    item.icon = &Picture(e, row, "icon", RectLayout::At({0.0f, 0.5f}, {84, 84}, {8, 0}));
    auto& name = Text(e, row, "nameTxt", "", RectLayout::At({0.0f, 0.5f}, {250, 84}, {100, 0}), 26);
    name.alignment = {0.0f, 0.5f};
    name.bold = true;
    item.nameTxt = &name;
    Label& fast = Text(e, row, "fastIcon", "»»", RectLayout::At({1.0f, 0.0f}, {56, 40}, {-6, 4}), 28);
    fast.color = ui_colors::kCoral;
    fast.bold = true;
    // Kept as the whole object, unlike the name and icon, so the mark can be switched on or off
    // rather than given a text.
    item.fastIcon = &fast.gameObject();
}

// Builds the chooser and links it both ways: the dialog gets the manager, and the manager gets the
// dialog as selectActionDialog. Both are plain pointers, so neither may outlive the other while
// still in use.
void BuildSelectAction(Engine& e, GameObject& layer, UIinPlay& ui, AssetContainer_Play& assets, LockOnManager& lock) {
    auto [dialog, card] = MakeDialog<SelectActionDialog>(
        e, layer, ui, "selectActionDialog", {860, 620},
        L::DynamicLocalize("Choose a trick", "芸をえらぶ", "Elige un truco", "Выберите трюк"));
    // Copies the pointer into the handler. `dialog` is a local of this function, so a reference to
    // it would dangle by the time the button is pressed.
    CloseButton(e, *card, "CloseBtn", [d = dialog] { d->Close(); });
    GameObject* content = nullptr;
    // Room for two columns: 2 × 380 plus a gap of 10 makes 770 of the 800.
    List(e, *card, "actionList", RectLayout::At({0.5f, 0.0f}, {800, 500}, {0, 96}), ListLayout::Grid, {380, 96},
         content);
    dialog->content = &content->transform();
    dialog->itemTemplate = Prefab{"ActionItemBtn", ActionRowTemplate};
    dialog->lockOnManager = &lock;
    dialog->placeItemRefs = assets.placeItemRefs;
    dialog->container = &assets;
    lock.selectActionDialog = dialog;
}

// --- speech lines ---

void SerifRowTemplate(GameObject& row) {
    // A row has two faces, uis_normal with the line and uis_edit with a text field, and the
    // component holds both so that it can swap them. The edit face starts hidden.
    Engine& e = row.engine();
    auto& back = row.AddComponent<Image>();
    back.rect.size = {780, 88};
    back.cornerRadius = 18;
    back.color = kRow;
    auto& item = row.AddComponent<SerifListItem>();
    item.img = &back;
    GameObject& normal = Node(e, row, "uis_normal");
    auto& line = Text(e, normal, "serifTxt", "", RectLayout::At({0.0f, 0.5f}, {540, 80}, {20, 0}), 28);
    line.alignment = {0.0f, 0.5f};
    line.richText = false;  // typed by the player: shown as typed
    item.serifTxt = &line;
    // Makes one button of the row and ties it to a SerifListItem method. `handler` is captured by
    // copy because it is a parameter and ends with this call; `item` refers to the component on
    // the row, which stays.
    auto button = [&](GameObject& parent, const char* name, const char* glyph, float x, Color color,
                      void (SerifListItem::*handler)()) {
        Button& b = Btn(e, parent, name, glyph, RectLayout::At({1.0f, 0.5f}, {84, 72}, {x, 0}), color,
                        [&item, handler] { (item.*handler)(); });
        b.cornerRadius = 18;
        // The list ends up in the order EditBtn, DeleteBtn, inputField, DoneBtn, CancelBtn, as the
        // field is added between the two pairs.
        item.buttons.push_back(&b.gameObject());
    };
    // The offsets leave a gap of 14 between the 84 wide buttons: 14 + 84 + 14 = 112. The left
    // button starts at 780 - 112 - 84 = 584, clear of the text, which ends at 560, and of the edit
    // field, which ends at 572.
    button(normal, "EditBtn", "✎", -112, ui_colors::kTeal, &SerifListItem::EditBtn);
    button(normal, "DeleteBtn", "✕", -14, ui_colors::kCoral, &SerifListItem::DeleteBtn);
    GameObject& edit = Node(e, row, "uis_edit");
    auto& field = Node(e, edit, "inputField").AddComponent<InputField>();
    field.rect = RectLayout::At({0.0f, 0.5f}, {560, 72}, {12, 0});
    field.characterLimit = SerifManageDialog::SERIF_LIMIT;
    field.fontSize = 28;
    item.inputField = &field;
    item.buttons.push_back(&field.gameObject());  // "inputField_<id>", apart from the dialog's own field
    button(edit, "DoneBtn", "✓", -112, ui_colors::kTeal, &SerifListItem::DoneBtn);
    button(edit, "CancelBtn", "↩", -14, kGrey, &SerifListItem::CancelBtn);
    edit.SetActive(false);
    item.uis_normal = &normal;
    item.uis_edit = &edit;
}

// Builds the dialog for adding and editing lines and links it both ways with the manager, like the
// trick chooser. The field for a new line stands above the list; the rows bring their own fields
// for editing.
void BuildSerifManage(Engine& e, GameObject& layer, UIinPlay& ui, LockOnManager& lock) {
    auto [dialog, card] = MakeDialog<SerifManageDialog>(
        e, layer, ui, "serifManageDialog", {880, 640},
        L::DynamicLocalize("Words to say", "おぼえる言葉", "Palabras para decir", "Слова питомца"));
    CloseButton(e, *card, "CloseBtn", [d = dialog] { d->Close(); });
    auto& field = Node(e, *card, "inputField").AddComponent<InputField>();
    // On the 880 wide card the field spans 30 to 630 and the Add button 650 to 850, so together
    // they are as wide as the list below them.
    field.rect = RectLayout::At({0.5f, 0.0f}, {600, 80}, {-110, 96});
    // The same limit as in the rows' edit fields, so a line that could be added can also be edited
    // in full.
    field.characterLimit = SerifManageDialog::SERIF_LIMIT;
    field.placeholder = L::DynamicLocalize("Type a line", "言葉を入力", "Escribe una frase", "Введите фразу");
    dialog->inputField = &field;
    Btn(e, *card, "Add", L::DynamicLocalize("Add", "追加", "Añadir", "Добавить"),
        RectLayout::At({0.5f, 0.0f}, {200, 80}, {310, 96}), ui_colors::kTeal, [d = dialog] { d->Add(); })
        .fontSize = 28;
    GameObject* content = nullptr;
    List(e, *card, "serifList", RectLayout::At({0.5f, 0.0f}, {820, 430}, {0, 192}), ListLayout::Vertical, {780, 88},
         content);
    dialog->content = &content->transform();
    dialog->itemTemplate = Prefab{"SerifListItem", SerifRowTemplate};
    dialog->lockOnManager = &lock;
    // The pointer is read at this moment, so ui.generalSE has to be set before the trick screens
    // are built.
    dialog->generalSE = ui.generalSE;
    lock.serifManageDialog = dialog;
}

// --- the book ---

void BookRowTemplate(GameObject& row, TextureRef cat, TextureRef dog) {
    // The two signs come in ready painted. The row starts with the cat's and keeps both in its
    // component, so the sign can be switched without painting again.
    Engine& e = row.engine();
    auto& back = row.AddComponent<Image>();
    back.rect.size = {296, 92};
    back.cornerRadius = 18;
    back.color = kRow;
    auto& item = row.AddComponent<ActionBookItem>();
    item.icon = &Picture(e, row, "icon", RectLayout::At({0.0f, 0.5f}, {80, 80}, {6, 0}));
    auto& name = Text(e, row, "nameTxt", "", RectLayout::At({0.0f, 0.5f}, {196, 84}, {92, 0}), 22);
    name.alignment = {0.0f, 0.5f};
    name.bold = true;
    item.nameTxt = &name;
    Label& fast = Text(e, row, "fastIcon", "»»", RectLayout::At({1.0f, 1.0f}, {44, 30}, {-4, -2}), 22);
    fast.color = ui_colors::kCoral;
    fast.bold = true;
    item.fastIcon = &fast.gameObject();
    Image& sign = Picture(e, row, "speciesSign", RectLayout::At({0.0f, 0.0f}, {30, 30}, {2, 2}));
    sign.sprite = cat;
    item.speciesSign = &sign;
    // Moving empties `cat`, so this must stay after the sprite has been set from it.
    item.sign_cat = std::move(cat);
    item.sign_dog = std::move(dog);
}

void CollectionRowTemplate(GameObject& row) {
    Engine& e = row.engine();
    auto& back = row.AddComponent<Image>();
    back.rect.size = {860, 52};
    back.cornerRadius = 16;
    back.color = kRow;
    auto& item = row.AddComponent<Item_CollectionList>();
    item.itemIcon = &Picture(e, row, "itemIcon", RectLayout::At({0.0f, 0.5f}, {48, 48}, {24, 0}));
    auto& name = Text(e, row, "itemName", "", RectLayout::At({0.0f, 0.5f}, {220, 48}, {20, 0}), 26);
    name.alignment = {0.0f, 0.5f};
    name.bold = true;
    item.itemName = &name;
    auto& rate = Text(e, row, "rateTxt", "", RectLayout::At({0.5f, 0.5f}, {220, 48}, {40, 0}), 28);
    rate.bold = true;
    item.rateTxt = &rate;
    item.percentTxt = &Text(e, row, "percentTxt", "", RectLayout::At({1.0f, 0.5f}, {180, 48}, {-24, 0}), 26);
}

// The kind icons of the collection: a model of each kind.
TextureRef KindIcon(const ModelRef& model) { return model ? models::MakeIcon(model, 96) : nullptr; }

// Builds the book on one dialog with two pages on the same card, and a button in the safe area to
// open it. The root carries a DialogCommon and also a BookManager; the tabs, the close button and
// the open button call the manager, not the dialog.
void BuildBook(Engine& e, GameObject& safe, GameObject& layer, UIinPlay& ui, AssetContainer_Play& assets) {
    auto [bookDialog, card] =
        MakeDialog<DialogCommon>(e, layer, ui, "bookScreen", {1000, 620}, "");
    GameObject& root = bookDialog->gameObject();
    auto& book = root.AddComponent<BookManager>();
    book.book = &root;
    CloseButton(e, *card, "CloseBtn", [&book] { book.Close(); });
    Button& actionTab = Btn(e, *card, "CateBtn_Action", L::DynamicLocalize("Trick book", "芸の図鑑", "Libro de trucos", "Книга трюков"),
                            RectLayout::At({0.5f, 0.0f}, {300, 72}, {-160, 20}), ui_colors::kWhite,
                            [&book] { book.CateBtn_Action(); });
    Button& collectionTab = Btn(e, *card, "CateBtn_Collection", L::DynamicLocalize("Collection", "コレクション", "Colección", "Коллекция"),
                                RectLayout::At({0.5f, 0.0f}, {300, 72}, {160, 20}), ui_colors::kCoral,
                                [&book] { book.CateBtn_Collection(); });
    actionTab.fontSize = collectionTab.fontSize = 28;
    book.cateBtnImg_action = &actionTab;
    book.cateBtnImg_collection = &collectionTab;
    // Taken from the collection tab, so the colour passed to that button also sets the colour of
    // an active tab.
    book.cateBtnColor_active = collectionTab.color;

    // The trick book page.
    GameObject& actionPage = Node(e, *card, "actionBook");
    auto& actionBook = actionPage.AddComponent<ActionBook>();
    actionBook.container = &assets;
    GameObject* rows = nullptr;
    // Room for three columns: 3 × 296 plus two gaps of 10 makes 908 of the 940.
    List(e, actionPage, "actionBookList", RectLayout::At({0.5f, 0.0f}, {940, 496}, {0, 104}), ListLayout::Grid,
         {296, 92}, rows);
    actionBook.content = &rows->transform();
    // The badges are painted once, here, and kept in the template; the rows get references to the
    // same two textures.
    actionBook.itemTemplate =
        Prefab{"ActionBookItem", [cat = Badge(false), dog = Badge(true)](GameObject& row) { BookRowTemplate(row, cat, dog); }};
    book.actionBook = &actionBook;

    // The collection page.
    GameObject& collectionPage = Node(e, *card, "collectionList");
    auto& collection = collectionPage.AddComponent<CollectionList>();
    // The collection page refers to the trick page, which is why that one is built first.
    collection.actionBook = &actionBook;
    GameObject* kinds = nullptr;
    // With the spacing cut to 8, seven rows take 7 × 52 + 6 × 8 = 412 of the 440, and the total
    // line fits underneath.
    List(e, collectionPage, "collectionRows", RectLayout::At({0.5f, 0.0f}, {900, 440}, {0, 104}), ListLayout::Vertical,
         {860, 52}, kinds)
        .spacing = 8;
    collection.content = &kinds->transform();
    collection.itemTemplate = Prefab{"Item_CollectionList", CollectionRowTemplate};
    Text(e, collectionPage, "sumTitleTxt", L::DynamicLocalize("Total", "合計", "Total", "Всего"),
         RectLayout::At({0.5f, 1.0f}, {240, 64}, {-200, -16}), 30)
        .bold = true;
    collection.sumRateTxt = &Text(e, collectionPage, "sumRateTxt", "", RectLayout::At({0.5f, 1.0f}, {400, 64}, {120, -16}), 32);
    collection.sumRateTxt->bold = true;
    // The kind icons are rendered now from ResData, so it must be loaded before the book is built
    // and must have an entry 41 among the hats and a first one among the glasses and backs.
    collection.icon_head = KindIcon(std::make_shared<const Model>(pets::HatModel(ResData::hats[41])));
    collection.icon_glass = KindIcon(std::make_shared<const Model>(pets::GlassesModel(ResData::glasses[0])));
    collection.icon_collar = KindIcon(std::make_shared<const Model>(models::FoodBowl(models::Hex("#E53935"))));
    collection.icon_back = KindIcon(std::make_shared<const Model>(pets::WingsModel(ResData::backs[0])));
    collection.icon_voice = KindIcon(pets::PosedModel(1, CatAnim::SIT_CRY, 0.4f));
    collection.icon_place = KindIcon(std::make_shared<const Model>(models::CardboardBox()));
    book.collectionList = &collection;

    // Lives in the safe area, outside the hidden dialog, so it stays on the screen while the book
    // is closed. BuildPlayServices looks it up by the name "BookBtn" to keep it clear of a banner.
    Button& open = Btn(e, safe, "BookBtn", "", RectLayout::At({1.0f, 0.0f}, {84, 84}, {-224, 20}), ui_colors::kTeal,
                       [&book] { book.Open(); });
    open.cornerRadius = 42;
    open.icon = BookPicture();
}

// --- the bubble ---

void BuildBubble(GameObject& root) {
    Engine& e = root.engine();
    auto& frame = root.AddComponent<Image>();  // the bubble's place on the screen, never drawn
    frame.rect.size = {380, 110};
    // The bottom centre of the frame is its reference point, so the bubble stands above the spot
    // it is placed at.
    frame.rect.pivot = {0.5f, 1.0f};
    frame.color = Color{0, 0, 0, 0};
    frame.interactable = false;
    frame.blocksPointer = false;
    auto& anchor = root.AddComponent<WorldAnchor>();
    auto& holder = root.AddComponent<SerifHolder>();
    holder.anchor = &anchor;
    GameObject& body = Node(e, root, "background");
    auto& card = body.AddComponent<Panel>();
    // The card takes the top 88 of the frame's 110 and leaves 22 below it for the tail.
    card.rect = RectLayout::At({0.5f, 0.0f}, {380, 88});
    card.cornerRadius = 30;
    card.borderColor = ui_colors::kTeal;
    card.blocksPointer = false;
    RectLayout below = RectLayout::At({0.5f, 1.0f}, {40, 30});
    // A quarter of the tail's 30, or 7.5, overlaps the card and the other 22.5 hang below, which
    // brings the tip to about the frame's bottom edge.
    below.pivot = {0.5f, 0.25f};  // hangs under the card, pointing at the pet
    auto& tail = Text(e, body, "tail", "▼", below, 26);
    tail.color = ui_colors::kCream;
    auto& line = Text(e, body, "serif", "", RectLayout::Fill(10), 28);
    line.bold = true;
    line.richText = false;  // the player's own words, shown as typed
    holder.serif = &line;
    holder.background = &body;
}

}  // namespace

// Renders the icons on the first call, which makes that call a slow one, and returns the same list
// afterwards. The index is the trick's id, because the loop goes through the ids from 0 without
// skipping any.
const std::vector<TextureRef>& TrickIcons() {
    static const std::vector<TextureRef> icons = [] {
        std::vector<TextureRef> out;
        for (int id = 0; id < ActionData::ALL_ACTION_COUNT; ++id) {
            auto texture = models::MakeIcon(TrickModel(id), 160, glm::vec3(-0.7f, -0.35f, -1.0f));
            out.push_back(std::move(texture));
        }
        return out;
    }();
    return icons;
}

// One template for the whole run; being static, the reference stays valid for callers that keep
// it.
const Prefab& SerifBubbleTemplate() {
    static const Prefab bubble{"SerifBubble", BuildBubble};
    return bubble;
}

// Adds the holder for speech bubbles under `root` and files it in the assets. It is separate from
// BuildTrickScreens, so the caller has to call it as well.
void BuildSerifContainer(Engine& e, GameObject& root, AssetContainer_Play& assets) {
    assets.serifContainer = &Node(e, root, "serifContainer").AddComponent<SerifContainer>();
}

void BuildTrickScreens(Engine& e, GameObject& root, GameObject& safe, GameObject& layer, UIinPlay& ui,
                       AssetContainer_Play& assets, LockOnManager& lock) {
    (void)root;
    // Icons already present are kept, so a caller can supply its own set. They are filled before
    // the dialogs, which are given `assets` as their container.
    if (assets.actionIcons.empty()) assets.actionIcons = TrickIcons();
    BuildSelectAction(e, layer, ui, assets, lock);
    BuildSerifManage(e, layer, ui, lock);
    BuildBook(e, safe, layer, ui, assets);
}

}  // namespace purr::screens
