// The widget toolkit headless: presses by name and by pointer, what hidden and disabled widgets
// refuse, what the scene gets to see, text limits, anchors, colour tags, joystick axes, lists and
// plates pinned to the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/scene/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetFade.h"
#include "platform/ui/WorldAnchor.h"

using namespace purr::platform;

namespace {

// Drives widgets through a whole engine without drawing: a test makes them under a canvas, feeds
// pointer events to Input, steps a frame and then reads callbacks, widget values or the computed
// layout. Input takes effect only when a frame runs, so the helpers feed first and step after. The
// layout can be asked for at any moment, and several tests change something and ask again without
// a frame to prove that the answer is not stale. Expected places are worked out on a 1280 x 720
// screen with y growing downwards, unless a test sets another size.
constexpr float kStep = 1.0f / 60.0f;

// What the game's touch code does: react to a press unless the UI took it.
class SceneTouch : public Component {
public:
    int presses = 0;

protected:
    void Update() override {
        Input& in = Input::Of(engine());
        // A tap runs two frames and the tests expect it to add one, so this must hold in the press
        // frame and not again in the release frame.
        if (in.PointerDown() && !UiPointerCaptured(engine())) ++presses;
    }
};

class UiTest : public ::testing::Test {
protected:
    ManualClock clock;
    // Built from the clock above, so the two must keep this order.
    Engine engine{clock, 3};

