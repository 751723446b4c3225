// Scripted headless runs: what a dump shows, restarts on the same data, seeding stored state.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "content/Sim.h"
#include "platform/device/Device.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using nlohmann::json;

// Each test owns a temporary data folder and talks to the sim only through JSON scripts. Run feeds
// a script to a new Sim, hands back the dumps already parsed and leaves the error text in
// `errors`, so a test can check both what was shown and why a step was refused.
class SimTest : public ::testing::Test {
protected:
    // The overrides are reset through a static call, not through a Sim, so they would carry over
    // into the next test. The destructor does it even when an ASSERT ended the test early.
    ~SimTest() override { platform::Device::ResetOverrides(); }

    // Runs the script on a new sim over this test's data folder; returns the dumps.
    std::vector<json> Run(const json& script, std::optional<std::string> lang = "en", bool expectOk = true) {
        SimOptions options;
        options.dataFolder = data.Path();
        options.language = std::move(lang);
        Sim sim(options);
        std::stringstream out, err;
        const bool ok = sim.RunScript(script, out, err);
        // EXPECT, because an ASSERT cannot be used in a function that returns a value. The run
        // goes on after a failure, so callers check the number of dumps before they index into
        // them.
        EXPECT_EQ(ok, expectOk) << err.str();
        errors = err.str();
        std::vector<json> dumps;
        // The sim's output is read as one complete JSON value per line; a line that is anything
        // else makes json::parse throw and fails the test.
        for (std::string line; std::getline(out, line);) dumps.push_back(json::parse(line));
        return dumps;
    }

    // Runs within one test share this folder, so a later Run starts from what an earlier one
    // stored.
    testing::TempFolder data;
    std::string errors;
};

TEST_F(SimTest, OneSecondOnAFreshDataFolder) {
    struct Case { const char* lang; int region; };
    for (Case c : {Case{"en", 0}, Case{"ja", 7}, Case{"ru", 5}, Case{"uk", 5}, Case{"es", 0}}) {
        // The folder is a member, so a new one in mid-test is made by destroying it and
        // constructing another in the same storage. The two lines belong together: the fixture's
        // own destructor later destroys whatever object stands here.
        data.~TempFolder();  // each language boots on a fresh device
        new (&data) testing::TempFolder();
        auto dumps = Run(json::parse(R"([{"run": 1}, {"dump": "boot"}])"), c.lang);
        ASSERT_EQ(dumps.size(), 1u);
        const json& d = dumps[0];
        EXPECT_EQ(d["label"], "boot");
        EXPECT_EQ(d["scene"], "Making") << c.lang;
        const json& p = d["prefs"];
        EXPECT_EQ(p["COIN"], 20000);
        EXPECT_EQ(p["RATE_COUNT"], 9);
        EXPECT_EQ(p["LOCATION"], 0);
        EXPECT_EQ(p["REGION"], c.region) << c.lang;
        for (const char* v : {"VOL_MUSIC", "VOL_SE", "VOL_VOICE"}) EXPECT_EQ(p[v], 1.0) << v;
        EXPECT_TRUE(std::regex_match(p["PLAYER_ID"].get<std::string>(), std::regex("[0-9a-f]{32}")));
        EXPECT_FALSE(p.contains("CAT_INDEX_LAST"));
        EXPECT_EQ(d["files"]["Mission.kv3"]["Col_F"], 1);
        EXPECT_EQ(d["files"]["AssignYard.kv3"]["Slot2"], json::array({3, 0}));
        EXPECT_EQ(d["files"]["HaveFixed.kv3"]["3"], true);
        EXPECT_EQ(d["files"]["HaveFixed.kv3"]["4"], false);
        // The sim's clock starts at 09:00:00, so a run of 1 second ends at 09:00:01.
        EXPECT_EQ(d["time"], "2026-12-22T09:00:01Z");
        for (const char* field : {"ui", "objects", "pets", "log"}) EXPECT_TRUE(d[field].is_array()) << field;
    }
}

TEST_F(SimTest, RestartKeepsThePlayersValuesAndAStoredPetOpensThePlayScene) {
    auto dumps = Run(json::parse(R"([
        {"run": 1},
        {"quit": true},
        {"pref": ["COIN", 42]}, {"pref": ["REGION", 3]}, {"pref": ["CAT_INDEX_LAST", 0]},
        {"save": ["C0.kv3", "Name", "Mugi"]},
        {"start": true},
        {"run": 1},
        {"dump": "second"}
    ])"));
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["scene"], "PlayScene");
    // 42 and 3 differ from the 20000 and 0 that an English first start stores, so a restart that
    // wrote the starting values again would show here.
    EXPECT_EQ(dumps[0]["prefs"]["COIN"], 42);
    EXPECT_EQ(dumps[0]["prefs"]["REGION"], 3);
    EXPECT_EQ(dumps[0]["files"]["C0.kv3"]["Name"], "Mugi");
}

