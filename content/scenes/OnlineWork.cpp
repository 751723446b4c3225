/*
 * Furnishes the online room for work in two passes. The room pass walks the table of work spots,
 * puts a bed, mat, post, dog or person at each, and sets a work point beside or on it that may
 * hold that object as its target. The screen pass makes the work system, button, bar and coin
 * text, and ties them to the room's container, generator and screen controller. It also hands the
 * generator a callback that adds visitors at the stage's own spots. The screen pass needs a canvas
 * that already holds its sticks, home button and covers, because it looks them up by name and
 * reorders them.
 */
#include "content/scenes/OnlineWork.h"

#include <string>
#include <vector>

#include "content/models/Models.h"
#include "content/pets/PetBodies.h"
#include "content/online/OnlineRoomAnchors.h"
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

// Only the dog builder reads shape and coat; for a person just the scale counts, so {false} gives
// a person at half size.
struct VisitorSpec {
    bool dog;
    int shape = 7;  // a dog's body
    int coat = 0;   // a dog's coat
    float scale = kHumanScale;
};

enum class Prop { None, Bed, Mat, Post };

// What stands at each of the park's work spots, by the spot's kind of work, and where its point
// is: `ahead` towards the plaza and `aside` to the right of what stands there.
struct SpotSetup {
    // When visitor is set, the prop is ignored, since BuildWorkRoom tests for the visitor first.
    Prop prop;
    bool visitor;
    VisitorSpec who;
    // Distances in the spot's own frame, turned by its yaw before use. Both zero puts the point on
    // the spot itself.
    float ahead, aside;
};
// The case numbers are the same ones BuildWorkRoom casts to Work::Type, so the stage's table, this
// switch and that enum have to change together.
SpotSetup SetupFor(const online_stage::WorkSpot& w) {
    switch (w.type) {
        // Mats and beds take the pet on top of them, so the point has no offset.
        case 0: case 2: return {Prop::Mat, false, {}, 0, 0};
        case 1: return {Prop::Bed, false, {}, 0, 0};
        case 3: return {Prop::Post, false, {}, 0.45f, 0};
        // The spot's z picks the dog: at z = 6 it is shape 9 with coat 1, while at z = 5 or less
        // it is shape 7 with coat 0. Both stand at scale 1.3.
        case 4:
            // Two dogs: a classic one and a shiba.
            return {Prop::None, true, {true, w.position.z > 5 ? 9 : 7, w.position.z > 5 ? 1 : 0, 1.3f}, 0.55f, 0.25f};
        case 5: return {Prop::None, true, {false}, 0.5f, 0.35f};
        // Every number without a case of its own also lands here and gets a person with the point
        // straight ahead, so a new kind of work done on a prop needs its own case.
        default: return {Prop::None, true, {false}, 0.55f, 0.0f};
    }
}
constexpr float kPostThickness = 0.11f;