    // Made on first use, so a test that never asks for a canvas or a widget without a parent has
    // none in its scene.
    GameObject& Canvas() {
        if (!canvas_) canvas_ = &engine.CreateGameObject("Canvas");
        return *canvas_;
    }
    // Without a parent the widget goes under the canvas. The rectangle is set after the component
    // exists but before any frame runs, so the first layout already uses it. The engine keeps the
    // object; the caller only borrows the reference.
    template <class W>
    W& Make(const std::string& name, RectLayout rect, GameObject* parent = nullptr) {
        GameObject& o = engine.CreateGameObject(name, &(parent ? *parent : Canvas()).transform());
        auto& w = o.AddComponent<W>();
        w.rect = rect;
        return w;
    }
    void Frame() { engine.Step(kStep); }
    // Feeding comes before the frame because the step is what hands the event to the widgets. The
    // pointer stays down afterwards, so a test can go on with Move and must end with Release.
    void Press(glm::vec2 p) {
        Input::Of(engine).FeedPointerPress(p);
        Frame();
    }
    void Move(glm::vec2 p) {
        Input::Of(engine).FeedPointerMove(p);
        Frame();
    }
    void Release(glm::vec2 p) {
        Input::Of(engine).FeedPointerRelease(p);
        Frame();
    }
    // Press and release fall into two separate frames, so the widgets see the pointer go down
    // before it comes up.
    void Tap(glm::vec2 p) {
        Press(p);
        Release(p);
    }
    // Where a widget lies on the screen now.
    UiRect RectOf(const Widget& w) {
        // Computes a layout on the spot, without a frame, so a change of screen size, scale or
        // position made just before the call is already in the result. Widgets are matched by
        // address, since names may repeat.
        for (const WidgetPlacement& p : UiSystem::Of(engine).Layout())
            if (p.widget == &w) return p.rect;
        ADD_FAILURE() << "widget not laid out";
        return {};
    }

private:
    GameObject* canvas_ = nullptr;
};

TEST_F(UiTest, ClickByNameAndByPointerReachTheHandler) {
    int clicks = 0;
    auto& ok = Make<Button>("OKBtn", RectLayout::At({0.5f, 0.5f}, {240, 88}));
    ok.onClick = [&] { ++clicks; };
    Frame();

    auto* found = dynamic_cast<Button*>(FindShownWidget(engine, "OKBtn"));
    // Stops the test when the lookup gives null or another widget, as the pointer is used on the
    // next line.
    ASSERT_EQ(found, &ok);
    EXPECT_TRUE(found->Click());
    EXPECT_EQ(clicks, 1);

    // The button is 240 x 88 about the middle, so it covers x 520 to 760 and y 316 to 404, and
    // this point is its centre.
    Tap({640, 360});
    EXPECT_EQ(clicks, 2);
    // Pressed on the button but let go elsewhere: no press, as on a phone.
    Press({640, 360});
    // (20, 20) is far outside the button, so the release no longer falls on it and the count has
    // to stay at 2.
    Move({20, 20});
    Release({20, 20});
    EXPECT_EQ(clicks, 2);
}

// Tries each way of blocking a button by name and by pointer. Three of them take it off the
// screen, so it can neither be found nor block; the last leaves it visible but dead.
TEST_F(UiTest, HiddenDisabledOrNotInteractableButtonsTakeNoClick) {
    enum class Block { HiddenSelf, HiddenParent, ComponentOff, NotInteractable };
    for (Block block : {Block::HiddenSelf, Block::HiddenParent, Block::ComponentOff, Block::NotInteractable}) {
        SCOPED_TRACE(static_cast<int>(block));
        // A new engine for each case, so that one case's hidden objects cannot affect the next.
        Engine e(clock, 1);
        GameObject& dialog = e.CreateGameObject("dialog");
        GameObject& o = e.CreateGameObject("CloseBtn", &dialog.transform());
        auto& b = o.AddComponent<Button>();
        int clicks = 0;
        b.onClick = [&] { ++clicks; };
        switch (block) {
            case Block::HiddenSelf: o.SetActive(false); break;
            case Block::HiddenParent: dialog.SetActive(false); break;
            case Block::ComponentOff: b.SetEnabled(false); break;
            case Block::NotInteractable: b.interactable = false; break;
        }
        e.Step(kStep);
        EXPECT_FALSE(b.Click());
        // Only the button that is merely not interactable still counts as shown. The lookup by
        // name and the blocking of the pointer must both agree with this.
        const bool shown = block == Block::NotInteractable;
        EXPECT_EQ(FindShownWidget(e, "CloseBtn") != nullptr, shown);
        Input::Of(e).FeedPointerPress({640, 360});
        e.Step(kStep);
        Input::Of(e).FeedPointerRelease({640, 360});
        e.Step(kStep);
        // One check for both attempts: neither the direct Click nor the press and release may have
        // reached the handler.
        EXPECT_EQ(clicks, 0);
        // A shown button that cannot be pressed still keeps the press from the scene.
        EXPECT_EQ(UiBlocksPointer(e, {640, 360}), shown);
    }
}

TEST_F(UiTest, APressOnAWidgetIsNotSeenByTheScene) {
    auto& touch = engine.CreateGameObject("PlayerTouch").AddComponent<SceneTouch>();
    int clicks = 0;
    auto& button = Make<Button>("CallBtn", RectLayout::At({0, 1}, {200, 100}));  // bottom left corner
    button.onClick = [&] { ++clicks; };
    auto& panel = Make<Panel>("dialog", RectLayout::At({1, 0}, {300, 300}));  // top right corner
    // Even a panel that takes no input must stop a press from reaching the scene behind it.
    panel.interactable = false;
    auto& caption = Make<Label>("caption", RectLayout::At({0.5f, 0.5f}, {400, 60}));  // text alone lets presses by
    caption.text = "Tap your pet";
    Frame();

    // The clicks column is a running total, not a count per row: the button's tap makes it 1 and
    // the later rows must leave it there. Points follow from the rectangles, such as the panel's x
    // 980 to 1280 and y 0 to 300 with its middle at (1130, 150).
    const struct {
        const char* what;
        glm::vec2 at;
        bool sceneSees;
        int clicks;
    } cases[] = {
        {"button", {100, 670}, false, 1},
        {"panel", {1130, 150}, false, 1},
        {"label", {640, 360}, true, 1},
        {"open lawn", {400, 200}, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = touch.presses;
        Tap(c.at);
        EXPECT_EQ(touch.presses - before, c.sceneSees ? 1 : 0);
        EXPECT_EQ(UiBlocksPointer(engine, c.at), !c.sceneSees);
        EXPECT_EQ(clicks, c.clicks);
    }
    // The same press once the panel is closed reaches the scene.
    panel.gameObject().SetActive(false);
    const int before = touch.presses;
    Tap({1130, 150});
    EXPECT_EQ(touch.presses - before, 1);
}

TEST_F(UiTest, TextInputKeepsItsCharacterLimit) {
    // The limit counts characters, not bytes: four of the kana are kept although they take 12
    // bytes. Text over the limit is cut, not refused whole, so "abc" and "defg" with limit 5 give
    // "abcde". In the third case "ка" finds the field full, and the backspace then removes "ш",
    // leaving "Ко". A limit of 0 means none.
    const struct {
        int limit;
        std::vector<std::string> typed;
        int backspaces;
        std::string expect;
    } cases[] = {
        {5, {"abc", "defg"}, 0, "abcde"},
        {4, {"ねこねこねこ"}, 0, "ねこねこ"},
        {3, {"Кош", "ка"}, 1, "Ко"},
        {2, {"é", "♂", "♀"}, 0, "é♂"},
        {0, {"no limit at all"}, 0, "no limit at all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        Engine e(clock, 1);
        auto& field = e.CreateGameObject("nameField").AddComponent<InputField>();
        field.characterLimit = c.limit;
        // Keeps every call and not just the last text, so a second end-of-edit call would fail the
        // comparison too.
        std::vector<std::string> ended;
        field.onEndEdit = [&](const std::string& s) { ended.push_back(s); };
        e.Step(kStep);
        // Focus by a press, as a player would, then type through the toolkit.
        Input::Of(e).FeedPointerPress({640, 360});
        e.Step(kStep);
        Input::Of(e).FeedPointerRelease({640, 360});
        e.Step(kStep);
        // Text typed through the toolkit goes to the focused field, so without focus the rest of
        // the case would mean nothing.
        ASSERT_TRUE(field.Focused());
        for (const std::string& t : c.typed) UiSystem::Of(e).TypeText(t);
        for (int i = 0; i < c.backspaces; ++i) UiSystem::Of(e).Backspace();
        EXPECT_EQ(field.text(), c.expect);
        UiSystem::Of(e).SubmitFocused();
        EXPECT_FALSE(field.Focused());
        EXPECT_EQ(ended, std::vector<std::string>{c.expect});
    }
}

TEST_F(UiTest, TextSetFromCodeOrTheSimIsCutToo) {
    auto& field = Make<InputField>("nameField", RectLayout::At({0.5f, 0.5f}, {400, 80}));
    field.characterLimit = 4;
    std::vector<std::string> changes, ends;
    field.onValueChanged = [&](const std::string& s) { changes.push_back(s); };
    field.onEndEdit = [&](const std::string& s) { ends.push_back(s); };
    Frame();
    // Setting text from code reports a change but no end of edit, which is why the list of ends
    // below holds a single entry.
    field.SetText("Purrloft");
    EXPECT_EQ(field.text(), "Purr");
    // Stands for a whole edit in one call: it reports both the change and the end, with the text
    // already cut to four characters, and leaves the field without focus.
    field.SetTextAsTyped("タマちゃんです");
    EXPECT_EQ(field.text(), "タマちゃ");
    EXPECT_FALSE(field.Focused());
    EXPECT_EQ(changes, (std::vector<std::string>{"Purr", "タマちゃ"}));
    EXPECT_EQ(ends, std::vector<std::string>{"タマちゃ"});
    // 0xE3 opens a three-byte character and only two bytes are there. The limit of 0 cuts nothing,
    // so the loss comes from the broken ending alone.
    EXPECT_EQ(InputField::Truncate("ab\xE3\x81", 0), "ab");  // a broken last character is dropped
}

TEST_F(UiTest, APressElsewhereEndsTheEdit) {
    auto& field = Make<InputField>("nameField", RectLayout::At({0.5f, 0.5f}, {400, 80}));
    int ends = 0;
    field.onEndEdit = [&](const std::string&) { ++ends; };
    Frame();
    Tap({640, 360});
    EXPECT_TRUE(field.Focused());
    // The field covers x 440 to 840 and y 320 to 400, so this lands on the empty canvas.
    Tap({50, 50});
    EXPECT_FALSE(field.Focused());
    EXPECT_EQ(ends, 1);
}

TEST_F(UiTest, AnchorsPlaceWidgetsOnPhoneAndDesktopScreens) {
    GameObject& holder = Canvas();
    // The anchor given to At also serves as the widget's pivot: with {1, 0} its top right corner
    // is pinned to the screen's, then shifted by the offset. On 1280 that gives a right edge of
    // 1260 and a left edge of 1160.
    auto& corner = Make<Button>("MenuBtn", RectLayout::At({1, 0}, {100, 50}, {-20, 20}), &holder);
    auto& fill = Make<Image>("cover", RectLayout::Fill(10), &holder);
    auto& card = Make<Panel>("card", RectLayout::At({0.5f, 0.5f}, {400, 200}), &holder);
    auto& inCard = Make<Button>("OKBtn", RectLayout::At({0.5f, 1.0f}, {200, 40}), &card.gameObject());

    // On the screen of 1920 x 720 the scale stays 1, so sizes are unchanged and only the anchors
    // move: the card's middle goes to 960 and its button to 860 to 1060. At double size offsets
    // grow as well, putting the corner button's right edge at 2560 - 40 = 2520.
    const struct {
        glm::vec2 screen;
        UiRect corner, fill, inCard;
    } cases[] = {
        // The reference canvas itself.
        {{1280, 720}, {{1160, 20}, {1260, 70}}, {{10, 10}, {1270, 710}}, {{540, 420}, {740, 460}}},
        // A 16:9 phone at twice the size: everything doubles.
        {{2560, 1440}, {{2320, 40}, {2520, 140}}, {{20, 20}, {2540, 1420}}, {{1080, 840}, {1480, 920}}},
        // A wide desktop window: same scale, the corner button follows the right edge.
        {{1920, 720}, {{1800, 20}, {1900, 70}}, {{10, 10}, {1910, 710}}, {{860, 420}, {1060, 460}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.x);
        // No frame is run after the new size; the layout made by RectOf has to pick it up by
        // itself.
        Input::Of(engine).SetScreenSize(c.screen);
        for (auto [w, expect] : {std::pair<Widget*, UiRect>{&corner, c.corner}, {&fill, c.fill}, {&inCard, c.inCard}}) {
            const UiRect r = RectOf(*w);
            EXPECT_NEAR(r.min.x, expect.min.x, 0.01f);
            EXPECT_NEAR(r.min.y, expect.min.y, 0.01f);
            EXPECT_NEAR(r.max.x, expect.max.x, 0.01f);
            EXPECT_NEAR(r.max.y, expect.max.y, 0.01f);
        }
    }
    // A card popping in at half scale shrinks about its middle, with what it holds.
    Input::Of(engine).SetScreenSize({1280, 720});
    // The button covers x 540 to 740 and y 420 to 460 at full size. Halved about the card's middle
    // (640, 360), it covers x 590 to 690 and y 390 to 410.
    card.gameObject().transform().SetLocalScale({0.5f, 0.5f, 1});
    const UiRect r = RectOf(inCard);
    EXPECT_NEAR(r.min.x, 590, 0.01f);
    EXPECT_NEAR(r.max.y, 410, 0.01f);
}

TEST(RichTextTest, ColourTagsSplitTheText) {
    // The colour passed in as the base: text outside any colour tag must come back with it.
    const Color brown{0.3f, 0.2f, 0.2f, 1};
    const Color red{1, 0, 0, 1};
    const Color blue = ColorFromHex("#1E88E5");
    // Tags nest like a stack: in the third case closing blue returns to red, and closing red
    // returns to the base colour. Eight hex digits carry alpha last, so 80 gives 128 / 255. Other
    // tags and lone "<" signs stay in the text.
    const struct {
        std::string text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", brown}}},
        {"<color=#FF0000>Mike</color>: hi", {{"Mike", red}, {": hi", brown}}},
        {"a<color=red>b<color=#1E88E5>c</color>d</color>e", {{"a", brown}, {"b", red}, {"c", blue}, {"d", red}, {"e", brown}}},
        {"<color=#FF000080>x</color>", {{"x", Color{1, 0, 0, 128.0f / 255.0f}}}},
        {"1 < 2 and <b>bold</b>", {{"1 < 2 and <b>bold</b>", brown}}},
        // Not a colour, and a closing tag with nothing open: shown as written.
        {"<color=nonsense>x</color>", {{"<color=nonsense>x</color>", brown}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<TextRun> runs = ParseRichText(c.text, brown);
        // The runs are compared by index below, so a different count must end the test first.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-3f);
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-3f);
            EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-3f);
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-2f);
        }
    }
    EXPECT_EQ(StripRichText("<color=#FF0000>Mike</color>: hi"), "Mike: hi");
}

TEST_F(UiTest, JoystickGivesTwoAxesAndFeedsItsStick) {
    RectLayout left = RectLayout::At({0.25f, 0.5f}, {300, 300});
    left.pivot = {0.5f, 0.5f};  // centred on (320, 360)
    auto& fixed = Make<Joystick>("moveStick", left);
    // With a radius of 100 the value is the offset in pixels divided by 100, which keeps the table
    // below easy to check.
    fixed.radius = 100;
    auto& floating = Make<Joystick>("rotateStick", RectLayout::At({0.75f, 0.5f}, {400, 400}));
    floating.mode = JoystickMode::Floating;
    floating.radius = 100;
    // Each stick writes to its own input axis pair. The other joystick leaves this unset and is
    // read back as Stick::Move.
    floating.drives = Stick::Rotate;
    Frame();
    Input& in = Input::Of(engine);

    // Up on the screen is positive y, although pixel y grows downwards: (320, 260) lies 100 above
    // the centre and gives (0, 1). 50 pixels down give exactly -0.5, so the dead zone does not
    // rescale the values beyond it. The last point is about 2 pixels off and reads as zero.
    const struct {
        glm::vec2 to;
        glm::vec2 value;
    } drags[] = {
        {{420, 360}, {1, 0}},
        {{320, 260}, {0, 1}},
        {{220, 360}, {-1, 0}},
        {{320, 410}, {0, -0.5f}},
        {{620, 360}, {1, 0}},  // past the rim: still full
        {{322, 361}, {0, 0}},  // inside the dead zone
    };
    // One press serves the whole table, so the stick must keep following the finger even at x 620,
    // outside its own rectangle of 170 to 470.
    Press({320, 360});
    for (const auto& d : drags) {
        Move(d.to);
        EXPECT_NEAR(fixed.Value().x, d.value.x, 1e-4f);
        EXPECT_NEAR(fixed.Value().y, d.value.y, 1e-4f);
        EXPECT_NEAR(in.StickValue(Stick::Move).x, d.value.x, 1e-4f);
        EXPECT_NEAR(in.StickValue(Stick::Move).y, d.value.y, 1e-4f);
    }
    // Letting go must clear both the widget's value and the input axis, or the last direction
    // would go on acting.
    Release({320, 360});
    EXPECT_EQ(fixed.Value(), glm::vec2(0.0f));
    EXPECT_EQ(in.StickValue(Stick::Move), glm::vec2(0.0f));

    // A floating stick starts where the finger lands, off its middle.
    Press({900, 300});
    // The stick's rectangle is centred on (860, 360), so a fixed stick would already be deflected
    // by this press. Here the landing point becomes the zero, and 50 pixels to the right then give
    // 0.5.
    EXPECT_EQ(floating.Value(), glm::vec2(0.0f));
    Move({950, 300});
    EXPECT_NEAR(floating.Value().x, 0.5f, 1e-4f);
    EXPECT_NEAR(in.StickValue(Stick::Rotate).x, 0.5f, 1e-4f);
    Release({950, 300});
    EXPECT_EQ(in.StickValue(Stick::Rotate), glm::vec2(0.0f));
}

TEST_F(UiTest, SliderFollowsTheFinger) {
    auto& slider = Make<Slider>("volumeSlider", RectLayout::At({0.5f, 0.5f}, {400, 40}));  // x 440 .. 840
    // Starts outside the slider's range, so a handler that is never called cannot look like a
    // right answer.
    float told = -1;
    slider.onValueChanged = [&](float v) { told = v; };
    Frame();
    // The value is the share of the track to the left of the finger: (540 - 440) / 400 = 0.25.
    // Beyond the right end it stops at 1, and the drag goes on outside the rectangle.
    Press({540, 360});
    EXPECT_NEAR(slider.value, 0.25f, 1e-4f);
    Move({1000, 360});
    EXPECT_NEAR(slider.value, 1.0f, 1e-4f);
    EXPECT_NEAR(told, 1.0f, 1e-4f);
    Release({1000, 360});
    slider.interactable = false;
    // The left end would set the value to 0, so staying at 1 shows that the press was ignored.
    Tap({440, 360});
    EXPECT_NEAR(slider.value, 1.0f, 1e-4f);
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    auto& group = Canvas().AddComponent<ToggleGroup>();
    auto& male = Make<Toggle>("maleToggle", RectLayout::At({0.4f, 0.5f}, {80, 80}));
    auto& female = Make<Toggle>("femaleToggle", RectLayout::At({0.6f, 0.5f}, {80, 80}));
    group.Add(male);
    group.Add(female);
    male.SetIsOn(true);
    // Filled from the second toggle's handler. The single entry expected below shows that pressing
    // a toggle that is already on neither turns it off nor reports a change.
    std::vector<bool> femaleChanges;
    female.onValueChanged = [&](bool on) { femaleChanges.push_back(on); };
    Frame();

    // The cast works because a toggle is a kind of Button, so code that clicks by name needs no
    // special case for toggles.
    EXPECT_TRUE(dynamic_cast<Button*>(FindShownWidget(engine, "femaleToggle"))->Click());
    EXPECT_TRUE(female.isOn);
    EXPECT_FALSE(male.isOn);
    Tap(RectOf(female).Center());  // pressing the one that is on leaves it on
    EXPECT_TRUE(female.isOn);
    EXPECT_EQ(femaleChanges, std::vector<bool>{true});
    EXPECT_EQ(female.Text(), "on");
    EXPECT_EQ(male.Text(), "off");
}

TEST_F(UiTest, ScrollListRowsOutsideTheWindowTakeNoPressAndDraggingScrolls) {
    auto& list = Make<ScrollList>("itemList", RectLayout::At({0.5f, 0.5f}, {400, 300}));  // y 210 .. 510
    // Without padding and spacing row i starts at 210 + 100 * i, which the press points below rely
    // on.
    list.padding = 0;
    list.spacing = 0;
    GameObject& content = engine.CreateGameObject("Content", &list.gameObject().transform());
    list.content = &content.transform();
    std::vector<int> pressed;
    for (int i = 0; i < 10; ++i) {
        // All rows get the same rectangle; the list stacks them itself. The index is captured by
        // value because the loop variable is gone by the time a row is pressed.
        auto& row = Make<Button>("ItemBtn_Buy_" + std::to_string(i), RectLayout::At({0, 0}, {400, 100}), &content);
        row.onClick = [&pressed, i] { pressed.push_back(i); };
    }
    Frame();

    Tap({640, 260});  // the first row
    Tap({640, 560});  // where row 3 would be, outside the window
    EXPECT_EQ(pressed, std::vector<int>{0});
    EXPECT_FALSE(UiBlocksPointer(engine, {640, 560}));
    // Ten rows of 100 make 1000, less the window's 300.
    EXPECT_NEAR(list.MaxScroll(), 700.0f, 0.01f);

    // Drag up by two rows: the list scrolls and the row under the finger is not pressed.
    Press({640, 460});
    Move({640, 360});
    Move({640, 260});
    Release({640, 260});
    EXPECT_EQ(pressed, std::vector<int>{0});
    EXPECT_NEAR(list.Scroll(), 200.0f, 0.01f);
    // After scrolling by 200, row 2 covers y 210 to 310, where row 0 was at first.
    Tap({640, 260});  // now row 2 is at the top
    EXPECT_EQ(pressed, (std::vector<int>{0, 2}));
    // The sim still finds rows out of view by name.
    EXPECT_NE(FindShownWidget(engine, "ItemBtn_Buy_9"), nullptr);
}

TEST_F(UiTest, WorldAnchoredPlateFollowsTheCameraAndHidesBehindIt) {
    GameObject& cam = engine.CreateGameObject("Main Camera");
    // The tag marks the camera that the plate is projected with.
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().fieldOfView = 60;
    GameObject& pet = engine.CreateGameObject("Cat");
    pet.transform().SetPosition({0, 0, 5});
    auto& plate = Make<Button>("namePlate", RectLayout::At({0.5f, 0.5f}, {100, 40}));
    // The pivot is the bottom middle of the plate, so the anchored point is its lower edge: with
    // the pet at the screen's centre the plate covers x 590 to 690 and y 320 to 360.
    plate.rect.pivot = {0.5f, 1.0f};
    auto& anchor = plate.gameObject().AddComponent<WorldAnchor>();
    anchor.target = &pet;
    Frame();

    UiRect r = RectOf(plate);
    EXPECT_NEAR(r.Center().x, 640, 0.01f);
    EXPECT_NEAR(r.max.y, 360, 0.01f);  // the bottom of the plate sits on the pet
    // Moved without a frame in between, so the layout has to read the target's position each time
    // and not keep the last one.
    pet.transform().SetPosition({1, 0, 5});
    r = RectOf(plate);
    const glm::vec3 expect = cam.GetComponent<Camera>()->WorldToScreenPoint({1, 0, 5}, {1280, 720});
    EXPECT_NEAR(r.Center().x, expect.x, 0.01f);

    // A point behind the camera can still project onto the screen, so the plate must be hidden
    // explicitly. The point tested next is the middle of where the plate first stood.
    pet.transform().SetPosition({0, 0, -5});
    EXPECT_FALSE(UiBlocksPointer(engine, {640, 340}));
    bool shown = false;
    // The plate may stay in the layout with its visible flag off; being listed does not mean being
    // shown.
    for (const WidgetPlacement& p : UiSystem::Of(engine).Layout())
        if (p.widget == &plate) shown = p.visible;
    EXPECT_FALSE(shown);
}

}  // namespace

namespace {

// Rejects infinities as well as NaN, since dividing by a zero scale can give either.
bool Finite(const UiRect& r) {
    return std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) && std::isfinite(r.max.y);
}

}  // namespace

