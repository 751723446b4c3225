#include "content/scenes/PetHolder.h"

#include "content/screens/TrickScreens.h"
#include "content/stage/Bowls.h"

#include "pet/ActionController.h"
#include "pet/CatAI_Stroll.h"
#include "pet/CatAnim.h"
#include "pet/CatCtrl_AI.h"
#include "pet/CatParameter.h"
#include "pet/CatSetter_Play.h"
#include "pet/Detector.h"
#include "pet/LookAt.h"
#include "pet/PunchNearObj.h"
#include "pet/SerifGenerator.h"
#include "pet/UIinCat.h"
#include "pet/VoiceManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Widget.h"
#include "platform/resources/Resources.h"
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
    agent.SetRadius(0.08f);  // small bodies: pets may come nose to nose
    // Close enough to stand over a small pet's bowl or on a furnishing's stroll spot.
    agent.SetStoppingDistance(0.01f);
    h.AddComponent<CatSetter_Play>();
    h.AddComponent<CatParameter>();
    h.AddComponent<CatAnim>();
    auto& voiceSource = h.AddComponent<AudioSource>();
    voiceSource.spatialBlend = 0.7f;  // heard from where the pet is, but never lost across the yard
    voiceSource.minDistance = 1.5f;
    auto& voice = h.AddComponent<VoiceManager>();
    voice.aud = &voiceSource;
    voice.purr = Resources::Load<AudioClip>("Voices/Purr");
    voice.vol_purr = 0.9f;
    voice.drink = Resources::Load<AudioClip>("Sounds/Drink");
    voice.vol_drink = 0.7f;
    auto& ctrl = h.AddComponent<CatCtrl_AI>();
    auto& stroll = h.AddComponent<CatAI_Stroll>();
    stroll.catCtrl = &ctrl;
    ctrl.catAI_Stroll = &stroll;
    auto& actions = h.AddComponent<ActionController>();
    actions.catCtrl_AI = &ctrl;
    actions.foodTemplate = stage::MilkBowlTemplate();  // the decoy of the food trick
    h.AddComponent<PunchNearObj>();
    h.AddComponent<SerifGenerator>().serifTemplate = screens::SerifBubbleTemplate();

    GameObject& vision = e.CreateGameObject("CatVision", &h.transform());
    vision.SetTag("CatVision");
    vision.SetLayer(kIgnoreRaycastLayer);  // the wide sight must not swallow taps meant for pets behind it
    auto& sight = vision.AddComponent<SphereCollider>();
    // Wide enough to catch a ball thrown over the pet's head or landing a pace or two ahead.
    sight.SetRadius(1.0f);
    sight.SetTrigger(true);
    // It looks for a few kinds of thing only; the ground, fences and bodies it sweeps over make no pairs.
    sight.SetContactTags(Detector::WatchedTags());
    vision.transform().SetLocalPosition({0, 0.3f, 0.7f});
    auto& detector = vision.AddComponent<Detector>();
    detector.catCtrl_AI = &ctrl;
    auto& look = vision.AddComponent<LookAt>();
    look.detector = &detector;
    look.catCtrl_AI = &ctrl;
    look.catAI_Stroll = &stroll;
    look.lookTarget = &e.CreateGameObject("LookTarget", &vision.transform());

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
    // Between the level and the sign, clear of both.
    ui.nameTxt = &label("nameTxt", RectLayout::At({0.5f, 0.0f}, {112, 34}, {14, 4}), 24);
    ui.nameTxt->wrap = TextWrap::Overflow;  // a long name stays on one line, smaller or cut short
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
