#include "content/scenes/MakingScene.h"

#include <algorithm>
#include <cmath>


#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "content/pets/PetBodies.h"
#include "content/scenes/SceneKit.h"
#include "core/LoadingPanel.h"
#include "core/LocalizeGeneral.h"
#include "core/StaticLocalizer.h"
#include "core/SystemManager.h"
#include "core/TransitToPlay.h"
#include "creation/FinishMaking.h"
#include "creation/MakingCatAnim.h"
#include "creation/MakingCatBody.h"
#include "creation/MakingManager.h"
#include "creation/UIinMaking.h"
#include "pet/AssetContainer.h"
#include "pet/CatAnim.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "play/SaveNotice.h"

namespace purr::scenes {

using namespace platform;
using L = LocalizeGeneral;

namespace {

// Turns the stand slowly so the player sees the pet from every side. While the name and confirm
// cards show at the right, the stand moves aside to the left of them and the pet turns to face the
// player, so the cards never cover it and it is never seen from behind.
class StandTurner : public Component {
public:
    float degreesPerSecond = 18.0f;
    MakingManager* manager = nullptr;
    Transform* base = nullptr;                // the plate under the stand, moved along with it
    static constexpr float kAsideX = -0.2f;  // world -x is the screen's left from the set camera
    static constexpr float kFacingYaw = 180.0f;

protected:
    void Update() override {
        const float dt = engine().Time().deltaTime;
        const bool cards = manager && manager->screenNumber >= 3;
        glm::vec3 at = transform().Position();
        const float goalX = cards ? kAsideX : 0.0f;
        at.x += (goalX - at.x) * std::min(1.0f, dt * 6.0f);
        transform().SetPosition(at);
        if (base) base->SetPosition({at.x, base->Position().y, at.z});
        if (!cards) {
            yaw += degreesPerSecond * dt;
        } else {
            // The shortest way round to the facing yaw, quick enough to be there as the card pops in.
            yaw += std::remainder(kFacingYaw - yaw, 360.0f) * std::min(1.0f, dt * 8.0f);
        }
        yaw = std::fmod(yaw, 360.0f);
        transform().SetEulerAngles({0, yaw, 0});
    }

public:
    float yaw = 200.0f;  // three-quarter view to start
};

GameObject& Group(Engine& e, GameObject& parent, const std::string& name) {
    return e.CreateGameObject(name, &parent.transform());
}

}  // namespace

void BuildMaking(Engine& e) {
    using models::Hex;
    e.CreateGameObject("SystemManager").AddComponent<SystemManager>();
    RenderSettings::Of(e).sky = SkyMaterial::Day();

    // --- the set: a warm room and a round stand in the middle ---
    AddCameraAndSun(e, {0.0f, 0.46f, -1.05f}, {0.0f, 0.12f, 0.0f}, 34.0f);
    AddRoomFloor(e, 6.0f);
    GameObject& standBase = e.CreateGameObject("StandBase");
    standBase.AddComponent<MeshRenderer>(models::Share(models::Cylinder(0.2f, 0.03f, 40, Hex("#FFF8EC"))),
                                         models::PaintedMaterial());
    standBase.transform().SetPosition({0, 0.015f, 0});
    GameObject& stand = e.CreateGameObject("Stand");
    stand.transform().SetPosition({0, 0.03f, 0});
    auto& turner = stand.AddComponent<StandTurner>();
    stand.transform().SetEulerAngles({0, turner.yaw, 0});
    turner.base = &standBase.transform();

    // --- the logic ---
    GameObject& logic = e.CreateGameObject("MakingManager");
    auto& manager = logic.AddComponent<MakingManager>();
    auto& assets = logic.AddComponent<AssetContainer>();
    assets.catBodies = PetBodyTemplates();
    auto& preview = logic.AddComponent<MakingCatBody>();
    preview.assetContainer = &assets;
    preview.makingManager = &manager;
    preview.stand = &stand.transform();
    turner.manager = &manager;
    logic.AddComponent<CatAnim>();
    logic.AddComponent<MakingCatAnim>();
    auto& finish = logic.AddComponent<FinishMaking>();
    auto& transit = e.CreateGameObject("TransitToPlay").AddComponent<TransitToPlay>();
    manager.makingCatBody = &preview;
    manager.finishMaking = &finish;
    finish.makingManager = &manager;
    finish.transitToPlay = &transit;

    // --- the screens ---
    GameObject& canvas = e.CreateGameObject("Canvas");
    auto& ui = canvas.AddComponent<UIinMaking>();
    ui.makingManager = &manager;
    manager.uiInMaking = &ui;
    finish.uiInMaking = &ui;

    GameObject& navBar = Group(e, canvas, "navBar");
    auto& navBack = navBar.AddComponent<Panel>();
    // Left of the advert banner's corner at the top right.
    navBack.rect = RectLayout::At({0.0f, 0.0f}, {800, 96}, {40, 24});
    navBack.cornerRadius = 48;
    ui.navTxt = &AddLabel(e, navBar, "navTxt", "", RectLayout::Fill(), 40);
    ui.navTxt->bold = true;

    // Species: two big cards either side of the stand, where the shape arrows are later, so the
    // pet and its stand stay clear between them.
    ui.screen_species = &Group(e, canvas, "screen_species");
    ui.speciesBtnImg_cat =
        &AddButton(e, *ui.screen_species, "SpeciesBtn_Cat", L::DynamicLocalize("Cat", "ねこ", "Gato", "Кошка"),
                   RectLayout::At({0.0f, 0.5f}, {300, 150}, {60, 0}), [&ui] { ui.SpeciesBtn_Cat(); });
    ui.speciesBtnImg_cat->color = ui_colors::kSelected;
    ui.speciesBtnImg_cat->textColor = ui_colors::kBrown;
    ui.speciesBtnImg_dog =
        &AddButton(e, *ui.screen_species, "SpeciesBtn_Dog", L::DynamicLocalize("Dog", "いぬ", "Perro", "Собака"),
                   RectLayout::At({1.0f, 0.5f}, {300, 150}, {-60, 0}), [&ui] { ui.SpeciesBtn_Dog(); });
    ui.speciesBtnImg_dog->textColor = ui_colors::kBrown;

    // Shape and coat: arrows either side of the pet and the counter under it.
    ui.screen_appearance = &Group(e, canvas, "screen_appearance");
    AddButton(e, *ui.screen_appearance, "LeftBtn", "◀", RectLayout::At({0.0f, 0.5f}, {130, 130}, {150, 0}),
              [&manager] { manager.LeftBtn(); });
    AddButton(e, *ui.screen_appearance, "RightBtn", "▶", RectLayout::At({1.0f, 0.5f}, {130, 130}, {-150, 0}),
              [&manager] { manager.RightBtn(); });
    GameObject& counter = Group(e, canvas, "numTxtPill");
    ui.numTxt = &AddLabel(e, counter, "numTxt", "", RectLayout::At({0.5f, 1.0f}, {240, 70}, {0, -150}), 40);
    ui.numTxt->bold = true;

    // Name and sex: a card at the right.
    ui.screen_nameSex = &Group(e, canvas, "screen_nameSex");
    GameObject& nameCard = Group(e, *ui.screen_nameSex, "nameCard");
    nameCard.AddComponent<Panel>().rect = RectLayout::At({1.0f, 0.5f}, {460, 400}, {-40, 0});
    AddLabel(e, nameCard, "nameTitleTxt", L::DynamicLocalize("Name", "名前", "Nombre", "Имя"),
             RectLayout::At({0.5f, 0.0f}, {400, 56}, {0, 24}), 32);
    GameObject& fieldObject = Group(e, nameCard, "nameField");
    auto& field = fieldObject.AddComponent<InputField>();
    field.rect = RectLayout::At({0.5f, 0.0f}, {260, 80}, {-75, 92});
    field.characterLimit = 10;
    field.placeholder = L::DynamicLocalize("Type a name", "名前を入力", "Escriba un nombre", "Введите имя");
    ui.nameField = &field;
    ui.inputFieldBackground = &field;
    Button& random = AddButton(e, nameCard, "RandomBtn", "Random", RectLayout::At({0.5f, 0.0f}, {140, 80}, {140, 92}),
                               [&ui] { ui.RandomBtn(); });
    random.color = ui_colors::kTeal;
    random.fontSize = 28;
    StaticLocalizer::AddTo(random, {"おまかせ", 26}, {"Al azar", 0}, {"Случайно", 22});
    auto& sexes = nameCard.AddComponent<ToggleGroup>();
    const struct {
        const char* name;
        const char* sign;
        float x;
        Color color;
    } sexButtons[] = {{"maleToggle", "♂", -95, ui.sexColor_male}, {"femaleToggle", "♀", 95, ui.sexColor_female}};
    for (const auto& s : sexButtons) {
        GameObject& o = Group(e, nameCard, s.name);
        auto& t = o.AddComponent<Toggle>();
        t.rect = RectLayout::At({0.5f, 0.0f}, {180, 120}, {s.x, 220});  // the box, and its sign beside it
        t.label = s.sign;
        t.color = s.color;
        t.textColor = s.color;  // the sign beside the box, in its own colour
        t.fontSize = 56;
        sexes.Add(t);
        if (std::string(s.name) == "maleToggle") ui.maleToggle = &t;
    }
    ui.maleToggle->SetIsOn(true, false);

    // Confirmation: the name and the sign.
    ui.screen_confirm = &Group(e, canvas, "screen_confirm");
    GameObject& confirmCard = Group(e, *ui.screen_confirm, "confirmCard");
    confirmCard.AddComponent<Panel>().rect = RectLayout::At({1.0f, 0.5f}, {420, 260}, {-40, 0});
    ui.confirmNameTxt = &AddLabel(e, confirmCard, "confirmNameTxt", "", RectLayout::At({0.5f, 0.0f}, {380, 90}, {0, 40}), 52);
    ui.confirmNameTxt->bold = true;
    ui.confirmNameTxt->wrap = TextWrap::Overflow;  // a name reads on one line, smaller if it must
    ui.confirmSexTxt = &AddLabel(e, confirmCard, "confirmSexTxt", "", RectLayout::At({0.5f, 0.0f}, {380, 90}, {0, 140}), 60);

    // Along the bottom: back, next / OK; at the top left the way out when this is a further pet.
    ui.backBtn = &AddButton(e, canvas, "backBtn", L::DynamicLocalize("Back", "もどる", "Atrás", "Назад"),
                            RectLayout::At({0.0f, 1.0f}, {220, 96}, {40, -36}), [&manager] { manager.BackBtn(); });
    ui.backBtn->color = ui_colors::kTeal;
    ui.okBtn_arrow = &AddButton(e, canvas, "okBtn_arrow", "▶", RectLayout::At({1.0f, 1.0f}, {220, 96}, {-40, -36}),
                                [&manager] { manager.OKBtn(); });
    ui.okBtn_txt = &AddButton(e, canvas, "okBtn_txt", "OK", RectLayout::At({1.0f, 1.0f}, {220, 96}, {-40, -36}),
                              [&manager] { manager.OKBtn(); });
    ui.cancelBuyBtn = &AddButton(e, canvas, "cancelBuyBtn", L::DynamicLocalize("Cancel", "やめる", "Cancelar", "Отмена"),
                                 RectLayout::At({0.0f, 0.0f}, {200, 80}, {32, 32}), [&transit] { transit.Transit(); });
    ui.cancelBuyBtn->color = Color{0.62f, 0.62f, 0.62f, 1.0f};

    // The empty-name alert, over the name card.
    GameObject& toast = Group(e, canvas, "toast");
    auto& toastBack = toast.AddComponent<Panel>();
    toastBack.rect = RectLayout::At({0.5f, 0.0f}, {620, 84}, {0, 140});
    toastBack.color = ui.toastColor;
    toastBack.cornerRadius = 42;
    AddLabel(e, toast, "toastTxt",
             L::DynamicLocalize("Please give your pet a name.", "名前を入力してください", "Escriba un nombre.",
                                "Введите имя питомца."),
             RectLayout::Fill(), 30)
        .color = ui_colors::kWhite;
    ui.toast = &toast;

    Group(e, canvas, "saveNoticeLayer").AddComponent<SaveNotice>();

    // The cover shown while the play scene loads.
    GameObject& cover = Group(e, canvas, "loadingPanel");
    cover.AddComponent<Image>().rect = RectLayout::Fill();
    cover.GetComponent<Image>()->color = ui_colors::kCream;
    auto& panel = cover.AddComponent<LoadingPanel>();
    panel.message = &AddLabel(e, cover, "message",
                              L::DynamicLocalize("Now loading...", "読み込み中...", "Cargando...", "Загрузка..."),
                              RectLayout::Fill(), 40);
    cover.SetActive(false);
    transit.loadingPanel = &cover;
    transit.message = panel.message;
}

}  // namespace purr::scenes