// A pop-in starts at scale 0: the card, what it holds (a button, a stretched label, a list with
// rows) and anything deeper must land on the card's middle as empty rectangles, never NaN, and take
// no press; halfway grown, they are half size about the middle.
TEST_F(UiTest, ACardAtScaleZeroLaysOutFiniteAndTakesNoPress) {
    auto& card = Make<Panel>("card", RectLayout::At({0.5f, 0.5f}, {640, 420}));
    card.gameObject().transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    int clicks = 0;
    // Sits on the card's lower edge, raised by 28 units; the half-scale check at the end uses that
    // number.
    auto& ok = Make<Button>("OKBtn", RectLayout::At({0.5f, 1.0f}, {240, 84}, {0, -28}), &card.gameObject());
    ok.onClick = [&] { ++clicks; };
    auto& title = Make<Label>("title", RectLayout::Fill(20), &card.gameObject());
    auto& list = Make<ScrollList>("list", RectLayout::Fill(60), &card.gameObject());
    auto& row = Make<Button>("row", RectLayout::At({0, 0}, {200, 80}), &list.gameObject());
    auto& deep = Make<Label>("deep", RectLayout::Fill(), &ok.gameObject());
    Frame();

    // The list spells out its type because the pointers are of different widget classes. It goes
    // down to a label inside the button and a row inside the list, as the zero scale passes
    // through each level.
    for (const Widget* w : std::vector<const Widget*>{&card, &ok, &title, &list, &row, &deep}) {
        SCOPED_TRACE(w->gameObject().Name());
        const UiRect r = RectOf(*w);
        ASSERT_TRUE(Finite(r));
        EXPECT_TRUE(r.Empty());
        EXPECT_NEAR(r.Center().x, 640.0f, 0.5f);
        EXPECT_NEAR(r.Center().y, 360.0f, 0.5f);
    }
    Tap({640, 360});
    EXPECT_EQ(clicks, 0);
    // Nothing at all is hit, the card itself included: an empty rectangle contains no point.
    EXPECT_EQ(UiSystem::Of(engine).HitTest({640, 360}), nullptr);

    card.gameObject().transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    const UiRect half = RectOf(ok);
    ASSERT_TRUE(Finite(half));
    EXPECT_NEAR(half.Size().x, 120.0f, 0.5f);
    // At full size the button's lower edge lies 210 - 28 = 182 below the card's middle. At half
    // scale that is 91, so y 451.
    EXPECT_NEAR(half.max.y, 360.0f + 0.5f * (210.0f - 28.0f), 0.5f);
    EXPECT_TRUE(Finite(RectOf(row)));
}

