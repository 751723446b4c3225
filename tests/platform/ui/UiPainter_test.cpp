// The painter on a real GL context: a widget whose place is not a number is left out (the
// toolkit's shape code would crash on it) and named once, the rest of the screen is still drawn,
// and the frame check reports it. Skipped where no GL context can be had.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/render/GlContext.h"
#include "platform/scene/Engine.h"
#include "platform/time/Clock.h"
#include "platform/ui/GameView.h"
#include "platform/ui/Widget.h"

using namespace purr::platform;

namespace {

TEST(UiPainterTest, AWidgetAtANonNumberPlaceIsNotDrawnAndTheFrameSaysSo) {
    std::string why;
    if (!GlContext::Shared(GlApi::Desktop, &why)) GTEST_SKIP() << why;
    ManualClock clock;
    Engine engine(clock, 1);
    GameObject& canvas = engine.CreateGameObject("Canvas");
    GameObject& card = engine.CreateGameObject("card", &canvas.transform());
    card.AddComponent<Panel>();
    GameObject& ok = engine.CreateGameObject("OKBtn", &card.transform());
    ok.AddComponent<Button>().label = "OK";
    engine.Step(1.0f / 60);

    std::string problems;
    ASSERT_TRUE(DrawFrameChecked(engine, 0.5f, problems, &why)) << why;
    EXPECT_EQ(problems, "");

    // Scale 0 is a sound pop-in start; a NaN scale is what a broken layout would hand over.
    card.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(DrawFrameChecked(engine, 0.5f, problems, &why));
    EXPECT_EQ(problems, "");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    card.transform().SetLocalScale({nan, nan, 1.0f});
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(DrawFrameChecked(engine, 0.5f, problems, &why));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(problems.find("2 widgets with a rectangle that is not a number (first \"card\")"), std::string::npos)
        << problems;
    // One line per widget, not one per frame.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_NE(log.find("\"OKBtn\""), std::string::npos) << log;
}

}  // namespace
