/*
 * Follows analytics events from the game's calls to the JSON lines on disk. The AnalyticsTest
 * cases boot the game and call AnalyticsManager; the JsonLinesSink cases feed the sink directly,
 * with small limits or a blocked folder. Lines reads the file back right after the calls, so an
 * event has to be on disk by the time its call returns. The blocked-folder cases put a plain file
 * where the folder should go, and do so before the sink or the game starts.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/Analytics.h"
#include "services/AnalyticsManager.h"
#include "tests/support/GameFixture.h"

namespace purr::testing {
namespace {

// A line that is not whole JSON makes parse throw and so fails the test. A missing file gives an
// empty list.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

class AnalyticsTest : public GameFixture {};

TEST_F(AnalyticsTest, EveryEventReachesTheFileAsOneJsonLine) {
    StartGame();
    Run(0.1);
    AnalyticsManager::ClickShareBtn();
    AnalyticsManager::GetBonusData("PlayVid");
    AnalyticsManager::FinishRewardVid("Present");
    AnalyticsManager::ScreenShot("PlayScene");
    AnalyticsManager::OnlineLang();
    AnalyticsManager::MissionQuitTime("Col_F2", 73);
    const auto lines = Lines(data.Path() / "analytics" / platform::JsonLinesSink::kFileName);
    const nlohmann::json expected[] = {
        {{"event", "ShareBtn"}, {"params", {{"ShareBtn", "ShareBtn"}}}},
        {{"event", "BonusReward"}, {"params", {{"Step", "PlayVid"}}}},
        {{"event", "FinishRewardVid"}, {"params", {{"Type", "Present"}}}},
        {{"event", "ScreenShot"}, {"params", {{"Type", "PlayScene"}}}},
        {{"event", "OnlineLang"}, {"params", {{"Lang", "En"}}}},
        {{"event", "MissionQuitTime"}, {"params", {{"Col_F2", 73}}}},
    };
    // An exact count: boot must not add events of its own. It is an ASSERT because the loop below
    // indexes both lists by the same number.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["event"], expected[i]["event"]);
        EXPECT_EQ(lines[i]["params"], expected[i]["params"]);
        // The time comes from the fixture's clock, which Run(0.1) moved on by a tenth of a second.
        // No time runs between the calls, so the six stamps are equal.
        EXPECT_EQ(lines[i]["time"], "2026-12-22T09:00:00.1000000Z") << i;
    }
}

TEST_F(AnalyticsTest, TheLanguageIsReportedByItsShortName) {
    // Ukrainian reads as Russian, as every text of the game does.
    for (auto [code, lang] : {std::pair{"ja", "Jp"}, {"es", "Es"}, {"ru", "Ru"}, {"uk", "Ru"}, {"de", "En"}}) {
        // Set before the start, so that the new game comes up in this language.
        language = code;
        StartGame();
        AnalyticsManager::OnlineLang();
        // The rounds share one data folder, so the last line is taken: it is this round's event
        // whatever the earlier ones left.
        EXPECT_EQ(Lines(data.Path() / "analytics" / platform::JsonLinesSink::kFileName).back()["params"]["Lang"],
                  std::string(lang))
            << code;
        QuitGame();
    }
}

TEST(JsonLinesSink, RotatesAtTheLimitAndKeepsTheNewestFiles) {
    TempFolder dir;
    // A limit of 300 bytes and two older files beside the current one. At about 46 bytes a line
    // the 40 events make some 1840 bytes, more than the three files may hold together, so the
    // oldest are lost and the numbers found need not start at 0.
    platform::JsonLinesSink sink(dir.Path(), 300, 2);
    for (int i = 0; i < 40; ++i) sink.SendCustomEvent("Tick", {{"N", std::int64_t{i}}}, "t");
    const auto folder = dir.Path();
    ASSERT_TRUE(std::filesystem::exists(folder / "events.jsonl"));
    ASSERT_TRUE(std::filesystem::exists(folder / "events.1.jsonl"));
    ASSERT_TRUE(std::filesystem::exists(folder / "events.2.jsonl"));
    EXPECT_FALSE(std::filesystem::exists(folder / "events.3.jsonl"));
    // Oldest to newest, without gaps, and each file no more than one line past the limit.
    std::vector<int> seen;
    for (const char* name : {"events.2.jsonl", "events.1.jsonl", "events.jsonl"}) {
        EXPECT_LT(std::filesystem::file_size(folder / name), 300u + 60u) << name;
        for (auto& line : Lines(folder / name)) seen.push_back(line["params"]["N"].get<int>());
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 39);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i - 1] + 1);
}

// A folder that cannot be made (a file stands in its place): events are dropped quietly, a few are
// held for later, and the file is not tried again for every event.
TEST(JsonLinesSink, AnUnreachableFileCostsNothing) {
    TempFolder dir;
    std::ofstream(dir.Path() / "analytics") << "in the way";
    platform::JsonLinesSink sink(dir.Path() / "analytics", 1024, 1);
    for (int i = 0; i < 5000; ++i) sink.SendCustomEvent("Tick", {{"N", std::int64_t{i}}}, "t");
    EXPECT_EQ(sink.Held(), platform::JsonLinesSink::kHeldWhileDown);
    // Held and dropped must add up to the 5000 sent, so no event goes uncounted.
    EXPECT_EQ(sink.Dropped(), 5000u - platform::JsonLinesSink::kHeldWhileDown);
    EXPECT_EQ(sink.Attempts(), 1u) << "a down file is not tried again for every event";
}

TEST(JsonLinesSink, TextThatIsNotUtf8IsReplacedNotThrownOver) {
    TempFolder dir;
    platform::JsonLinesSink sink(dir.Path(), 4096, 1);
    // The bytes ff and fe never occur in UTF-8, and nlohmann's dump throws on such text unless
    // told to replace or ignore it.
    sink.SendCustomEvent("Name", {{"Name", std::string("Mugi\xff\xfe")}}, "t");
    const auto lines = Lines(dir.Path() / "events.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    // Just the readable start is compared, which leaves open what stands in for the bad bytes.
    EXPECT_EQ(lines[0]["params"]["Name"].get<std::string>().substr(0, 4), "Mugi");
}

TEST_F(AnalyticsTest, TheGamePlaysOnWithTheAnalyticsFolderUnreachable) {
    std::ofstream(data.Path() / "analytics") << "in the way";
    StartGame();
    Run(2);
    AnalyticsManager::ClickShareBtn();
    Run(1);
    EXPECT_EQ(SceneName(), "Making");
    // The file in the way must still be a file: the game may not delete it to make its folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(data.Path() / "analytics"));
}

}  // namespace
}  // namespace purr::testing