TEST_F(SimTest, SleepMovesOnlyTheClocks) {
    auto dumps = Run(json::parse(R"([{"run": 0.05}, {"dump": "a"}, {"sleep": 3600}, {"dump": "b"}])"));
    ASSERT_EQ(dumps.size(), 2u);
    // After 0.05 seconds the sim is still in Load, while the fresh start above has left it within
    // 1 second. That makes the scene a witness: had frames run during the 3600 seconds, it would
    // have changed.
    EXPECT_EQ(dumps[0]["scene"], "Load");
    EXPECT_EQ(dumps[1]["scene"], "Load") << "no frame ran while asleep";
    // 09:00:00 plus 0.05 plus 3600 seconds. A fraction is printed with seven digits, and left out
    // when the time is a whole second, as in the boot test.
    EXPECT_EQ(dumps[1]["time"], "2026-12-22T10:00:00.0500000Z");
}

TEST_F(SimTest, LoadOpensASceneAndTypedSavesRoundTrip) {
    auto dumps = Run(json::parse(R"([
        {"load": "Buy"},
        {"save": ["General.kv3", "Time", {"datetime": "2026-12-21T23:59:59Z"}]},
        {"save": ["C0.kv3", "NameColor", {"color": [1, 0.5, 0, 1]}]},
        {"save": ["C0.kv3", "Serifs", ["hi", "ねこ"]]},
        {"dump": "shop"}
    ])"));
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["scene"], "Buy");
    EXPECT_EQ(dumps[0]["files"]["General.kv3"]["Time"], "2026-12-21T23:59:59Z");
    // The script gives the integer 1 and the dump is compared with 1.0; json compares numbers by
    // value, so both forms match.
    EXPECT_EQ(dumps[0]["files"]["C0.kv3"]["NameColor"], json::parse("[1.0, 0.5, 0.0, 1.0]"));
    EXPECT_EQ(dumps[0]["files"]["C0.kv3"]["Serifs"], json::parse(R"(["hi", "ねこ"])"));
}

TEST_F(SimTest, BadStepsStopTheRunWithAReason) {
    struct Case { const char* script; const char* says; };
    // `says` is only a part of the message, so the wording around it may change freely.
    for (Case c : {Case{R"([{"fly": 1}])", "unknown step"}, Case{R"([{"click": "noSuchBtn"}])", "noSuchBtn"},
                   Case{R"([{"run": -1}])", "seconds"}, Case{R"([{"load": "Nowhere"}])", "Nowhere"},
                   Case{R"([{"pref": ["COIN"]}])", "pref takes"}, Case{R"([{"quit": true}, {"run": 1}])", "start"},
                   Case{R"({"run": 1})", "array"}, Case{R"([{"save": ["f", "k", {"what": 1}]}])", "cannot store"}}) {
        Run(json::parse(c.script), "en", false);
        EXPECT_NE(errors.find(c.says), std::string::npos) << c.script << " said: " << errors;
    }
}

}  // namespace
}  // namespace purr

namespace purr {
namespace {

// Scenes whose content comes later still lead home, so a player who opens one is never stuck there.
TEST_F(SimTest, EveryUnfinishedSceneLeadsBackToThePlayScene) {
    // The shop and the editors call their way out "Home" (their "Back" steps back inside them); the
    // online room's way home is its home button, there while it still connects.
    for (const auto& [scene, button] : {std::pair{"Buy", "exitBtn"}, {"Edit", "exitBtn"}, {"LocationEdit", "exitBtn"},
                                        {"Online", "HomeBtn"}}) {
        // The pieces must join into valid JSON: "Buy" and "exitBtn" give a load of Buy, 0.2
        // seconds, a dump, a click on exitBtn, 0.5 seconds and a second dump. The stored pref
        // names a last pet, as in the restart test that reaches PlayScene.
        auto dumps = Run(nlohmann::json::parse(std::string(R"([{"pref": ["CAT_INDEX_LAST", 0]}, {"load": ")") + scene +
                                               R"("}, {"run": 0.2}, {"dump": "there"}, {"click": ")" + button +
                                               R"("}, {"run": 0.5}, {"dump": "home"}])"));
        ASSERT_EQ(dumps.size(), 2u) << scene;
        EXPECT_EQ(dumps[0]["scene"], scene);
        EXPECT_EQ(dumps[1]["scene"], "PlayScene") << scene;
    }
}

}  // namespace
}  // namespace purr
