/*
 * Binds scene names to the functions that fill them, and builds the loading screen itself.
 * RegisterScenes hands the scene manager builder functions, partly through the helpers of other
 * modules and partly by direct calls. BuildLoad puts the SystemManager and the ad services in
 * place first, then lays out a canvas with labels and a slider. The Loading component gets plain
 * pointers to those widgets, so they must stay alive as long as it uses them.
 */
#include "content/Scenes.h"

#include <string>

#include "content/RenderTestScene.h"
#include "content/Services.h"
#include "content/pets/PetScenes.h"
#include "content/scenes/MakingScene.h"
#include "content/scenes/OnlineScene.h"
#include "content/scenes/MissionScene.h"
#include "content/scenes/PlayScene.h"
#include "content/scenes/ShopScenes.h"
#include "content/scenes/WearGallery.h"
#include "core/Loading.h"
#include "core/LocalizeGeneral.h"
#include "core/SystemManager.h"
#include "core/TransData.h"
#include "core/TransMethod.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"

namespace purr {

using namespace platform;

namespace {

constexpr Color kCream{1.0f, 0.973f, 0.925f, 1.0f};
constexpr Color kTeal{0.149f, 0.651f, 0.604f, 1.0f};

// The returned object is the parent for the scene's other widgets. Its image is a mere backdrop,
// so it is made not interactable.
GameObject& MakeCanvas(Engine& e, const std::string& name) {
    GameObject& canvas = e.CreateGameObject(name);
    auto& bg = canvas.AddComponent<Image>();
    bg.rect = RectLayout::Fill();  // the whole window, whatever its shape
    bg.color = kCream;
    bg.interactable = false;
    return canvas;
}

// The label's box is 900 wide and 1.6 times the font size high: size 30 gives 48, size 72 gives
// 115.2. The reference returned lets the caller set a colour or take the owning object.
Label& MakeLabel(Engine& e, GameObject& parent, const std::string& name, const std::string& text, glm::vec2 offset,
                 int fontSize) {
    GameObject& o = e.CreateGameObject(name, &parent.transform());
    auto& label = o.AddComponent<Label>();
    label.text = text;
    label.fontSize = fontSize;
    label.rect.offset = offset;
    label.rect.size = {900, static_cast<float>(fontSize) * 1.6f};
    label.interactable = false;
    return label;
}

void BuildLoad(Engine& e) {
    e.CreateGameObject("SystemManager").AddComponent<SystemManager>();
    // Coming back to this scene makes no second set of ad objects, since the call returns early
    // when they exist.
    AddAdServices(e);
    GameObject& canvas = MakeCanvas(e, "Canvas");
    MakeLabel(e, canvas, "titleTxt", "Purrloft", {0, -120}, 72).color = Color{1.0f, 0.541f, 0.396f, 1.0f};

    auto& loading = e.CreateGameObject("Loading").AddComponent<Loading>();
    // Both messages sit at the same offset, 0 and 40, so they can be read only one at a time.
    loading.nowLoadingTxt =
        &MakeLabel(e, canvas, "nowLoadingTxt",
                   LocalizeGeneral::DynamicLocalize("Now loading...", "読み込み中...", "Cargando...", "Загрузка..."),
                   {0, 40}, 36)
             .gameObject();
    loading.migratingMes =
        &MakeLabel(e, canvas, "migratingMes",
                   LocalizeGeneral::DynamicLocalize("Bringing over your pets from the previous version...",
                                                    "前のバージョンからデータを引き継いでいます...",
                                                    "Trayendo tus mascotas de la versión anterior...",
                                                    "Переносим ваших питомцев из прошлой версии..."),
                   {0, 40}, 30)
             .gameObject();
    // This slider is a progress bar: it takes no input, and its value is left to Loading, which
    // gets the pointer below.
    GameObject& sliderObject = e.CreateGameObject("loadingSlider", &canvas.transform());
    auto& slider = sliderObject.AddComponent<Slider>();
    slider.rect.offset = {0, 120};
    slider.rect.size = {640, 24};
    slider.interactable = false;
    slider.fillColor = kTeal;
    loading.loadingSlider = &slider;
}

}  // namespace

void RegisterScenes(SceneManager& scenes) {
    RegisterRenderTestScene(scenes);
    RegisterPetScenes(scenes);
    // Unlike its neighbours this adds no builder. It adds a listener that runs after a scene has
    // loaded.
    RegisterInterstitialScenes(scenes);
    scenes::RegisterWearGalleries(scenes);
    // The names come from TransData, the same constants the interstitial listener compares with,
    // so the two stay in step when a name changes.
    scenes.Register(TransData::loadScene, BuildLoad);
    scenes.Register(TransData::makingScene, scenes::BuildMaking);
    scenes.Register(TransData::playScene, scenes::BuildPlayScene);
    scenes.Register(TransData::buyScene, scenes::BuildBuy);
    scenes.Register(TransData::editScene, scenes::BuildEdit);
    scenes.Register(TransData::locationEditScene, scenes::BuildLocationEdit);
    scenes.Register(TransData::missionScene, scenes::BuildMissionScene);
    scenes.Register(TransData::onlineScene, scenes::BuildOnline);
}

}  // namespace purr
