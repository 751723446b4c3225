/*
 * Builds a fixed scene that puts many kinds of drawing into one picture: lit models, fog, shadows,
 * particles, text in several scripts and the UI widgets. Registration only stores a builder, which
 * makes the 3D part first and the canvas after it. Every position, colour and text is written out
 * in the code, so the layout is the same on each load. Small helpers create an object, set its
 * component and return it for further changes. Many places are tuned to each other by number, so
 * moving one thing often means moving its neighbours.
 */
#include "content/RenderTestScene.h"

#include <memory>
#include <string>

#include "content/models/Icons.h"
#include "content/models/Models.h"
#include "content/models/Primitives.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WorldAnchor.h"

namespace purr {

using namespace platform;
using models::Hex;

namespace {

// Sets position and yaw in world terms and one scale for all three axes. The object comes back so
// that the caller can tag it or hang a shadow on it.
GameObject& Place(Engine& e, const Model& model, const std::string& name, glm::vec3 at, float yaw, float scale) {
    GameObject& o = InstantiateModel(e, model, nullptr, name);
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles({0, yaw, 0});
    o.transform().SetLocalScale(glm::vec3(scale));
    return o;
}

void AddBlob(GameObject& o, float radius) {
    auto& blob = o.AddComponent<BlobShadow>();
    blob.radius = radius;
}

// The effect becomes an object of its own at a fixed place, not a child of the model it belongs
// to. The callers all loop it, so that there are particles to see whenever the picture is taken.
ParticleEffect& AddEffect(Engine& e, const std::string& name, const ParticleSettings& settings, glm::vec3 at,
                          float duration, bool loop) {
    GameObject& o = e.CreateGameObject(name);
    o.transform().SetPosition(at);
    auto& fx = o.AddComponent<ParticleEffect>();
    fx.settings = settings;
    fx.duration = duration;
    fx.loop = loop;
    return fx;
}

Label& AddLabel(Engine& e, GameObject& parent, const std::string& name, const std::string& text, float y, int size,
                bool bold = false) {
    GameObject& o = e.CreateGameObject(name, &parent.transform());
    auto& l = o.AddComponent<Label>();
    l.text = text;
    l.fontSize = size;
    l.bold = bold;
    // The box is one and a half times the font size high and hangs from its top edge, y below the
    // parent's top. Size 44 at y 26 gives 66 and ends at 92, just above the next line at 100. A
    // larger font therefore needs the labels below it moved.
    l.rect = RectLayout::At({0.5f, 0.0f}, {460, static_cast<float>(size) * 1.5f}, {0, y});
    l.rect.pivot = {0.5f, 0.0f};
    return l;
}

void BuildWorld(Engine& e) {
    // A reference to the engine's own settings, so these lines change the look of the whole
    // picture.
    RenderSettings& look = RenderSettings::Of(e);
    look.sky = SkyMaterial::Day();
    look.fog = true;
    // The lawn's farthest corner is about 7.6 from the camera, so the lawn stays in front of the
    // fog and within the shadow distance of 8. Moving the camera back would bring fog onto it.
    look.fogStart = 8.0f;
    look.fogEnd = 40.0f;
    look.shadowDistance = 8.0f;

    GameObject& cam = e.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 45.0f;
    // The card covers the right of the screen, so the camera looks past the middle of the lawn.
    cam.transform().SetPosition({0.75f, 1.75f, -3.7f});
    cam.transform().LookAt({0.85f, 0.3f, 0.7f});

    GameObject& sun = e.CreateGameObject("Sun");
    sun.AddComponent<Light>();
    sun.transform().SetEulerAngles({52.0f, 28.0f, 0.0f});

    // A lawn on a low plinth with a path of stepping stones.
    auto lawn = models::Share(models::RoundedBox({5.6f, 0.24f, 5.6f}, 0.08f, 2, Hex("#7BC86C")));
    GameObject& floor = e.CreateGameObject("Floor");
    floor.AddComponent<MeshRenderer>(lawn, models::PaintedMaterial()).castShadows = false;
    // Half of the height of 0.24, which puts the top of the lawn at y = 0. The models below are
    // placed with y = 0 to stand on it.
    floor.transform().SetPosition({0, -0.12f, 0});
    // One mesh serves all four stones, so the loop adds only objects and renderers.
    auto stone = models::Share(models::Cylinder(0.12f, 0.03f, 12, Hex("#A1887F")));
    for (int i = 0; i < 4; ++i) {
        GameObject& s = e.CreateGameObject("Stone");
        s.AddComponent<MeshRenderer>(stone, models::PaintedMaterial()).castShadows = false;
        // The remainder makes the path zigzag: x goes -1.1, -0.96, -1.1, -0.96 while z runs from
        // -1.4 to 0.1 in steps of 0.5.
        s.transform().SetPosition({-1.1f + 0.14f * static_cast<float>(i % 2), 0.0f, -1.4f + 0.5f * static_cast<float>(i)});
    }

    models::PetLook cat;
    cat.coat = Hex("#8D8D8D");
    cat.belly = Hex("#FAFAFA");
    cat.eyes = Hex("#2E7D32");
    // The reference is kept because the name plate at the end of this function follows this
    // object.
    GameObject& catObject = Place(e, models::PetFigure(cat), "Cat", {-0.45f, 0, 0.1f}, 205, 2.4f);
    catObject.SetTag("Cat");
    AddBlob(catObject, 0.3f);

    models::PetLook dog;
    // Cat and dog come from the same figure builder; this flag and the fields below make the
    // difference.
    dog.dog = true;
    dog.coat = Hex("#E08A3C");
    dog.belly = Hex("#FFF3E0");
    dog.nose = Hex("#3E2723");
    dog.bodyLength = 1.15f;
    GameObject& dogObject = Place(e, models::PetFigure(dog), "Dog", {0.55f, 0, 0.45f}, 150, 2.6f);
    // The dog carries the tag "Cat" as well, so a search by that tag finds both animals and only
    // the name tells them apart.
    dogObject.SetTag("Cat");
    AddBlob(dogObject, 0.34f);

    AddBlob(Place(e, models::BeachBall(0.12f), "BeachBall", {0.05f, 0, -0.85f}, 0, 1.0f), 0.13f);
    AddBlob(Place(e, models::RubberBall(Hex("#E53935"), 0.06f), "Ball", {-0.85f, 0, -0.7f}, 0, 1.0f), 0.07f);
    Place(e, models::CardboardBox(), "CardboardBox", {-1.55f, 0, 0.95f}, 20, 1.6f);
    Place(e, models::CushionBed(), "CushionBed", {1.0f, 0, 1.5f}, 0, 1.5f);
    Place(e, models::FoodBowl(), "FoodBowl", {0.0f, 0, 1.0f}, 0, 1.6f);
    // Both trees have the same name, so a lookup by name can't tell which one it gets.
    Place(e, models::Tree(1.8f), "Tree", {-2.1f, 0, 2.4f}, 0, 1.0f);
    Place(e, models::Tree(1.3f), "Tree", {1.7f, 0, 2.6f}, 40, 1.0f);

    // A glossy torus and a star on the grass.
    auto jelly = MakeMaterial(Color{0.92f, 0.3f, 0.5f, 1.0f});
    jelly->gloss = 0.8f;
    GameObject& ring = e.CreateGameObject("Ring");
    ring.AddComponent<MeshRenderer>(models::Share(models::Torus(0.13f, 0.045f, 28, 12)), jelly);
    ring.transform().SetPosition({1.0f, 0.05f, -0.55f});
    GameObject& star = e.CreateGameObject("Star");
    star.AddComponent<MeshRenderer>(models::Share(models::Extrusion(models::StarOutline(5, 0.16f, 0.07f), 0.05f)),
                                    MakeMaterial(Color{1.0f, 0.84f, 0.25f, 1.0f}));
    star.transform().SetPosition({-1.45f, 0.2f, -0.1f});
    star.transform().SetEulerAngles({0, 25, 0});

    // A little rain cloud over the far corner.
    GameObject& cloud = e.CreateGameObject("Cloud");
    auto puffMesh = models::Share(models::Sphere(0.22f, 14, 9, Hex("#ECEFF1")));
    for (glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(0.24f, -0.04f, 0.05f), glm::vec3(-0.22f, -0.05f, 0), glm::vec3(0.05f, 0.1f, 0)}) {
        GameObject& puff = e.CreateGameObject("Puff", &cloud.transform());
        puff.AddComponent<MeshRenderer>(puffMesh, models::PaintedMaterial()).castShadows = false;
        puff.transform().SetLocalPosition(at);
    }
    cloud.transform().SetPosition({-0.2f, 1.75f, 2.4f});
    // A copy of the preset, changed here for a small shower without touching other users of the
    // preset.
    ParticleSettings rain = ParticleSettings::Rain();
    rain.emitBox = {0.5f, 0.05f, 0.3f};
    rain.rate = 70.0f;
    rain.speedMin = 2.6f, rain.speedMax = 3.2f;
    // At 2.6 to 3.2 a second, half a second carries a drop 1.3 to 1.6 before any gravity. Starting
    // at a height of 1.6, it ends close to the grass. With 70 drops a second about 35 are in the
    // air at once.
    rain.lifetimeMin = rain.lifetimeMax = 0.5f;
    rain.sizeStart = rain.sizeEnd = 0.016f;
    // The rain isn't a child of the cloud but sits 0.15 below it by number, so the two have to be
    // moved together.
    AddEffect(e, "Rain", rain, {-0.2f, 1.6f, 2.4f}, 1.0f, true);

