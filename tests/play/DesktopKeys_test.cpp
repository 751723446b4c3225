// The desktop's habits on the play screen: Esc closes the topmost dialog and asks before
// quitting, the controls page lists the keys and the mouse, and the menu's links reach the
// browser (only logged when no browser is set, as in every headless run).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TransMethod.h"
#include "platform/device/Links.h"
#include "platform/input/Input.h"
#include "platform/ui/ShareSheet.h"
#include "platform/ui/Widget.h"
#include "play/BackKey.h"
#include "play/RateDialog.h"
#include "play/UIinPlay.h"
#include "storage/SaveKey.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

using platform::FindShownWidget;

class DesktopKeysTest : public testing::PlayPetsFixture {
  protected:
    void TearDown() override { platform::Links::SetOpener(nullptr); }
    bool Shown(const std::string& name) { return FindShownWidget(E(), name) != nullptr; }
    void Click(const std::string& name) {
        auto* b = FindShownWidget<platform::Button>(E(), name);
        ASSERT_NE(b, nullptr) << name << " is not a shown button";
        EXPECT_TRUE(b->Click()) << name;
        Run(kFrame);
    }
    void Esc() {
        platform::Input::Of(E()).FeedKey(platform::Key::Escape, true);
        Run(kFrame);
        platform::Input::Of(E()).FeedKey(platform::Key::Escape, false);
        Run(kFrame);
    }
};

TEST_F(DesktopKeysTest, EscClosesTheTopmostDialogThenAsksBeforeQuitting) {
    OpenPlay({testing::PlayPet{.shape = 1}});
    ASSERT_NE(E().FindObjectOfType<BackKey>(), nullptr);
    // Every dialog with a close button goes by Esc as by that button.
    for (const char* opener : {"MenuBtn", "HelpBtn"}) {
        SCOPED_TRACE(opener);
        Click(opener);
        Esc();
        EXPECT_FALSE(Shown("menuScreen"));
        EXPECT_FALSE(Shown("helpScreen"));
        EXPECT_FALSE(Shown("quitDialog")) << "closing a dialog does not also ask to quit";
    }
    // A page inside a dialog goes with it: the book closes, not only its list.
    Click("BookBtn");
    ASSERT_TRUE(Shown("actionBookList"));
    Esc();
    EXPECT_FALSE(Shown("bookScreenCard"));
    EXPECT_FALSE(Shown("quitDialog"));
    Click("MenuBtn");
    Click("SettingsBtn");
    Esc();
    EXPECT_FALSE(Shown("settingsDialog"));
    EXPECT_FALSE(Shown("menuScreen"));

    // Controls page: Esc is its OK, which also marks it read.
    Store().SetInt(SaveKey::showedControls, 0);
    E().FindObjectOfType<UIinPlay>()->DispControlsDialog();
    Run(kFrame);
    ASSERT_TRUE(Shown("controlsDialog"));
    Esc();
    EXPECT_FALSE(Shown("controlsDialog"));
    EXPECT_EQ(Store().GetInt(SaveKey::showedControls), 1);

    // Nothing open: the question; Esc again stays, the quit button closes the game.
    Esc();
    EXPECT_TRUE(Shown("quitDialog"));
    EXPECT_FALSE(E().QuitRequested());
    Esc();
    EXPECT_FALSE(Shown("quitDialog"));
    EXPECT_FALSE(E().QuitRequested());
    Esc();
    Click("QuitBtn");
    EXPECT_TRUE(E().QuitRequested());
}

TEST_F(DesktopKeysTest, TheControlsPageListsTheKeysAndTheMouseInsideItsCard) {
    OpenPlay({testing::PlayPet{.shape = 1}});
    Store().SetInt(SaveKey::showedControls, 0);
    E().FindObjectOfType<UIinPlay>()->DispControlsDialog();
    Run(0.5);
    std::string all;
    for (int i = 0; i < 5; ++i)
        if (auto* w = FindShownWidget(E(), "desktopControlsLine" + std::to_string(i))) all += w->Text() + "\n";
    for (const char* key : {"W A S D", "Arrow keys", "right-drag", "wheel", "F11", "F12", "Esc"})
        EXPECT_NE(all.find(key), std::string::npos) << key;
}

TEST_F(DesktopKeysTest, MenuLinksShareAndRateReachTheBrowserWhenOneIsSet) {
    OpenPlay({testing::PlayPet{.shape = 1, .level = 5}});
    // Headless: only the log.
    Click("MenuBtn");
    Click("PPButton");
    std::vector<std::string> opened;
    EXPECT_EQ(Logged("link"), std::vector<std::string>{"https://purrloft.com/privacy"});

    platform::Links::SetOpener([&opened](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    for (const char* b : {"TwitterButton", "YouTubeButton", "EmailButton", "SubscBtn", "RateBtn"}) {
        if (!Shown("menuScreen")) Click("MenuBtn");
        Click(b);
    }
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[2].rfind("mailto:", 0), 0u);
    EXPECT_EQ(opened[4], TransMethod::GetShareURL()) << "rating leads to the store page";
    // Sharing shows the game's own sheet, which Esc closes before anything under it.
    Click("ShareButton");
    ASSERT_TRUE(platform::ShareSheet::IsOpen(E()));
    Esc();
    EXPECT_FALSE(platform::ShareSheet::IsOpen(E()));
    EXPECT_TRUE(Shown("menuScreen"));

    // The rating request: rating opens the store and ends the requests for good.
    opened.clear();
    Esc();  // the menu goes
    ASSERT_FALSE(Shown("menuScreen"));
    Store().SetInt(SaveKey::RateCount, 5);
    E().FindObjectOfType<RateDialog>(true)->Open();
    Run(kFrame);
    Click("RateBtn");
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(Store().GetInt(SaveKey::RateCount), -1);
}

TEST(Links, OnlyWebAndMailAddressesAreHandedToTheDesktop) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {{"https://purrloft.com/links", true}, {"http://example.org", true},
                 {"mailto:support@purrloft.com", true}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},       {"https://", false},
                 {"", false},                          {"/usr/bin/xterm", false}};
    for (const Case& k : cases) EXPECT_EQ(platform::Links::IsOpenable(k.url), k.opens) << k.url;
}

}  // namespace
}  // namespace purr
