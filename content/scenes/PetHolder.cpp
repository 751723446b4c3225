#include "content/scenes/PetHolder.h"

#include "pet/CatAnim.h"
#include "pet/CatParameter.h"
#include "pet/CatSetter_Play.h"
#include "pet/UIinCat.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WorldAnchor.h"

namespace purr::scenes {

using namespace platform;

namespace {

void BuildHolder(GameObject& h) {
    Engine& e = h.engine();
    h.SetTag("Cat");
    auto& box = h.AddComponent<BoxCollider>();  // the body the player's touches and rays meet
    box.SetSize({0.18f, 0.2f, 0.34f});
    box.SetCenter({0, 0.1f, 0});
    auto& agent = h.AddComponent<NavAgent>();
    agent.SetSpeed(0.5f);
    agent.SetAngularSpeed(240.0f);
    agent.SetStoppingDistance(0.05f);
    h.AddComponent<CatSetter_Play>();
    h.AddComponent<CatParameter>();
    h.AddComponent<CatAnim>();

    GameObject& vision = e.CreateGameObject("CatVision", &h.transform());
    vision.SetTag("CatVision");
    auto& sight = vision.AddComponent<SphereCollider>();
    sight.SetRadius(0.6f);
    sight.SetTrigger(true);
    vision.transform().SetLocalPosition({0, 0.12f, 0.25f});

    // The plates hang under one root made before the play screen, so open dialogs cover them.
    GameObject* plates = e.Find("PetPlates");
    GameObject& plate = e.CreateGameObject("UIinCat", plates ? &plates->transform() : &h.transform());
    auto& anchor = plate.AddComponent<WorldAnchor>();
    anchor.target = &h;
    anchor.worldOffset = {0, 0.34f, 0};
    auto& back = plate.AddComponent<Panel>();
    back.rect.size = {230, 84};
    back.rect.pivot = {0.5f, 1.0f};
    back.cornerRadius = 22;
    back.shadow = false;
    back.color = Color{0.18f, 0.14f, 0.13f, 0.55f};
    back.blocksPointer = false;
    auto& ui = plate.AddComponent<UIinCat>();
    auto label = [&](const char* name, RectLayout rect, int size) -> Label& {
        auto& l = e.CreateGameObject(name, &plate.transform()).AddComponent<Label>();
        l.rect = rect;
        l.fontSize = size;
        l.bold = true;
        l.color = ui_colors::kWhite;
        return l;
    };
    ui.levelTxt = &label("levelTxt", RectLayout::At({0.0f, 0.0f}, {64, 32}, {8, 6}), 20);
    ui.nameTxt = &label("nameTxt", RectLayout::At({0.5f, 0.0f}, {120, 34}, {6, 4}), 24);
    ui.sexTxt = &label("sexTxt", RectLayout::At({1.0f, 0.0f}, {30, 34}, {-8, 4}), 24);
    auto bar = [&](const char* name, float y, float max, Color fill) -> Slider& {
        auto& s = e.CreateGameObject(name, &plate.transform()).AddComponent<Slider>();
        s.rect = RectLayout::At({0.5f, 0.0f}, {206, 10}, {0, y});
        s.maxValue = max;
        s.fillColor = fill;
        s.interactable = false;
        s.blocksPointer = false;
        return s;
    };
    ui.stomachSlider = &bar("stomachSlider", 42, 100, Color{1.0f, 0.66f, 0.25f, 1.0f});
    ui.emotionSlider = &bar("emotionSlider", 56, 100, Color{0.93f, 0.35f, 0.55f, 1.0f});
    ui.expSlider = &bar("expSlider", 70, 1, ui_colors::kTeal);
    h.GetComponent<CatSetter_Play>()->uiInCat = &ui;
}

}  // namespace

std::shared_ptr<const Prefab> PetHolderTemplate() {
    static const auto holder = std::make_shared<const Prefab>(Prefab{"CatHolder", BuildHolder});
    return holder;
}

}  // namespace purr::scenes
