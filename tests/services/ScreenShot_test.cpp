#include <filesystem>
#include <fstream>

#include "core/TransMethod.h"
#include "platform/diag/EventLog.h"
#include "platform/render/GlContext.h"
#include "platform/ui/ShareSheet.h"
#include "services/ScreenShot.h"
#include "storage/SaveKey.h"
#include "tests/play/PlayScreenFixture.h"

namespace purr::testing {
namespace {

class ShareTest : public PlayScreenFixture {
protected:
    void Seed() override { Store().SetInt(SaveKey::showedControls, 1); }
    bool SheetOpen() { return platform::ShareSheet::IsOpen(Host().engine()); }
    // The link as the sheet shows it, without the breaks it takes to fit.
    std::string Link() {
        std::string t = TextOf("shareLinkTxt");
        std::erase(t, '\n');
        return t;
    }
    bool Logged(const std::string& kind, const std::string& part) {
        for (auto& e : platform::EventLog::Drain())
            if (e.kind == kind && e.name.find(part) != std::string::npos) return true;
        return false;
    }
};

// The picture of the screen goes to the data folder and the sheet shows it with the store link;
// its folder button opens (here: logs) the data folder.
TEST_F(ShareTest, TheScreenshotButtonSharesAPictureOfTheScreen) {
    std::string why;
    if (!platform::GlContext::Shared(platform::GlApi::Desktop, &why)) GTEST_SKIP() << why;
    OpenPlay();
    Run(2);
    platform::EventLog::Drain();
    Click("ShotBtn");
    Run(0.5);
    const auto file = data.Path() / ScreenShot::kFileName;
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(SheetOpen());
    EXPECT_NE(Shown("sharePicture"), nullptr);
    EXPECT_EQ(Link(), TransMethod::GetShareURL());
    EXPECT_EQ(TextOf("shareFileTxt"), "purrloft.png");
    EXPECT_TRUE(Logged("analytics", "ScreenShot"));
    Click("shareFolderBtn");
    EXPECT_TRUE(Logged("folder", data.Path().string()));
    Click("shareCloseBtn");
    Run(0.1);
    EXPECT_FALSE(SheetOpen());
}

// A picture that cannot be written: no sheet, the game goes on.
TEST_F(ShareTest, APictureThatCannotBeWrittenOpensNoSheet) {
    OpenPlay();
    std::filesystem::create_directories(data.Path() / ScreenShot::kFileName / "in-the-way");
    Click("ShotBtn");
    Run(ScreenShot::kGiveUpSeconds + 1);
    EXPECT_FALSE(SheetOpen());
    EXPECT_EQ(SceneName(), "PlayScene");
    Click("ShotBtn");  // and the button works again
}

TEST_F(ShareTest, TheMenusShareButtonSharesTheStoreLink) {
    OpenPlay();
    platform::EventLog::Drain();
    Click("MenuBtn");
    Click("ShareButton");
    ASSERT_TRUE(SheetOpen());
    EXPECT_EQ(Link(), TransMethod::GetShareURL());
    EXPECT_EQ(Shown("sharePicture"), nullptr);
    EXPECT_EQ(Shown("shareFolderBtn"), nullptr);
    EXPECT_TRUE(Logged("analytics", "ShareBtn"));
}

}  // namespace
}  // namespace purr::testing
