// Coroutines and delayed calls on a fixed 1/60 s step: when they resume, and who stops them.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/scene/Engine.h"

using namespace purr::platform;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class Timed : public Component {
public:
    std::vector<std::pair<std::string, std::uint64_t>> marks;  // what happened in which frame
    bool flag = false;
    int depth = 0;

    void Mark(const std::string& what) { marks.emplace_back(what, engine().Time().frameCount); }

    Coroutine Waits() {
        Mark("begin");
        co_await Seconds{0.1};
        Mark("after 0.1s");
        co_await NextFrame{};
        Mark("next frame");
        co_await WaitUntil{[this] { return flag; }};
        Mark("flag");
        co_await Inner();
        Mark("after inner");
    }
    Coroutine Inner() {
        co_await Seconds{0.05};
        Mark("inner");
    }
};

class CoroutineTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order: the engine takes the clock, and holder and
    // timed are references obtained through the engine, so this order must stay.
    ManualClock clock;
    Engine engine{clock};
    GameObject& holder = engine.CreateGameObject("holder");
    Timed& timed = holder.AddComponent<Timed>();

    // Returns the frame of the first mark with that text, or 0 when there is none. A mark is
    // therefore only told apart from "never happened" if it was made after the first step.
    std::uint64_t FrameOf(const std::string& what) {
        for (auto& [w, f] : timed.marks)
            if (w == what) return f;
        return 0;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
};

TEST_F(CoroutineTest, WaitsResumeOnTheExpectedFrames) {
    Frames(1);  // frame 1
    timed.StartCoroutine(timed.Waits());
    EXPECT_EQ(FrameOf("begin"), 1u) << "runs to its first wait at once";
    // 0.1 s is six steps of 1/60 s, so a wait begun in frame 1 ends in frame 7.
    Frames(6);  // 0.1 s later: frame 7
    EXPECT_EQ(FrameOf("after 0.1s"), 7u);
    Frames(1);
    EXPECT_EQ(FrameOf("next frame"), 8u);
    // Frames 9 to 13 pass with the flag down. It is raised between steps, so the condition is
    // first seen true in frame 14.
    Frames(5);
    EXPECT_EQ(FrameOf("flag"), 0u);
    timed.flag = true;
    Frames(1);
    EXPECT_EQ(FrameOf("flag"), 14u);
    Frames(3);  // nested: 0.05 s = 3 frames, then the caller goes on in the same frame
    EXPECT_EQ(FrameOf("inner"), 17u);
    EXPECT_EQ(FrameOf("after inner"), 17u);
    EXPECT_EQ(engine.GetScheduler().CoroutineCount(), 0u);
}

TEST_F(CoroutineTest, TimeScaleStretchesSecondsButNotFrames) {
    engine.SetTimeScale(0.5f);
    Frames(1);
    timed.StartCoroutine(timed.Waits());
    Frames(11);
    EXPECT_EQ(FrameOf("after 0.1s"), 0u);
    // At half speed a step adds 1/120 s, so 0.1 s takes twelve steps: still waiting in frame 12,
    // resumed in frame 13.
    Frames(1);
    EXPECT_EQ(FrameOf("after 0.1s"), 13u);
}

TEST_F(CoroutineTest, DestroyingTheOwnerStopsCoroutinesAndInvokes) {
    int calls = 0;
    timed.StartCoroutine(timed.Waits());
    timed.Invoke(0.5, [&] { ++calls; });
    engine.Destroy(&holder);
    // One second, twice the delay of the call. The checks below read only the local counter and
    // the scheduler, because timed belonged to the destroyed object.
    Frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.GetScheduler().CoroutineCount(), 0u);
}

TEST_F(CoroutineTest, DisablingOrDeactivatingDoesNotCancel) {
    int calls = 0;
    timed.Invoke(0.1, [&] { ++calls; });
    timed.StartCoroutine(timed.Waits());
    timed.SetEnabled(false);
    holder.SetActive(false);
    Frames(8);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(FrameOf("after 0.1s"), 0u);
}

TEST_F(CoroutineTest, InvokeTimingAndRepeat) {
    std::vector<std::uint64_t> once, repeat;
    timed.Invoke(0.7, [&] { once.push_back(engine.Time().frameCount); });
    timed.InvokeRepeating(0.5, 0.25, [&] { repeat.push_back(engine.Time().frameCount); });
    Frames(60);
    EXPECT_EQ(once, (std::vector<std::uint64_t>{42}));
    // The first call comes after 0.5 s, which is 30 frames, and the rest follow every 0.25 s,
    // which is 15 frames.
    EXPECT_EQ(repeat, (std::vector<std::uint64_t>{30, 45, 60}));
    timed.CancelInvoke();
    Frames(60);
    EXPECT_EQ(repeat.size(), 3u);
    EXPECT_FALSE(timed.IsInvoking());
}

TEST_F(CoroutineTest, StopFromInsideAndStopById) {
    struct SelfStopper : Component {
        int steps = 0;
        Coroutine Loop() {
            for (;;) {
                // The stop comes from within the running body, which still goes on to the co_await
                // below and must not be resumed from there. Step 1 runs inside StartCoroutine and
                // steps 2 and 3 in the first two frames, so the other eight frames add nothing.
                if (++steps == 3) StopAllCoroutines();
                co_await NextFrame{};
            }
        }
    };
    auto& s = holder.AddComponent<SelfStopper>();
    s.StartCoroutine(s.Loop());
    Frames(10);
    EXPECT_EQ(s.steps, 3);

    auto id = timed.StartCoroutine(timed.Waits());
    EXPECT_TRUE(engine.GetScheduler().IsRunning(id));
    timed.StopCoroutine(id);
    EXPECT_FALSE(engine.GetScheduler().IsRunning(id));
    Frames(10);
    EXPECT_EQ(FrameOf("after 0.1s"), 0u);
}

}  // namespace