namespace {

// The painter's layout serves the press of the next frame only while it still shows what is there:
// hiding or showing anything in between, or a frame run without painting, lays out afresh.
TEST_F(UiTest, APressAfterAPaintHitsWhatIsShownNow) {
    int back = 0, front = 0;
    // Both buttons have the same rectangle, and the one made later lies on top, so the two
    // counters tell which of them the layout put in front.
    auto& under = Make<Button>("under", RectLayout::At({0.5f, 0.5f}, {300, 200}));
    under.onClick = [&] { ++back; };
    auto& over = Make<Button>("over", RectLayout::At({0.5f, 0.5f}, {300, 200}));
    over.onClick = [&] { ++front; };
    // Things without widgets between them are passed over by the layout, not lost.
    GameObject& bones = engine.CreateGameObject("Bones");
    for (int i = 0; i < 20; ++i) engine.CreateGameObject("Bone", &bones.transform());
    Frame();
    UiSystem& ui = UiSystem::Of(engine);
    const glm::vec2 middle{640, 360};

    // Does what a painted frame would do to the layout, without a painter. The tap that follows
    // may use this result.
    ui.PaintLayout(ScreenSize(engine));
    Tap(middle);
    EXPECT_EQ(front, 1);

    ui.PaintLayout(ScreenSize(engine));
    // The painted layout still has this button in front. Using it now would send the press to a
    // hidden widget, so the one below must get it.
    over.gameObject().SetActive(false);  // between the paint and the press
    Tap(middle);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(front, 1);

    over.gameObject().SetActive(true);
    ui.PaintLayout(ScreenSize(engine));
    Frame();  // a frame without a paint: its logic may have moved anything
    // Shifts the rectangle from y 260 to 460 down to y 660 to 860, away from the tap. A layout
    // kept from the paint before the extra frame would still find it in the middle.
    over.rect.offset = {0, 400};
    Tap(middle);
    EXPECT_EQ(back, 2);
}

TEST_F(UiTest, HoverIsWhatLiesUnderTheRestingPointerNow) {
    auto& a = Make<Button>("a", RectLayout::At({0.5f, 0.5f}, {200, 100}));
    Frame();
    UiSystem& ui = UiSystem::Of(engine);
    Move({640, 360});
    EXPECT_EQ(ui.Hovered(), &a);
    // The pointer does not move again and no frame runs, so hover has to be worked out anew when
    // asked and not remembered from the last move.
    a.gameObject().SetActive(false);
    EXPECT_EQ(ui.Hovered(), nullptr);
    a.gameObject().SetActive(true);
    ui.PaintLayout(ScreenSize(engine));
    EXPECT_EQ(ui.Hovered(), &a);
    Press({640, 360});
    EXPECT_EQ(ui.Hovered(), nullptr) << "a held pointer hovers nothing";
}

}  // namespace

