// When a widget's shadow gets baked into the font atlas: only once it has stood still for two
// painted frames (a pop-in changes it every frame, and each bake rebuilds the whole atlas), and
// never past the atlas budget, the longest unseen ones going first.
#include <gtest/gtest.h>

#include <imgui.h>

#include <vector>

#include "platform/ui/imgui/SoftShadow.h"
#include "platform/ui/imgui/UiFonts.h"

using namespace purr::platform::ui_impl;

namespace {

// Fonts with an atlas of their own.
struct Atlas {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* context = ImGui::CreateContext();
    UiFonts fonts;
    Atlas() {
        ImGui::SetCurrentContext(context);
        fonts.Load(1.0f);
    }
    ~Atlas() {
        ImGui::DestroyContext(context);
        ImGui::SetCurrentContext(previous);
    }
};

ShadowKey Key(float rounding, float scale = 1.0f) {
    ShadowKey k;
    EXPECT_TRUE(ShadowKeyOf(scale, rounding, 400.0f, 200.0f, &k));
    return k;
}

TEST(SoftShadowBakeTest, AShadowIsBakedOnceItStandsStillForTwoFrames) {
    struct Case {
        const char* what;
        std::vector<float> roundings;  // the shadow's corners in frames 1, 2, ... (0: not drawn)
        bool baked;
    };
    const Case cases[] = {
        {"still", {20, 20}, true},
        {"still after a pop-in", {5, 9, 14, 20, 20}, true},
        {"changing every frame", {5, 9, 14, 20, 26, 33}, false},
        {"seen in frames apart", {20, 0, 20, 0, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Atlas atlas;
        UiFonts& fonts = atlas.fonts;
        std::uint64_t frame = 0;
        bool rebuilt = false;
        for (float r : c.roundings) {
            ++frame;
            rebuilt |= fonts.Refresh();
            if (r > 0 && !fonts.FindShadow(Key(r), frame)) fonts.SeenShadow(Key(r), frame);
        }
        rebuilt |= fonts.Refresh();
        EXPECT_EQ(rebuilt, c.baked);
        const UiFonts::BakedShadow* s = fonts.FindShadow(Key(c.roundings.back() > 0 ? c.roundings.back() : 20), frame + 1);
        EXPECT_EQ(s != nullptr, c.baked);
    }
}

TEST(SoftShadowBakeTest, BakedShadowsStayWithinTheBudgetAndTheLongestUnseenGo) {
    Atlas atlas;
    UiFonts& fonts = atlas.fonts;
    // Big shadows, each standing still for two frames in turn: far more than the budget holds.
    std::uint64_t frame = 0;
    std::vector<ShadowKey> keys;
    for (int i = 0; i < 24; ++i) {
        keys.push_back(Key(40.0f + static_cast<float>(i), 2.0f));
        for (int k = 0; k < 2; ++k) {
            ++frame;
            fonts.Refresh();
            fonts.FindShadow(keys.front(), frame);  // the first stays on screen all along
            if (!fonts.FindShadow(keys.back(), frame)) fonts.SeenShadow(keys.back(), frame);
        }
        fonts.Refresh();
        EXPECT_NE(fonts.FindShadow(keys.back(), frame), nullptr) << "the newest, after " << i + 1;
        EXPECT_NE(fonts.FindShadow(keys.front(), frame), nullptr) << "the one on screen, after " << i + 1;
    }
    EXPECT_EQ(fonts.FindShadow(keys[1], frame), nullptr) << "the longest unseen went";
    int texels = 0;
    for (const ShadowKey& key : keys)
        if (const auto* s = fonts.FindShadow(key, frame)) texels += s->tile.cols * s->tile.rows;
    EXPECT_LE(texels, UiFonts::kShadowBudget);
    EXPECT_GT(texels, UiFonts::kShadowBudget / 2) << "the budget is used, not emptied";
}

}  // namespace
