// The advert banner at the top right never lies over what a player needs: on the play screen and
// its dialogs, the creation screens, the shop, the dress-up editor and its name dialog, and the
// furniture editor, no button, field or text drawn above the last dimmer meets the banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/render/Camera.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

using platform::UiRect;
using testing::PlayPet;

class BannerCoverTest : public testing::PlayPetsFixture {
  protected:
    bool InBanner(const platform::Widget& w) {
        for (const platform::Transform* t = &w.transform(); t; t = t->Parent())
            if (t->Owner().Name().rfind("adBanner_", 0) == 0) return true;
        return false;
    }
    // What the banner covers of the screen as it is now: the names of the needed widgets under it.
    std::vector<std::string> UnderTheBanner() {
        const std::vector<platform::WidgetPlacement> layout = platform::UiSystem::Of(E()).Layout();
        UiRect banner;
        bool found = false;
        for (const auto& p : layout)
            if (p.visible && p.widget->gameObject().Name().rfind("adBanner_", 0) == 0) {
                banner = p.rect;
                found = true;
            }
        EXPECT_TRUE(found) << "no banner shows";
        // Only what is drawn above the last dimmer counts: the rest waits behind a dialog.
        size_t from = 0;
        const glm::vec2 screen = platform::ScreenSize(E());
        for (size_t i = 0; i < layout.size(); ++i) {
            const auto& p = layout[i];
            if (p.visible && !p.overlay && !InBanner(*p.widget) && p.widget->blocksPointer &&
                p.rect.Size().x >= screen.x * 0.95f && p.rect.Size().y >= screen.y * 0.95f)
                from = i;
        }
        std::vector<std::string> out;
        for (size_t i = from; i < layout.size(); ++i) {
            const auto& p = layout[i];
            if (!p.visible || InBanner(*p.widget)) continue;
            const platform::Widget* w = p.widget;
            const auto* label = dynamic_cast<const platform::Label*>(w);
            const bool needed = dynamic_cast<const platform::Button*>(w) || dynamic_cast<const platform::Toggle*>(w) ||
                                dynamic_cast<const platform::InputField*>(w) ||
                                dynamic_cast<const platform::Joystick*>(w) || (label && !label->text.empty());
            if (needed && !p.rect.Intersect(p.clip).Intersect(banner).Empty()) out.push_back(w->gameObject().Name());
        }
        return out;
    }
    void Click(const std::string& name) {
        auto* b = platform::FindShownWidget<platform::Button>(E(), name);
        ASSERT_NE(b, nullptr) << name << " is not shown";
        b->Click();
        Run(1.0);
    }
    void CloseAdvert() {
        if (auto* close = platform::FindShownWidget<platform::Button>(E(), "adCloseBtn")) close->Click();
        Run(0.5);
    }
};

TEST_F(BannerCoverTest, NothingAPlayerNeedsLiesUnderTheBanner) {
    OpenPlay({PlayPet{.shape = 1, .level = 6}});
    Run(4.0);
    CloseAdvert();
    ASSERT_TRUE(platform::BannerShowing(E()));
    using Names = std::vector<std::string>;
    EXPECT_EQ(UnderTheBanner(), Names{}) << "the play screen";
    for (const char* open : {"MenuBtn", "HelpBtn", "BookBtn", "MoveBtn"}) {
        Click(open);
        EXPECT_EQ(UnderTheBanner(), Names{}) << open;
        // Back to the bare play screen for the next one.
        E().Scenes().LoadScene("PlayScene");
        Run(1.0);
        CloseAdvert();
    }
    struct Place {
        const char* button;
        const char* scene;
        const char* dialog;  // opened there, or null
    };
    for (const Place& p : {Place{"LocationEditBtn", "LocationEdit", nullptr}, Place{"EditBtn", "Edit", "EditNameBtn"},
                           Place{"CartBtn", "Buy", nullptr}}) {
        Click(p.button);
        ASSERT_TRUE(RunUntilScene(p.scene));
        Run(1.0);
        CloseAdvert();
        EXPECT_EQ(UnderTheBanner(), Names{}) << p.scene;
        if (p.dialog) {
            Click(p.dialog);
            EXPECT_EQ(UnderTheBanner(), Names{}) << p.scene << " with " << p.dialog;
        }
        E().Scenes().LoadScene("PlayScene");
        ASSERT_TRUE(RunUntilScene("PlayScene"));
        Run(1.0);
        CloseAdvert();
    }
    E().Scenes().LoadScene("Making");
    ASSERT_TRUE(RunUntilScene("Making"));
    Run(1.0);
    EXPECT_EQ(UnderTheBanner(), Names{}) << "the first creation screen";
}

}  // namespace
}  // namespace purr
