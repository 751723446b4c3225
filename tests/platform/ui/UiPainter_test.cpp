// The painter on a real GL context: a widget whose place is not a number is left out (the
// toolkit's shape code would crash on it) and named once, the rest of the screen is still drawn,
// and the frame check reports it. Skipped where no GL context can be had.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>
#include <string>

#include "platform/render/GlContext.h"
#include "platform/scene/Engine.h"
#include "platform/time/Clock.h"
#include "platform/ui/GameView.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetFade.h"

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

// A 400 x 200 card in the middle of a 1280 x 720 frame of one colour, painted alone; RGB rows.
struct CardShot {
    glm::ivec2 size{1280, 720};
    std::vector<std::uint8_t> rgba;
    glm::ivec3 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * size.x + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

const glm::ivec3 kBackground{100, 150, 200};

const Color kBackgroundColor{kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1.0f};

// One offscreen view for the whole run, never freed (no GL at teardown).
GameView* SharedView(std::string* why) {
    static GameView* view = nullptr;
    if (!GlContext::Shared(GlApi::Desktop, why)) return nullptr;
    if (!view) view = GameView::Create(1.0f, why).release();
    return view;
}

// A 400 x 200 card centred at `anchor` of the canvas.
Panel& AddCard(Engine& engine, GameObject& canvas, glm::vec2 anchor, float fade) {
    GameObject& card = engine.CreateGameObject("card", &canvas.transform());
    auto& panel = card.AddComponent<Panel>();
    panel.rect = RectLayout::At(anchor, {400.0f, 200.0f});
    panel.rect.pivot = {0.5f, 0.5f};
    if (fade < 1.0f) card.AddComponent<WidgetFade>().alpha = fade;
    return panel;
}

bool PaintCard(CardShot& shot, bool shadow, float fade, std::string* why) {
    GameView* view = SharedView(why);
    if (!view) return false;
    ManualClock clock;
    Engine engine(clock, 1);
    GameObject& canvas = engine.CreateGameObject("Canvas");
    AddCard(engine, canvas, {0.5f, 0.5f}, fade).shadow = shadow;
    engine.Step(1.0f / 60);
    Renderer& r = view->renderer();
    r.BeginOffscreen(shot.size, 0);
    r.Clear(kBackgroundColor, shot.size);
    view->painter().Paint(engine, glm::vec2(shot.size), shot.size);
    shot.rgba = r.ReadPixels(shot.size);
    r.EndOffscreen();
    return shot.rgba.size() == static_cast<std::size_t>(shot.size.x) * shot.size.y * 4;
}

int Darkness(glm::ivec3 c) { return (kBackground.r - c.r) + (kBackground.g - c.g) + (kBackground.b - c.b); }

TEST(UiPainterTest, ACardIsCreamAndRoundWithASoftShadowBelowIt) {
    std::string why;
    CardShot shot;
    if (!PaintCard(shot, true, 1.0f, &why)) GTEST_SKIP() << why;
    // The card spans x 440..840, y 260..460 with 28-unit corners.
    const glm::ivec3 cream{255, 248, 236};
    for (auto [x, y] : {std::pair{640, 360}, {442, 360}, {640, 262}, {640, 458}, {838, 300}, {452, 272}, {828, 448}})
        EXPECT_LE(glm::length(glm::vec3(shot.At(x, y) - cream)), 2.0f) << "inside the card at " << x << "," << y;
    // Corners are round: the box's corner pixels show what is behind (the top ones have no shadow).
    for (auto [x, y] : {std::pair{441, 261}, {838, 261}})
        EXPECT_LE(glm::length(glm::vec3(shot.At(x, y) - kBackground)), 2.0f) << "corner at " << x << "," << y;
    // The shadow lies under the bottom edge, faint, fading out downwards, gone past its reach.
    const int near = Darkness(shot.At(640, 463)), mid = Darkness(shot.At(640, 468)), far = Darkness(shot.At(640, 473));
    EXPECT_GT(near, mid);
    EXPECT_GT(mid, far);
    EXPECT_GT(far, 0);
    EXPECT_LT(near, 120) << "a soft shadow, not a dark band";
    EXPECT_EQ(Darkness(shot.At(640, 480)), 0);
    EXPECT_EQ(Darkness(shot.At(640, 250)), 0) << "no shadow above the card";
    // Down the sides it shows just outside the card, below the top corner.
    EXPECT_GT(Darkness(shot.At(437, 380)), 0);
    EXPECT_GT(Darkness(shot.At(843, 380)), 0);
    EXPECT_EQ(Darkness(shot.At(430, 380)), 0);
}

TEST(UiPainterTest, AFadedCardShowsItsShadowThroughIt) {
    // Under an opaque card the shadow is hidden and need not be drawn; under a faded one it shows.
    std::string why;
    CardShot with, without;
    if (!PaintCard(with, true, 0.5f, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(PaintCard(without, false, 0.5f, &why)) << why;
    for (auto [x, y] : {std::pair{640, 360}, {640, 440}, {460, 400}})
        EXPECT_GT(Darkness(with.At(x, y)) - Darkness(without.At(x, y)), 3) << "at " << x << "," << y;
    EXPECT_EQ(Darkness(with.At(640, 261)), Darkness(without.At(640, 261))) << "the shadow starts below the top edge";
}

// Widgets with shadows of each kind (a card, a pill button, a square button, a toggle) painted
// alone on a plain frame of `size`, `frames` times; the last frame's pixels and cost.
struct ShadowShot {
    std::vector<std::uint8_t> rgba;
    UiDrawCost cost;
};

bool PaintShadows(glm::ivec2 size, glm::vec2 points, float fade, bool baked, int frames, ShadowShot& shot,
                  std::string* why) {
    GameView* view = SharedView(why);
    if (!view) return false;
    ManualClock clock;
    Engine engine(clock, 1);
    GameObject& canvas = engine.CreateGameObject("Canvas");
    AddCard(engine, canvas, {0.3f, 0.5f}, fade);
    GameObject& pill = engine.CreateGameObject("pill", &canvas.transform());
    pill.AddComponent<Button>().rect = RectLayout::At({0.72f, 0.3f}, {240.0f, 88.0f});
    GameObject& square = engine.CreateGameObject("square", &canvas.transform());
    auto& squareButton = square.AddComponent<Button>();
    squareButton.rect = RectLayout::At({0.72f, 0.6f}, {180.0f, 150.0f});
    squareButton.cornerRadius = 20.0f;
    GameObject& toggle = engine.CreateGameObject("toggle", &canvas.transform());
    toggle.AddComponent<Toggle>().rect = RectLayout::At({0.88f, 0.8f}, {72.0f, 72.0f});
    engine.Step(1.0f / 60);
    Renderer& r = view->renderer();
    view->painter().SetBakedShadows(baked);
    r.BeginOffscreen(size, 0);
    for (int i = 0; i < frames; ++i) {
        r.Clear(kBackgroundColor, size);
        view->painter().Paint(engine, points, size);
    }
    shot.rgba = r.ReadPixels(size);
    shot.cost = view->painter().LastCost();
    r.EndOffscreen();
    view->painter().SetBakedShadows(true);
    return shot.rgba.size() == static_cast<std::size_t>(size.x) * size.y * 4;
}

TEST(UiPainterTest, ABakedShadowLooksAsItsThreeLayersAtEveryScale) {
    // The baked picture is the layers' sum: anywhere on the frame it differs from them by a step
    // or two of 8-bit blending, at UI scales below, at and above the canvas's, faded or not.
    // (A dense screen too: twice the pixels of its points.)
    struct Case {
        glm::ivec2 size;
        float fade;
        float pixelsPerPoint = 1.0f;
    };
    for (const Case& c : {Case{{1280, 720}, 1.0f}, Case{{1920, 1080}, 1.0f}, Case{{854, 480}, 1.0f}, Case{{1280, 720}, 0.5f},
                          Case{{2560, 1440}, 1.0f, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " fade " << c.fade << " x" << c.pixelsPerPoint);
        const glm::vec2 points = glm::vec2(c.size) / c.pixelsPerPoint;
        std::string why;
        ShadowShot layered, baked;
        if (!PaintShadows(c.size, points, c.fade, false, 1, layered, &why)) GTEST_SKIP() << why;
        // A shadow is baked once it has stood still for two frames; the third draws it baked.
        ASSERT_TRUE(PaintShadows(c.size, points, c.fade, true, 3, baked, &why)) << why;
        EXPECT_LT(baked.cost.triangles, layered.cost.triangles) << "the baked shadows were not used";
        EXPECT_LT(baked.cost.pixels, layered.cost.pixels);
        // One layer darkens this frame's blue by about 11 levels: no pixel may be off by most of
        // a layer (a shadow moved or cut short), and the shadows' ink in all must agree closely
        // (their sum blended as one: 1 - (1 - a)^3 of the layers' alpha, not 3a).
        int worst = 0;
        long inkLayered = 0, inkBaked = 0;
        for (std::size_t i = 0; i < baked.rgba.size(); i += 4) {
            for (std::size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(baked.rgba[i + k]) - int(layered.rgba[i + k])));
            // Shadow over the plain frame: a little darker than it in every channel.
            const glm::ivec3 l(layered.rgba[i], layered.rgba[i + 1], layered.rgba[i + 2]);
            const glm::ivec3 b(baked.rgba[i], baked.rgba[i + 1], baked.rgba[i + 2]);
            const auto shadow = [](glm::ivec3 p) { return glm::all(glm::lessThanEqual(p, kBackground)) && Darkness(p) < 100; };
            if (shadow(l) || shadow(b)) inkLayered += Darkness(l), inkBaked += Darkness(b);
        }
        EXPECT_LE(worst, 9);
        EXPECT_NEAR(static_cast<double>(inkBaked), static_cast<double>(inkLayered), inkLayered * 0.02);
    }
}

}  // namespace