// The layout may keep what it learned of the widget trees; a change made between two layouts of
// one frame (no frame ends in between) must show in the second all the same.
TEST_F(UiTest, EveryChangeBetweenTwoLayoutsOfOneFrameShowsInTheSecond) {
    // Pairs a change with the check on the layout made right after it. The expectation may receive
    // a button that was just destroyed, so it should use that one only as an address to search
    // for.
    struct Case {
        const char* what;
        std::function<void(Button& a, Button& b, GameObject& holder)> change;
        std::function<void(const std::vector<WidgetPlacement>&, Button& a, Button& b)> expect;
    };
    // The return type is written out because the two returns, a pointer and nullptr, would not
    // deduce to one type. The result points into the layout passed in and is good only as long as
    // that is.
    const auto find = [](const std::vector<WidgetPlacement>& layout, const Widget* w) -> const WidgetPlacement* {
        for (const WidgetPlacement& p : layout)
            if (p.widget == w) return &p;
        return nullptr;
    };
    // The position in the layout is the order of stacking, with later entries on top. A missing
    // widget gives -1, so it fails any check that it lies above another.
    const auto indexOf = [](const std::vector<WidgetPlacement>& layout, const Widget* w) {
        for (size_t i = 0; i < layout.size(); ++i)
            if (layout[i].widget == w) return static_cast<int>(i);
        return -1;
    };
    const Case cases[] = {
        {"a widget destroyed", [this](Button& a, Button&, GameObject&) { engine.Destroy(&a); },
         [&](const auto& l, Button& a, Button& b) { EXPECT_FALSE(find(l, &a)); EXPECT_TRUE(find(l, &b)); }},
        {"a fade added", [](Button& a, Button&, GameObject&) { a.gameObject().AddComponent<WidgetFade>().alpha = 0.25f; },
         [&](const auto& l, Button& a, Button&) { ASSERT_TRUE(find(l, &a)); EXPECT_FLOAT_EQ(find(l, &a)->alpha, 0.25f); }},
        {"a fade on the holder, then destroyed",
         [this](Button&, Button&, GameObject& holder) {
             auto& fade = holder.AddComponent<WidgetFade>();
             fade.alpha = 0.5f;
             // This extra layout sees the fade before it is destroyed. Anything kept from it would
             // leave the button inside at 0.5, while the check wants full alpha back.
             UiSystem::Of(engine).Layout();
             engine.Destroy(&fade);
         },
         [&](const auto& l, Button&, Button& b) { ASSERT_TRUE(find(l, &b)); EXPECT_FLOAT_EQ(find(l, &b)->alpha, 1.0f); }},
        {"a widget moved under another parent",
         [this](Button&, Button& b, GameObject&) { b.transform().SetParent(&Canvas().transform(), false); },
         [&](const auto& l, Button&, Button& b) {
             ASSERT_TRUE(find(l, &b));
             EXPECT_NEAR(find(l, &b)->rect.Center().x, 640.0f, 0.5f);  // the holder sat 300 to the right
         }},
        {"a widget made", [this](Button&, Button&, GameObject& holder) { Make<Button>("new", RectLayout::At({0.5f, 0.5f}, {10, 10}), &holder); },
         [&](const auto& l, Button&, Button&) {
             EXPECT_TRUE(std::any_of(l.begin(), l.end(), [](const WidgetPlacement& p) { return p.widget->gameObject().Name() == "new"; }));
         }},
        {"a holder hidden", [](Button&, Button&, GameObject& holder) { holder.SetActive(false); },
         [&](const auto& l, Button& a, Button& b) { EXPECT_TRUE(find(l, &a)); EXPECT_FALSE(find(l, &b)); }},
        {"an overlay tree added on top",
         [this](Button& a, Button&, GameObject&) {
             GameObject& top = engine.CreateGameObject("Top");
             // Button "a" is made before "b" and normally comes earlier in the layout. Under an
             // overlay tree it has to come after, whatever the order of creation.
             top.AddComponent<UiOverlay>().order = 5;
             a.transform().SetParent(&top.transform(), false);
         },
         [&](const auto& l, Button& a, Button& b) { EXPECT_GT(indexOf(l, &a), indexOf(l, &b)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left under the canvas, and the frame after it lets the
        // removal finish before new widgets are made. The overlay case builds a tree outside the
        // canvas that this does not reach, so that case stands last.
        for (Transform* t : Canvas().transform().Children()) engine.Destroy(&t->Owner());
        Frame();
        auto& a = Make<Button>("a", RectLayout::At({0.5f, 0.5f}, {100, 100}));
        GameObject& holder = engine.CreateGameObject("holder", &Canvas().transform());
        holder.AddComponent<Widget>().rect = RectLayout::At({0.5f, 0.5f}, {200, 200}, {300, 0});
        auto& b = Make<Button>("b", RectLayout::At({0.5f, 0.5f}, {50, 50}), &holder);
        Frame();
        // The result is dropped on purpose: this is the first of the two layouts, giving the
        // toolkit something to keep before the change.
        UiSystem::Of(engine).Layout();
        c.change(a, b, holder);
        c.expect(UiSystem::Of(engine).Layout(), a, b);
    }
}

// Leaving one tree out of the layout drops its widgets and nothing else: every other widget keeps
// its place, its order (toasts still last) and its rect.
TEST_F(UiTest, ALayoutWithoutATreeIsTheWholeLayoutLessThatTree) {
    auto& a = Make<Button>("a", RectLayout::At({0.5f, 0.5f}, {100, 100}));
    GameObject& holder = engine.CreateGameObject("holder", &Canvas().transform());
    holder.AddComponent<Widget>().rect = RectLayout::At({0.5f, 0.5f}, {200, 200}, {300, 0});
    Make<Button>("b", RectLayout::At({0.5f, 0.5f}, {50, 50}), &holder);
    Make<Widget>("c", RectLayout::At({0.0f, 0.0f}, {20, 20}), &holder);
    // Made before the plates but expected last in the layout, so leaving out a tree must not
    // disturb the toasts' place at the end.
    Make<Toast>("toast", RectLayout::At({0.5f, 0.2f}, {300, 60}));
    GameObject& plates = engine.CreateGameObject("Plates");
    GameObject& plate = engine.CreateGameObject("plate", &plates.transform());
    plate.AddComponent<Widget>().rect = RectLayout::At({0.3f, 0.3f}, {120, 40});
    Make<Widget>("name", RectLayout::At({0.5f, 0.5f}, {100, 30}), &plate);
    GameObject& bare = engine.CreateGameObject("no widgets");
    Frame();
    // Held as a vector of its own, because the toolkit lays out again in the loop below and this
    // must stay as it was.
    const std::vector<WidgetPlacement> whole = UiSystem::Of(engine).Layout();
    ASSERT_EQ(whole.size(), 7u);
    // Covers a root without a widget of its own, a tree inside another, a holder with children, a
    // single button, the whole canvas, and a tree without widgets, for which nothing may be
    // missing.
    const Transform* trees[] = {&plates.transform(), &plate.transform(), &holder.transform(), &a.transform(),
                                &Canvas().transform(), &bare.transform()};
    for (const Transform* tree : trees) {
        SCOPED_TRACE(tree->Owner().Name());
        std::vector<WidgetPlacement> expected;
        for (const WidgetPlacement& p : whole)
            if (!p.widget->transform().IsChildOf(*tree)) expected.push_back(p);
        const std::vector<WidgetPlacement> without = UiSystem::Of(engine).LayoutWithout(*tree);
        // Equal sizes come first, since the loop indexes both lists.
        ASSERT_EQ(without.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(without[i].widget, expected[i].widget) << i;
            // Compared exactly, without a tolerance: leaving out a tree must not change the other
            // rectangles even by rounding.
            EXPECT_EQ(without[i].rect.min, expected[i].rect.min) << i;
            EXPECT_EQ(without[i].rect.max, expected[i].rect.max) << i;
            EXPECT_EQ(without[i].overlay, expected[i].overlay) << i;
        }
    }
    EXPECT_EQ(UiSystem::Of(engine).Layout().size(), whole.size()) << "the whole layout again after one without";
}
