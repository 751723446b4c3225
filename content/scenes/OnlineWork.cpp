#include "content/scenes/OnlineWork.h"

#include <string>
#include <vector>

#include "content/models/Models.h"
#include "content/pets/PetBodies.h"
#include "content/scenes/SceneKit.h"
#include "content/sounds/Sounds.h"
#include "content/stage/StageKit.h"
#include "content/stage/WorkVisitors.h"
#include "economy/AppearHuman.h"
#include "economy/UIinWorkChara.h"
#include "economy/WorkBar.h"
#include "economy/WorkBtn.h"
#include "economy/WorkChara.h"
#include "economy/WorkCoinTxt.h"
#include "economy/WorkGenerator.h"
#include "economy/WorkManager.h"
#include "economy/WorkPoint.h"
#include "online/AssetContainer_Online.h"
#include "online/OnlineGenerator.h"
#include "pet/AnimCommon.h"
#include "pet/CatBody.h"
#include "pet/HumanAnim.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/WorldAnchor.h"

namespace purr::scenes {

using namespace platform;
using Type = Work::Type;

namespace {

// People are toy-sized next to the pets, so that a pet reaches their side and back.
constexpr float kHumanScale = 0.5f;

// Who sits where: people on the floor by the west wall and the south wall, dogs by the east wall.
struct VisitorSpec {
    const char* name;
    bool dog;
    glm::vec3 at;
    float yaw;
    int shape = 7;  // a dog's body
    int coat = 0;   // a dog's coat
    float scale = 1.0f;
};
const VisitorSpec kVisitors[] = {
    {"Visitor_Human0", false, {-3.35f, 0, 0.1f}, 90, 7, 0, kHumanScale},
    {"Visitor_Human1", false, {-3.35f, 0, 1.9f}, 90, 7, 0, kHumanScale},
    {"Visitor_Human2", false, {0.9f, 0, 3.4f}, 180, 7, 0, kHumanScale},
    {"Visitor_Dog0", true, {3.3f, 0, 0.5f}, -90, 7, 0, 1.35f},
    {"Visitor_Dog1", true, {3.3f, 0, 2.0f}, -90, 9, 1, 1.3f},
};

enum class Prop { None, Bed, Mat, Post };

// The room's work points, in one table so that the layout can move as a whole. A point's target
// is a visitor of the table above (by name) or the prop made with it.
struct PointSpec {
    Type type;
    glm::vec3 at;
    float yaw;
    Prop prop = Prop::None;
    const char* visitor = nullptr;
};
const PointSpec kPoints[] = {
    {Type::Sleep, {-3.2f, 0, -3.2f}, 45, Prop::Bed},
    {Type::Eat, {-1.9f, 0, -3.4f}, 0, Prop::Mat},
    {Type::NotSpec, {0.5f, 0, -3.4f}, 0, Prop::Mat},
    {Type::Scratch, {3.05f, 0, -3.05f}, -45, Prop::Post},
    {Type::Massage, {-2.9f, 0, -0.2f}, 0, Prop::None, "Visitor_Human0"},
    {Type::Pound, {-2.8f, 0, 1.9f}, 0, Prop::None, "Visitor_Human1"},
    {Type::Massage, {1.35f, 0, 3.0f}, 0, Prop::None, "Visitor_Human2"},
    {Type::Dog, {2.85f, 0, 0.2f}, 0, Prop::None, "Visitor_Dog0"},
    {Type::Pound, {2.8f, 0, 2.0f}, 0, Prop::None, "Visitor_Dog1"},
};
constexpr float kPostThickness = 0.11f;

// The emoji bubbles over a visitor, hidden until it answers.
void AddBubbles(Engine& e, GameObject& visitor, UIinWorkChara& ui, float height) {
    auto bubble = [&](const char* name) -> GameObject& {
        GameObject& o = e.CreateGameObject(name, &visitor.transform());
        auto& anchor = o.AddComponent<WorldAnchor>();
        anchor.target = &visitor;
        anchor.worldOffset = {0, height, 0};
        auto& back = o.AddComponent<Panel>();
        back.rect.pivot = {0.5f, 1.0f};
        back.cornerRadius = 30;
        back.shadow = false;
        back.blocksPointer = false;
        back.color = ui_colors::kWhite;
        o.SetActive(false);
        return o;
    };
    GameObject& word = bubble("emojiWord");
    word.GetComponent<Panel>()->rect.size = {250, 64};
    auto& txt = e.CreateGameObject("wordTxt", &word.transform()).AddComponent<Label>();
    txt.rect = RectLayout::Fill(6);
    txt.fontSize = 24;
    txt.bold = true;
    ui.wordTxt = &txt;
    GameObject& icon = bubble("emojiIcon");
    icon.GetComponent<Panel>()->rect.size = {92, 92};
    auto& img = e.CreateGameObject("iconImg", &icon.transform()).AddComponent<Image>();
    img.rect = RectLayout::Fill(8);
    img.preserveAspect = true;
    img.blocksPointer = false;
    ui.iconImg = &img;
    ui.emojiWord = &word;
    ui.emojiIcon = &icon;
    ui.pictures = stage::VisitorEmojiPictures();
}

GameObject& BuildHuman(Engine& e, const VisitorSpec& v) {
    GameObject& root = e.CreateGameObject(v.name);
    root.transform().SetPosition(v.at);
    root.transform().SetEulerAngles({0, v.yaw, 0});
    root.transform().SetLocalScale(glm::vec3(v.scale));
    auto& chara = root.AddComponent<WorkChara>();
    chara.type = WorkChara::Type::Human;
    auto& anim = root.AddComponent<HumanAnim>();
    auto& appear = root.AddComponent<AppearHuman>();
    for (int i = 0; i < stage::kHumanFigureCount; ++i) {
        GameObject& figure =
            InstantiateModel(e, stage::HumanFigure(i), &root.transform(), "Figure" + std::to_string(i));
        figure.AddComponent<Animator>().SetController(stage::HumanController());
        figure.SetActive(i == 2);
        appear.figures.push_back(&figure);
    }
    chara.appearHuman = &appear;
    chara.animCommon = &anim;
    GameObject& tablet = InstantiateModel(e, stage::Tablet(), &root.transform(), "Tablet");
    tablet.transform().SetLocalPosition({0.0f, 0.27f, 0.24f});
    tablet.transform().SetLocalEulerAngles({-58, 0, 0});
    tablet.SetActive(false);
    chara.tablet = &tablet;
    GameObject& umbrella = InstantiateModel(e, stage::Umbrella(), &root.transform(), "Umbrella");
    umbrella.transform().SetLocalPosition({0.3f, 0.0f, -0.08f});
    umbrella.transform().SetLocalEulerAngles({0, 0, 10});
    umbrella.SetActive(false);
    chara.umbrella = &umbrella;
    chara.heartEffect = stage::WorkHeartTemplate();
    auto& ui = root.AddComponent<UIinWorkChara>();
    AddBubbles(e, root, ui, 0.72f);
    chara.uiInWorkChara = &ui;
    return root;
}

GameObject& BuildDog(Engine& e, const VisitorSpec& v) {
    GameObject& root = e.CreateGameObject(v.name);
    root.transform().SetPosition(v.at);
    root.transform().SetEulerAngles({0, v.yaw, 0});
    root.transform().SetLocalScale(glm::vec3(v.scale));
    auto& chara = root.AddComponent<WorkChara>();
    chara.type = WorkChara::Type::Dog;
    auto& anim = root.AddComponent<AnimCommon>();
    const auto& bodies = PetBodyTemplates();
    if (v.shape >= 0 && v.shape < static_cast<int>(bodies.size())) {
        GameObject& body = e.Instantiate(*bodies[static_cast<size_t>(v.shape)], &root.transform());
        body.transform().SetLocalPosition(glm::vec3(0.0f));
        body.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        if (auto* catBody = body.GetComponentInChildren<CatBody>(true)) catBody->SetHair(v.coat);
        anim.anim = body.GetComponentInChildren<Animator>(true);
    }
    chara.animCommon = &anim;
    auto& aud = root.AddComponent<AudioSource>();
    aud.spatialBlend = 1.0f;
    aud.logKind = "voice";
    chara.aud = &aud;
    chara.barkClip = sounds::Clip("Voices/Dog1");
    chara.heartEffect = stage::WorkHeartTemplate();
    auto& ui = root.AddComponent<UIinWorkChara>();
    AddBubbles(e, root, ui, 0.42f);
    chara.uiInWorkChara = &ui;
    return root;
}

GameObject& BuildProp(Engine& e, Prop prop, const glm::vec3& at, float yaw) {
    GameObject& o = e.CreateGameObject(prop == Prop::Post ? "WorkPost" : prop == Prop::Bed ? "WorkBed" : "WorkMat");
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles({0, yaw, 0});
    if (prop == Prop::Post) {
        // The object's scale is the post's thickness; the model is drawn a metre across.
        o.transform().SetLocalScale({kPostThickness, 0.11f, kPostThickness});
        InstantiateModel(e, stage::WorkPost(), &o.transform(), "Model");
        auto& col = o.AddComponent<BoxCollider>();
        col.SetSize({1.0f, 5.3f, 1.0f});
        col.SetCenter({0, 2.65f, 0});
    } else {
        InstantiateModel(e, prop == Prop::Bed ? stage::WorkBed() : stage::WorkMat(), &o.transform(), "Model");
    }
    return o;
}

}  // namespace

void BuildWorkRoom(Engine& e) {
    std::vector<std::pair<std::string, GameObject*>> visitors;
    for (const VisitorSpec& v : kVisitors) {
        GameObject& visitor = v.dog ? BuildDog(e, v) : BuildHuman(e, v);
        // What an avatar close by looks for when it shows an emoji or makes a sound.
        GameObject& vision = e.CreateGameObject("CharaVision", &visitor.transform());
        vision.SetTag("CharaVision");
        auto& sight = vision.AddComponent<SphereCollider>();
        sight.SetRadius(v.dog ? 0.3f : 0.4f);
        sight.SetTrigger(true);
        vision.transform().SetLocalPosition({0, 0.15f, 0});
        visitors.emplace_back(v.name, &visitor);
    }
    int index = 0;
    for (const PointSpec& p : kPoints) {
        GameObject& o = e.CreateGameObject("WorkPoint" + std::to_string(index++));
        o.SetTag("WorkPoint");
        o.transform().SetPosition(p.at);
        o.transform().SetEulerAngles({0, p.yaw, 0});
        auto& point = o.AddComponent<WorkPoint>();
        point.type = p.type;
        point.workHolderTemplate = stage::WorkHolderTemplate().get();
        if (p.prop == Prop::Post) {
            // The post stands in the corner behind its point.
            const glm::vec3 back = o.transform().Rotation() * glm::vec3(0, 0, -0.45f);
            point.targetObj = &BuildProp(e, p.prop, p.at + back, p.yaw);
        } else if (p.prop != Prop::None) {
            BuildProp(e, p.prop, p.at, p.yaw);
        }
        if (p.visitor)
            for (auto& [name, visitor] : visitors)
                if (name == p.visitor) point.targetObj = visitor;
    }
}

void BuildWorkScreen(Engine& e, GameObject& canvas, AssetContainer_Online& container, OnlineGenerator& generator,
                     UIinOnline& ui) {
    GameObject& systems = e.CreateGameObject("WorkSystem");
    auto& manager = systems.AddComponent<WorkManager>();
    auto& workGenerator = systems.AddComponent<WorkGenerator>();
    workGenerator.mainCam = container.mainCam;
    generator.workGenerator = &workGenerator;
    manager.container = &container;
    manager.se_Online = container.se_Online;
    manager.uiInOnline = &ui;
    container.workManager = &manager;

    // Between the two sticks at the bottom: the job's picture and its pay.
    auto& button = AddButton(e, canvas, "workBtn", "", RectLayout::At({0.5f, 1.0f}, {200, 200}, {0, -40}), {});
    button.color = ui_colors::kCream;
    button.cornerRadius = 100;
    auto& btn = button.gameObject().AddComponent<WorkBtn>();
    btn.icon = &button;
    const stage::WorkIcons& icons = stage::WorkBtnIcons();
    btn.sp_sleep = icons.sleep;
    btn.sp_eat = icons.eat;
    btn.sp_scratch = icons.scratch;
    btn.sp_massage = icons.massage;
    btn.sp_pound = icons.pound;
    btn.workManager = &manager;
    button.onClick = [&btn] { btn.OnClick(); };
    btn.rewardTxt = &AddLabel(e, button.gameObject(), "rewardTxt", "", RectLayout::At({0.5f, 1.0f}, {180, 44}, {0, -12}), 30);
    btn.rewardTxt->bold = true;
    btn.rewardTxt->color = Color{0.9f, 0.55f, 0.0f, 1.0f};
    button.gameObject().SetActive(false);
    manager.workBtn = &btn;
    container.workBtn = &btn;

    GameObject& barObj = e.CreateGameObject("workBar", &canvas.transform());
    auto& slider = barObj.AddComponent<Slider>();
    slider.rect = RectLayout::At({0.5f, 1.0f}, {420, 30}, {0, -150});
    slider.interactable = false;
    slider.fillColor = ui_colors::kSelected;
    auto& bar = barObj.AddComponent<WorkBar>();
    bar.slider = &slider;
    barObj.SetActive(false);
    manager.workBar = &bar;

    auto& coin = AddLabel(e, canvas, "workCoinTxt", "", RectLayout::At({0.5f, 0.5f}, {400, 90}, {0, -40}), 64);
    coin.bold = true;
    coin.color = Color{1.0f, 0.8f, 0.16f, 1.0f};
    coin.outlineColor = Color{0.4f, 0.2f, 0.05f, 1.0f};
    coin.outlineOffset = {2.0f, -2.0f};
    auto& coinTxt = coin.gameObject().AddComponent<WorkCoinTxt>();
    coinTxt.text = &coin;
    coinTxt.rt = &coin;
    coin.gameObject().SetActive(false);
    manager.workCoinTxt = &coinTxt;

    // While the pet works the stick stays but takes no touch, and the way home waits.
    if (ui.operateObjs.empty())
        for (const char* name : {"moveStick", "HomeBtn"})
            for (Transform* child : canvas.transform().Children())
                if (child->Owner().Name() == name) ui.operateObjs.push_back(&child->Owner());
    // The work widgets go in under the connecting cover: it and all made after it (the way home,
    // the first visit's note, the loading cover) move up past them, in their own order.
    const std::vector<Transform*> children = canvas.transform().Children();
    bool after = false;
    for (Transform* child : children) {
        if (&child->Owner() == &button.gameObject()) break;
        if (child->Owner().Name() == "connectingPanel") after = true;
        if (after) child->SetAsLastSibling();
    }
}

}  // namespace purr::scenes