    // The next three effects repeat the x of the cat, the dog and the cardboard box by hand. If
    // one of those models moves, its effect stays behind until it is moved too.
    AddEffect(e, "Hearts", ParticleSettings::Hearts(), {-0.45f, 0.8f, 0.2f}, 1.0f, true);
    ParticleSettings stars = ParticleSettings::Stars();
    stars.gravity = 0.6f;
    AddEffect(e, "LevelUpStars", stars, {0.55f, 0.75f, 0.5f}, 0.9f, true);
    // Shares its name with the parts of the cloud, so looking for "Puff" by name is ambiguous.
    AddEffect(e, "Puff", ParticleSettings::Puff(), {-1.55f, 0.5f, 0.95f}, 1.2f, true);

    // A name plate that follows the cat's head.
    GameObject& plate = e.CreateGameObject("namePlate");
    auto& plateBack = plate.AddComponent<Panel>();
    plateBack.rect.size = {150, 52};
    // The pivot is the middle of the bottom edge, so the plate rises from the anchor point and
    // doesn't cover the head.
    plateBack.rect.pivot = {0.5f, 1.0f};
    // Half of the height of 52, which makes both ends fully round. Change the two together.
    plateBack.cornerRadius = 26;
    plateBack.shadow = false;
    plateBack.color = Color{1, 1, 1, 0.92f};
    // Lets pointer input pass through the plate to whatever lies behind it.
    plateBack.blocksPointer = false;
    auto& anchor = plate.AddComponent<WorldAnchor>();
    // Holds the cat's address, so the cat has to exist before the plate is set up.
    anchor.target = &catObject;
    anchor.worldOffset = {0, 0.62f, 0};
    GameObject& plateText = e.CreateGameObject("namePlateTxt", &plate.transform());
    auto& name = plateText.AddComponent<Label>();
    name.rect = RectLayout::Fill();
    // The colour tag tints the symbol alone; the rest keeps the label's own colour.
    name.text = "Tama <color=#EC407A>♀</color>";
    name.fontSize = 28;
    name.bold = true;
}

// Puts everything under one canvas. Card contents are children of the card and move with it, while
// the gauge, coins, list, stick and toast are placed against the screen's edges.
void BuildScreen(Engine& e) {
    GameObject& canvas = e.CreateGameObject("Canvas");

    // The question card on the right.
    GameObject& card = e.CreateGameObject("questionPanel", &canvas.transform());
    auto& panel = card.AddComponent<Panel>();
    // Tied to the middle of the right edge, with the negative x pulling the card 36 inwards.
    panel.rect = RectLayout::At({1.0f, 0.5f}, {500, 640}, {-36, 0});
    AddLabel(e, card, "titleTxt", "Cat or dog?", 26, 44, true).color = ui_colors::kCoral;
    // These lines bring in kana and kanji, Cyrillic and the inverted question mark, so a glyph
    // missing from the fonts shows in the picture. Each box is 42 high and the lines start 46
    // apart, which leaves a gap of 4.
    AddLabel(e, card, "jaTxt", "ねこか犬を選んでください", 100, 28);
    AddLabel(e, card, "ruTxt", "Кошка или собака?", 146, 28);
    AddLabel(e, card, "esTxt", "¿Gato o perro?", 192, 28);

    // ♂ and ♀ as a pair of toggles, the kind the creation screen uses.
    auto& group = card.AddComponent<ToggleGroup>();
    const struct {
        const char* name;
        const char* label;
        float x;
        bool on;
    } sexes[] = {{"maleToggle", "<color=#1E88E5>♂</color>", -90, true}, {"femaleToggle", "<color=#EC407A>♀</color>", 70, false}};
    for (const auto& s : sexes) {
        GameObject& o = e.CreateGameObject(s.name, &card.transform());
        auto& t = o.AddComponent<Toggle>();
        // Top at 250 and 64 high, so the toggles end at 314, clear of the name field that starts
        // at 338.
        t.rect = RectLayout::At({0.5f, 0.0f}, {130, 64}, {s.x, 250});
        t.rect.pivot = {0.5f, 0.0f};
        t.label = s.label;
        t.fontSize = 44;
        t.isOn = s.on;
        group.Add(t);
    }

    GameObject& field = e.CreateGameObject("nameField", &card.transform());
    auto& input = field.AddComponent<InputField>();
    input.rect = RectLayout::At({0.5f, 0.0f}, {420, 76}, {0, 338});
    input.rect.pivot = {0.5f, 0.0f};
    input.placeholder = "Name";
    input.characterLimit = 10;
    // Fills in the name without raising the field's change event. Its four characters stay under
    // the limit of 10.
    input.SetTextWithoutNotify("Mike");

    GameObject& sliderObject = e.CreateGameObject("sizeSlider", &card.transform());
    auto& slider = sliderObject.AddComponent<Slider>();
    // Starts at 448, below the end of the name field at 338 + 76 = 414. The OK button is placed
    // from the card's bottom instead, so a taller card widens only the gap above that button.
    slider.rect = RectLayout::At({0.5f, 0.0f}, {400, 28}, {0, 448});
    slider.rect.pivot = {0.5f, 0.0f};
    slider.value = 0.62f;

    GameObject& ok = e.CreateGameObject("OKBtn", &card.transform());
    auto& okButton = ok.AddComponent<Button>();
    okButton.rect = RectLayout::At({0.5f, 1.0f}, {300, 96}, {0, -36});
    okButton.label = "OK";
    okButton.onClick = [] {};

    // Top left: a care gauge as a ring and a coin pill.
    GameObject& gauge = e.CreateGameObject("gaugeBack", &canvas.transform());
    auto& ringBack = gauge.AddComponent<Image>();
    ringBack.rect = RectLayout::At({0, 0}, {96, 96}, {32, 32});
    // Half of the side of 96, which turns the square into a circle.
    ringBack.cornerRadius = 48;
    ringBack.color = Color{1, 1, 1, 0.85f};
    GameObject& gaugeFill = e.CreateGameObject("gaugeFill", &gauge.transform());
    auto& fill = gaugeFill.AddComponent<Image>();
    fill.rect = RectLayout::Fill(10);
    // Draws a white ring by its alpha. Distance d is 0 in the centre and 1 where the circle meets
    // the texture's edge. The first clamp cuts off the outside and the second the hole inside
    // 0.62: d = 0.8 gives 1, d = 0.5 gives 0. The factor 32 makes each edge fade over 1/32 of the
    // radius, one texel at this size, so the ring looks smooth.
    fill.sprite = Texture::Generate(64, 64, [](float u, float v) {
        const float d = glm::length(glm::vec2(u, v) - 0.5f) * 2.0f;
        const float a = glm::clamp((1.0f - d) * 32.0f, 0.0f, 1.0f) * glm::clamp((d - 0.62f) * 32.0f, 0.0f, 1.0f);
        return glm::vec4(1, 1, 1, a);
    });
    // The texture is plain white, so this colour is the one that shows.
    fill.color = ui_colors::kCoral;
    fill.fillMethod = FillMethod::Radial360;
    fill.fillOrigin = 2;
    // Shows 70 percent of the ring, so that a partly filled gauge can be checked.
    fill.fillAmount = 0.7f;

    GameObject& coins = e.CreateGameObject("coinBack", &canvas.transform());
    auto& coinPill = coins.AddComponent<Image>();
    coinPill.rect = RectLayout::At({0, 0}, {220, 64}, {148, 48});
    // Half of the height of 64, for round ends.
    coinPill.cornerRadius = 32;
    coinPill.color = Color{1, 1, 1, 0.85f};
    GameObject& coinText = e.CreateGameObject("coinTxt", &coins.transform());
    auto& coinLabel = coinText.AddComponent<Label>();
    coinLabel.rect = RectLayout::Fill();
    coinLabel.text = "<color=#F9A825>●</color> 2000";
    coinLabel.fontSize = 32;
    coinLabel.bold = true;

    // Item icons drawn from the models, in a sideways list.
    GameObject& listObject = e.CreateGameObject("itemList", &canvas.transform());
    auto& list = listObject.AddComponent<ScrollList>();
    list.layout = ListLayout::Horizontal;
    // Five cells of 108 need 540, more than the width of 430, so the list has something to scroll.
    list.rect = RectLayout::At({0.0f, 1.0f}, {430, 132}, {300, -24});
    list.background = Color{1, 1, 1, 0.55f};
    list.cellSize = {108, 108};
    GameObject& content = e.CreateGameObject("Content", &listObject.transform());
    // The list is told which transform holds its rows, and the buttons below are made children of
    // that one and not of the list object.
    list.content = &content.transform();
    // Models are held by shared pointers, the form in which each is handed to MakeIcon below.
    const std::shared_ptr<const Model> icons[] = {
        std::make_shared<Model>(models::BeachBall()), std::make_shared<Model>(models::CardboardBox()),
        std::make_shared<Model>(models::CushionBed()), std::make_shared<Model>(models::FoodBowl()),
        std::make_shared<Model>(models::RubberBall())};
    int id = 0;
    for (const auto& model : icons) {
        // The counter gives each row its own name, from ItemBtn_Buy_0 to ItemBtn_Buy_4, in the
        // order of the array above.
        GameObject& row = e.CreateGameObject("ItemBtn_Buy_" + std::to_string(id++), &content.transform());
        auto& b = row.AddComponent<Button>();
        b.rect.size = {108, 108};
        b.color = ui_colors::kCream;
        b.cornerRadius = 22;
        b.icon = models::MakeIcon(model, 160);
    }

    GameObject& stick = e.CreateGameObject("moveStick", &canvas.transform());
    auto& joystick = stick.AddComponent<Joystick>();
    // Placed 20 from the left and 260 wide, so it ends at 280, and the item list starts at 300. A
    // wider stick would run under the list.
    joystick.rect = RectLayout::At({0.0f, 1.0f}, {260, 260}, {20, -20});

    GameObject& toastObject = e.CreateGameObject("Toast", &canvas.transform());
    auto& toast = toastObject.AddComponent<Toast>();
    toast.text = "Tama learned a new trick!";
    toast.duration = 0;  // stays for the picture
    // The toast's bottom edge is 176 above the screen's bottom. The list below it reaches 24 + 132
    // = 156, which leaves a gap of 20.
    toast.rect = RectLayout::At({0.4f, 1.0f}, {460, 76}, {0, -176});
    toast.rect.pivot = {0.5f, 1.0f};
}

}  // namespace

// Only stores the builder under the scene's name; the objects are made when the scene manager runs
// it with the engine to fill. The builder captures nothing, so it has no lifetime to look after.
void RegisterRenderTestScene(SceneManager& scenes) {
    scenes.Register(kRenderTestScene, [](Engine& e) {
        BuildWorld(e);
        BuildScreen(e);
    });
}

}  // namespace purr