// The emoji bubbles over a visitor, hidden until it answers.
void AddBubbles(Engine& e, GameObject& visitor, UIinWorkChara& ui, float height) {
    auto bubble = [&](const char* name) -> GameObject& {
        GameObject& o = e.CreateGameObject(name, &visitor.transform());
        auto& anchor = o.AddComponent<WorldAnchor>();
        anchor.target = &visitor;
        anchor.worldOffset = {0, height, 0};
        auto& back = o.AddComponent<Panel>();
        // Layout y runs downward, so a pivot of 1 is the bottom edge: the bubble stands on its
        // anchor point and grows upward whatever its size.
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

// The figures, tablet and umbrella all hang under the scaled root, so their local offsets shrink
// with it: at scale 0.5 the tablet's height of 0.27 comes to 0.135 above the ground point.
GameObject& BuildHuman(Engine& e, const std::string& name, const VisitorSpec& v, glm::vec3 at, float yaw) {
    GameObject& root = e.CreateGameObject(name);
    root.transform().SetPosition(at);
    root.transform().SetEulerAngles({0, yaw, 0});
    root.transform().SetLocalScale(glm::vec3(v.scale));
    auto& chara = root.AddComponent<WorkChara>();
    chara.type = WorkChara::Type::Human;
    auto& anim = root.AddComponent<HumanAnim>();
    auto& appear = root.AddComponent<AppearHuman>();
    // All figures are made up front and pushed in order, so an index into appear.figures is also
    // the figure's number. Number 2 alone starts visible.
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

// Same frame as a person, but the body comes from the pets' own templates and the dog also gets a
// voice for its bark.
GameObject& BuildDog(Engine& e, const std::string& name, const VisitorSpec& v, glm::vec3 at, float yaw) {
    GameObject& root = e.CreateGameObject(name);
    root.transform().SetPosition(at);
    root.transform().SetEulerAngles({0, yaw, 0});
    root.transform().SetLocalScale(glm::vec3(v.scale));
    auto& chara = root.AddComponent<WorkChara>();
    chara.type = WorkChara::Type::Dog;
    auto& anim = root.AddComponent<AnimCommon>();
    const auto& bodies = PetBodyTemplates();
    // A shape outside the template list leaves the dog without a body and anim.anim unassigned,
    // while its sound, bubbles and sight are still built.
    if (v.shape >= 0 && v.shape < static_cast<int>(bodies.size())) {
        GameObject& body = e.Instantiate(*bodies[static_cast<size_t>(v.shape)], &root.transform());
        body.transform().SetLocalPosition(glm::vec3(0.0f));
        // glm takes w first, so this is the identity: the body faces exactly as the root does,
        // whatever turn the template carried.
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

// Only the post gets a collider here; beds and mats stay open, as the pet's point lies right on
// them.
GameObject& BuildProp(Engine& e, Prop prop, const glm::vec3& at, float yaw) {
    GameObject& o = e.CreateGameObject(prop == Prop::Post ? "WorkPost" : prop == Prop::Bed ? "WorkBed" : "WorkMat");
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles({0, yaw, 0});
    if (prop == Prop::Post) {
        // The object's scale is the post's thickness; the model is drawn a metre across.
        o.transform().SetLocalScale({kPostThickness, 0.11f, kPostThickness});
        InstantiateModel(e, stage::WorkPost(), &o.transform(), "Model");
        auto& col = o.AddComponent<BoxCollider>();
        // In the object's scaled units: 5.3 x 0.11 makes the post about 0.58 tall, and the centre
        // at half of 5.3 puts the box's bottom on the ground. Changing the height means changing
        // both numbers.
        col.SetSize({1.0f, 5.3f, 1.0f});
        col.SetCenter({0, 2.65f, 0});
    } else {
        InstantiateModel(e, prop == Prop::Bed ? stage::WorkBed() : stage::WorkMat(), &o.transform(), "Model");
    }
    return o;
}

// The one way in for both kinds of visitor, so that each gets the same tagged sight sphere. The
// sphere is a trigger, so it senses without pushing bodies away.
GameObject& BuildVisitor(Engine& e, const std::string& name, const VisitorSpec& v, glm::vec3 at, float yaw) {
    GameObject& visitor = v.dog ? BuildDog(e, name, v, at, yaw) : BuildHuman(e, name, v, at, yaw);
    // What an avatar close by looks for when it shows an emoji or makes a sound.
    GameObject& vision = e.CreateGameObject("CharaVision", &visitor.transform());
    vision.SetTag("CharaVision");
    auto& sight = vision.AddComponent<SphereCollider>();
    sight.SetRadius(v.dog ? 0.3f : 0.45f);
    sight.SetTrigger(true);
    vision.transform().SetLocalPosition({0, 0.15f, 0});
    return visitor;
}

// The caller works out position and yaw. Callers here add 180 to the yaw of what stands at the
// spot, so the point looks back at it. The target may be null.
WorkPoint& AddPoint(Engine& e, const std::string& name, Type type, glm::vec3 at, float yaw, GameObject* target) {
    GameObject& o = e.CreateGameObject(name);
    o.SetTag("WorkPoint");
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles({0, yaw, 0});
    auto& point = o.AddComponent<WorkPoint>();
    point.type = type;
    // The point gets a bare pointer, so the stage's shared template has to stay owned elsewhere
    // for as long as points use it.
    point.workHolderTemplate = stage::WorkHolderTemplate().get();
    point.targetObj = target;
    return point;
}

// Visitors by the stage's own kennel and big toilet, when the master drew them: a dog by the
// kennel, a person by the toilet, each with a job.
void AddStageVisitors(Engine& e) {
    // Counts only the spots that get a visitor, so the names run Slot0, Slot1 and on without gaps.
    // The visitor and its point share the number.
    int n = 0;
    // Found first: putting visitors up makes objects.
    std::vector<GameObject*> spots;
    // Spots that are being destroyed or are switched off, themselves or through a parent, get no
    // visitor.
    for (auto& o : e.Objects())
        if (!o->Destroying() && o->ActiveInHierarchy() && o->Name() == "VisitorSpot") spots.push_back(o.get());
    for (GameObject* o : spots) {
        bool dog = false, human = false;
        // Climbs from the spot's parent and stops at the nearest ancestor whose name starts with
        // Dog or Human; rfind with position 0 is a prefix test. A spot under neither is skipped.
        for (Transform* t = o->transform().Parent(); t && !dog && !human; t = t->Parent()) {
            dog = t->Owner().Name().rfind("Dog", 0) == 0;
            human = t->Owner().Name().rfind("Human", 0) == 0;
        }
        if (!dog && !human) continue;
        const glm::vec3 at = o->transform().Position();
        const float yaw = o->transform().EulerAngles().y;
        const std::string tag = std::to_string(n++);
        // Shape 10 and coat 2 matter for a dog only; a person uses just the scale.
        VisitorSpec who{dog, 10, 2, dog ? 1.3f : kHumanScale};
        GameObject& visitor = BuildVisitor(e, "Visitor_Slot" + tag, who, at, yaw);
        const glm::quat facing = visitor.transform().Rotation();
        // The offset is turned by the visitor's rotation but not scaled, so the point is 0.55
        // ahead of a large dog and of a small person alike. For a dog it also lies 0.25 to the
        // side.
        AddPoint(e, "WorkPoint_Slot" + tag, dog ? Type::Dog : Type::Pound,
                 at + facing * glm::vec3(dog ? 0.25f : 0.0f, 0, 0.55f), yaw + 180, &visitor);
    }
}

}  // namespace

void BuildWorkRoom(Engine& e) {
    for (const online_stage::WorkSpot& w : online_stage::kWorkSpots) {
        const SpotSetup setup = SetupFor(w);
        // Drops the nine characters of the prefix without checking them, so each name in the table
        // must start with it; a name shorter than that would make substr throw.
        const std::string name = std::string(w.name).substr(std::string_view("WorkSpot_").size());
        const glm::quat facing = glm::angleAxis(glm::radians(w.yaw), glm::vec3(0, 1, 0));
        // With aside 0.25, ahead 0.55 and a yaw of 90, the turned offset is (0.55, 0, -0.25):
        // ahead becomes +x and aside becomes -z.
        const glm::vec3 pointAt = w.position + facing * glm::vec3(setup.aside, 0, setup.ahead);
        // Stays null for beds and mats; a visitor or a post is passed on to the point.
        GameObject* target = nullptr;
        if (setup.visitor)
            target = &BuildVisitor(e, "Visitor_" + name, setup.who, w.position, w.yaw);
        else if (setup.prop != Prop::None) {
            GameObject& prop = BuildProp(e, setup.prop, w.position, w.yaw);
            if (setup.prop == Prop::Post) target = &prop;
        }
        AddPoint(e, "WorkPoint_" + name, static_cast<Type>(w.type), pointAt, w.yaw + 180, target);
    }
}

// Pointers are set in both directions, so the container, the generator and the screen controller
// must exist before this runs and live as long as the work system.
void BuildWorkScreen(Engine& e, GameObject& canvas, AssetContainer_Online& container, OnlineGenerator& generator,
                     UIinOnline& ui) {
    GameObject& systems = e.CreateGameObject("WorkSystem");
    auto& manager = systems.AddComponent<WorkManager>();
    auto& workGenerator = systems.AddComponent<WorkGenerator>();
    workGenerator.mainCam = container.mainCam;
    generator.workGenerator = &workGenerator;
    // Run later by callback, not here, because it searches the live objects for spots and would
    // miss those the stage has yet to make. It holds the engine by reference.
    workGenerator.beforeGenerate = [&e] { AddStageVisitors(e); };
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
    // The captured WorkBtn sits on the button's own object, so the reference lasts as long as the
    // click handler.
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
    // The bar only shows progress; the player can't drag it.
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
    // Walks a copy of the child list, since each move reorders the real one. For example A,
    // connectingPanel, HomeBtn, workBtn, workBar becomes A, workBtn, workBar, connectingPanel,
    // HomeBtn. Without a connectingPanel nothing moves.
    bool after = false;
    for (Transform* child : children) {
        // The work button is the first of the new widgets, so the walk ends here. Going on would
        // move them to the end as well and put them back over the covers.
        if (&child->Owner() == &button.gameObject()) break;
        if (child->Owner().Name() == "connectingPanel") after = true;
        if (after) child->SetAsLastSibling();
    }
}

}  // namespace purr::scenes
