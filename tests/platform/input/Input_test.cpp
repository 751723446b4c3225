// The pointer as components see it frame by frame, the sticks with the desktop keys and mouse
// mapped onto them, and the scripted taps, strokes and held sticks of the sim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Engine.h"

using namespace purr::platform;

namespace {

// Feeds raw key, mouse and pointer events into Input, steps the engine, and checks what a
// component reads in its Update and what the sticks report. Events wait for the next step to
// become that frame's state, so the tests feed, step and then look. The scripted taps, strokes and
// sticks move the frames on themselves through a step callback, while the watcher keeps a record
// of each one.
constexpr float kStep = 1.0f / 60.0f;

// What a component reading the pointer saw on each frame.
struct Seen {
    bool down, up, held;
    glm::vec2 position;
    GameObject* target;
};

// Adds one entry per Update, so after a clear the index is the number of frames passed. Up and
// down last a single frame and would be lost to a test that looked only at the end.
class PointerWatcher : public Component {
public:
    std::vector<Seen> frames;

protected:
    void Update() override {
        const Input& in = Input::Of(engine());
        frames.push_back({in.PointerDown(), in.PointerUp(), in.PointerHeld(), in.PointerPosition(), in.PointerTarget()});
    }
};

class InputTest : public ::testing::Test {
protected:
    // The reference is bound to the engine's own Input, which is why the engine must be declared
    // ahead of it.
    InputTest() : input(Input::Of(engine)) { watcher = &engine.CreateGameObject("watcher").AddComponent<PointerWatcher>(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    // Captures the fixture, so the callback must not be kept beyond the test.
    InputScript::StepFn Stepper() {
        return [this] { Step(); };
    }

    ManualClock clock;
    Engine engine{clock, 5};
    Input& input;
    PointerWatcher* watcher;
};

TEST_F(InputTest, APressAndReleaseWithinOneFrameShowOnTwoFrames) {
    Step();  // the watcher starts
    // Drops the frame that started the watcher, so entry 0 is the frame of the press.
    watcher->frames.clear();
    input.FeedPointerPress({10, 20});
    // Both events arrive before a step, yet the release is held back for the next frame. Otherwise
    // a quick tap could pass without any frame seeing it held.
    input.FeedPointerRelease({12, 20});
    Step(3);
    ASSERT_EQ(watcher->frames.size(), 3u);
    EXPECT_TRUE(watcher->frames[0].down && watcher->frames[0].held && !watcher->frames[0].up);
    EXPECT_EQ(watcher->frames[0].position, glm::vec2(10, 20));
    EXPECT_TRUE(watcher->frames[1].up && !watcher->frames[1].held && !watcher->frames[1].down);
    EXPECT_EQ(watcher->frames[1].position, glm::vec2(12, 20));
    EXPECT_FALSE(watcher->frames[2].up || watcher->frames[2].down || watcher->frames[2].held);
}

TEST_F(InputTest, KeysWalkAndTurnAddedToTheWidgetWithinItsRange) {
    // Keys and widget are summed, then limited on each axis: D with a widget at 0.5 makes 1.5 and
    // gives 1, while y keeps its 0.5. Two keys give the corner (-1, -1), not a vector of length 1,
    // and opposite keys cancel.
    struct Case {
        std::vector<Key> keys;
        Stick stick;
        glm::vec2 widget;
        glm::vec2 expected;
    } cases[] = {
        {{Key::W}, Stick::Move, {0, 0}, {0, 1}},
        {{Key::A, Key::S}, Stick::Move, {0, 0}, {-1, -1}},
        {{Key::W, Key::S}, Stick::Move, {0, 0}, {0, 0}},
        {{}, Stick::Move, {0.3f, -0.4f}, {0.3f, -0.4f}},
        {{Key::D}, Stick::Move, {0.5f, 0.5f}, {1, 0.5f}},
        {{Key::Up}, Stick::Move, {0, 0}, {0, 0}},
        {{Key::Left}, Stick::Rotate, {0, 0}, {-1, 0}},
        {{Key::Right, Key::Up}, Stick::Rotate, {0, 0}, {1, 1}},
        {{Key::Down}, Stick::Rotate, {0.2f, 0}, {0.2f, -1}},
        {{Key::W}, Stick::Rotate, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        for (Key k : c.keys) input.FeedKey(k, true);
        input.SetStickValue(c.stick, c.widget);
        Step();
        EXPECT_EQ(input.StickValue(c.stick), c.expected);
        // The cases share one Input, so a key left down would leak into the next.
        for (Key k : c.keys) input.FeedKey(k, false);
        input.SetStickValue(c.stick, {0, 0});
        Step();
        EXPECT_EQ(input.StickValue(c.stick), glm::vec2(0, 0)) << "released";
    }
}

TEST_F(InputTest, ARightDragTurnsTheRotateStickAndTheLeftButtonIsThePointer) {
    input.FeedMouseButton(MouseButton::Right, true, {100, 100});
    input.FeedMouseMove({106, 100});
    Step();
    // The stick is the distance moved divided by the pixels for a full stick, here 6 pixels to the
    // right.
    EXPECT_EQ(input.StickValue(Stick::Rotate), glm::vec2(6.0f / Input::kDragPixelsForFullStick, 0));
    EXPECT_FALSE(input.PointerHeld()) << "the right button is not the pointer";
    // 40 pixels up the screen, where y grows downwards, so the sign is turned round. The x has not
    // changed since the last frame and gives 0.
    input.FeedMouseMove({106, 60});
    Step();
    EXPECT_EQ(input.StickValue(Stick::Rotate), glm::vec2(0, 1)) << "dragging up looks up, clamped";
    Step();
    // The drag counts movement within the frame, not the distance from where the button went down.
    EXPECT_EQ(input.StickValue(Stick::Rotate), glm::vec2(0, 0)) << "a still mouse turns nothing";
    input.FeedMouseButton(MouseButton::Right, false, {106, 60});
    input.FeedMouseButton(MouseButton::Left, true, {50, 50});
    input.FeedMouseMove({80, 50});
    Step();
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.StickValue(Stick::Rotate), glm::vec2(0, 0)) << "a left drag moves the pointer only";
}

TEST_F(InputTest, AWheelNotchIsAFullZoomForItsTime) {
    const int frames = static_cast<int>(Input::kWheelNotchSeconds / kStep + 0.5f);
    for (float notch : {1.0f, -1.0f}) {
        input.FeedWheel(notch);
        int zooming = 0;
        // Runs three times the expected length, so a zoom that lasts too long is caught as well as
        // one that ends early.
        for (int i = 0; i < 3 * frames; ++i) {
            Step();
            if (input.StickValue(Stick::Zoom).y == notch) ++zooming;
        }
        EXPECT_EQ(zooming, frames) << "notch " << notch;
    }
}

TEST_F(InputTest, LosingFocusLetsGoOfEverything) {
    input.FeedKey(Key::W, true);
    input.FeedPointerPress({5, 5});
    Step();
    // The real key-up and release may go to another window, so the stick and the pointer are let
    // go here; the pointer still shows an ordinary release on the next frame.
    input.FeedFocusLost();
    Step();
    EXPECT_EQ(input.StickValue(Stick::Move), glm::vec2(0, 0));
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
}

TEST_F(InputTest, ATapWithoutACameraHandsOverTheObjectFoundByNameOrTag) {
    GameObject& pet = engine.CreateGameObject("Tama");
    pet.SetTag("Cat");
    Step();
    for (const char* key : {"Tama", "Cat"}) {
        watcher->frames.clear();
        // The script returns an empty string on success and a reason otherwise. With no resolver
        // set, the press goes to the middle of the screen and carries the object itself.
        EXPECT_EQ(InputScript::Tap(engine, key, Stepper()), "");
        // The tap runs its own two frames, press and release, with no step from the test.
        ASSERT_EQ(watcher->frames.size(), 2u) << key;
        EXPECT_TRUE(watcher->frames[0].down) << key;
        EXPECT_EQ(watcher->frames[0].target, &pet) << key;
        EXPECT_EQ(watcher->frames[0].position, input.ScreenSize() * 0.5f);
        EXPECT_TRUE(watcher->frames[1].up) << key;
        EXPECT_EQ(watcher->frames[1].target, &pet) << "still there on the frame of release";
        Step();
        EXPECT_EQ(input.PointerTarget(), nullptr) << "and gone after";
    }
    EXPECT_NE(InputScript::Tap(engine, "Nobody", Stepper()), "");
}

TEST_F(InputTest, WithACameraTheTapAimsAtTheScreenPointAndFailsOffScreen) {
    GameObject& ball = engine.CreateGameObject("Ball");
    GameObject& far = engine.CreateGameObject("Far");
    // Stands in for a camera: a point means the object is visible there, and no value means it is
    // off screen, which makes the tap fail with a reason.
    input.SetScreenPointResolver([&](const GameObject& o) -> std::optional<glm::vec2> {
        if (&o == &far) return std::nullopt;
        return glm::vec2(321, 123);
    });
    Step();
    watcher->frames.clear();
    EXPECT_EQ(InputScript::Tap(engine, "Ball", Stepper()), "");
    ASSERT_FALSE(watcher->frames.empty());
    EXPECT_EQ(watcher->frames[0].position, glm::vec2(321, 123));
    EXPECT_EQ(watcher->frames[0].target, nullptr) << "game code casts its own ray";
    EXPECT_NE(InputScript::Tap(engine, "Far", Stepper()), "");
    (void)ball;
}

TEST_F(InputTest, AStrokeMovesTheHeldFingerOnEveryFrameOfItsTime) {
    engine.CreateGameObject("Tama");
    Step();
    watcher->frames.clear();
    EXPECT_EQ(InputScript::Stroke(engine, "Tama", 120, Stepper()), "");
    int moving = 0;
    // Starts at 1 because each frame is compared with the one before. The release frame is not
    // held, so it does not count as movement.
    for (size_t i = 1; i < watcher->frames.size(); ++i)
        if (watcher->frames[i].held && watcher->frames[i].position != watcher->frames[i - 1].position) ++moving;
    EXPECT_EQ(moving, 120);
    EXPECT_TRUE(watcher->frames.front().down);
    EXPECT_TRUE(watcher->frames.back().up);
}

TEST_F(InputTest, AHeldStickLastsItsFramesAndNamesAreChecked) {
    struct Case {
        const char* name;
        Stick stick;
    } cases[] = {{"move", Stick::Move}, {"rotate", Stick::Rotate}, {"zoom", Stick::Zoom}};
    for (const auto& c : cases) {
        int held = 0;
        // The callback steps first and then reads the stick, so the count is of frames that really
        // saw the value.
        const std::string why = InputScript::HoldStick(engine, c.name, {0.5f, -1}, 30, [&] {
            Step();
            if (input.StickValue(c.stick) == glm::vec2(0.5f, -1)) ++held;
        });
        EXPECT_EQ(why, "");
        EXPECT_EQ(held, 30) << c.name;
        // Checked straight after the call, so the script itself has to bring the stick back to
        // zero.
        EXPECT_EQ(input.StickValue(c.stick), glm::vec2(0, 0)) << c.name << " let go";
    }
    // Names are matched by case: "move" works and "Move" is refused with a reason.
    EXPECT_NE(InputScript::HoldStick(engine, "Move", {1, 0}, 1, Stepper()), "");
}

}  // namespace
