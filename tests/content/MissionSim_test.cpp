// The mission course end to end through the sim: what each course hides and pays, the gauge
// spent on entering, leaving in the middle, the one hint offer, and course 5 cleared by an
// autopilot on the stick.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Sim.h"
#include "platform/device/Device.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using nlohmann::json;

// Plays mission courses through a Sim fed with a JSON script and checks the dumps it prints. A
// Course says what is stored beforehand; Run turns it into save and pref steps, walks from the
// play scene into the course, then appends the test's own steps. Run adds two dumps itself, so
// dumps[0] is the play scene before entering, dumps[1] the course just entered, and a test's own
// dumps start at index 2. The small static helpers read coins, open courses and widgets out of one
// dump.
struct Course {
    // Also the ending of the button that is clicked to enter, "ToMissionBtn_Col_F1" for this one.
    std::string name = "Col_F1";
    int open = 1;      // the stored "Col_F"
    int exp = 3600;    // level 4
    int gauge = 600;   // the locked pet's mission gauge
    // Left null, no ads step is written at all and the networks keep their default behaviour.
    json ads = nullptr;  // the local advert networks' behaviour from the start
};

class MissionSimTest : public ::testing::Test {
  protected:
    // The overrides are reset through a static call, not by a Sim going away, so this keeps one
    // test's settings from reaching the next, also when the test failed.
    ~MissionSimTest() override {
        platform::Device::ResetOverrides();
    }

    // A stored pet with a full gauge, the play scene, the course picked, then `steps`.
    std::vector<json> Run(const Course& c, const json& steps, std::uint64_t seed = 1, const char* lang = "en") {
        // Ads, saves and prefs all go in ahead of the first run step, so the play scene comes up
        // with the pet and the open courses already stored.
        json script = json::array();
        if (!c.ads.is_null()) script.push_back({{"ads", c.ads}});
        // Only the first entry spells out the pair type; the loop's list type is deduced from it
        // and the other braces convert to it.
        for (auto [key, value] : {std::pair<const char*, json>{"Name", "Mimi"}, {"Shape", 1}, {"Exp", c.exp},
                                  {"Stomach", 200}, {"Emotion", 200}, {"Mission", c.gauge}, {"Voice", 0}})
            script.push_back({{"save", {"C0.kv3", key, value}}});
        script.push_back({{"save", {"Mission.kv3", "Col_F", c.open}}});
        for (auto [key, value] : {std::pair<const char*, int>{"CAT_INDEX_LAST", 0}, {"SHOWED_CONTROLS", 1},
                                  {"RATE_COUNT", -1}})
            script.push_back({{"pref", {key, value}}});
        script.push_back({{"run", 3}});
        // This is dumps[0], the state from before the gauge is spent, which the tests subtract
        // from.
        script.push_back({{"dump", "play"}});
        script.push_back({{"click", "MissionBtn"}});
        script.push_back({{"run", 0.3}});
        script.push_back({{"click", "ToMissionBtn_" + c.name}});
        // This second already counts as course time: with a 6 s autopilot after it, the play time
        // comes to about 7 s.
        script.push_back({{"run", 1}});
        script.push_back({{"dump", "entered"}});
        for (const json& s : steps) script.push_back(s);
        SimOptions options;
        options.dataFolder = data.Path();
        options.language = lang;
        options.seed = seed;
        Sim sim(options);
        std::stringstream out, err;
        // EXPECT, because ASSERT cannot be used in a function that returns a value. After a failed
        // script the dumps made so far still come back, and the callers' ASSERT on their number
        // stops the test before it indexes too far.
        EXPECT_TRUE(sim.RunScript(script, out, err)) << err.str();
        std::vector<json> dumps;
        // The sim writes one dump per line, each a whole JSON document.
        for (std::string line; std::getline(out, line);) dumps.push_back(json::parse(line));
        return dumps;
    }
    // On a const json, operator[] requires the key to exist, so this and ColF are for dumps known
    // to hold it.
    static int Coins(const json& d) { return d["prefs"]["COIN"].get<int>(); }
    static int ColF(const json& d) { return d["files"]["Mission.kv3"]["Col_F"].get<int>(); }
    static bool Shown(const json& d, const std::string& name) {
        for (auto& w : d["ui"])
            if (w["name"] == name) return true;
        return false;
    }
    // Gives the first widget of that name; a missing widget and one with an empty text both give
    // "".
    static std::string TextOf(const json& d, const std::string& name) {
        for (auto& w : d["ui"])
            if (w["name"] == name) return w["text"];
        return "";
    }

    // Everything the analytics files of the run hold.
    std::string AnalyticsText() const {
        std::string all;
        const auto folder = data.Path() / "analytics";
        // Iterating a folder that does not exist would throw; an empty text lets the caller's
        // search fail with a readable message.
        if (!std::filesystem::exists(folder)) return all;
        for (auto& f : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(f.path());
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }

    // Several runs in one test share this folder. Run writes the pet, Col_F and the prefs anew
    // each time, but not the coins, so those are compared as differences within one run.
    testing::TempFolder data;
};

TEST_F(MissionSimTest, EachCourseHasItsParametersAndHidesItsItemsOnPointsOfItsLevels) {
    struct Case {
        const char* course;
        int level, places, goal;
        float hint;
    };
    std::set<std::string> otherTargets;
    for (Case c : {Case{"Col_F1", 1, 1, 2, 80}, Case{"Col_F2", 2, 1, 3, 110}, Case{"Col_F3", 3, 2, 3, 180},
                   Case{"Col_F4", 4, 2, 4, 270}, Case{"Col_F5", 5, 2, 5, 230}})
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            // With 5 stored, every course in the table can be entered, so one setting serves all
            // fifteen runs.
            auto dumps = Run({.name = c.course, .open = 5}, json::array({{{"click", "StartBtn"}}, {{"dump", "go"}}}), seed);
            ASSERT_EQ(dumps.size(), 3u);
            const json& m = dumps[2]["mission"];
            EXPECT_EQ(m["course"], c.course);
            EXPECT_EQ(m["level"], c.level);
            EXPECT_EQ(m["places"], c.places);
            EXPECT_EQ(m["tiles"].size(), static_cast<size_t>(c.places));
            if (c.places == 2) {
                EXPECT_NE(m["tiles"][0], m["tiles"][1]) << "two different tiles";
            }
            EXPECT_EQ(m["goalScore"], c.goal);
            EXPECT_FLOAT_EQ(m["hintTime"].get<float>(), c.hint);
            EXPECT_EQ(TextOf(dumps[2], "dispScore"), "0/" + std::to_string(c.goal)) << c.course;
            // As many items are hidden as the goal asks for, so a course is cleared only by
            // finding all of them.
            ASSERT_EQ(m["items"].size(), static_cast<size_t>(c.goal)) << c.course << " seed " << seed;
            int top = 0;
            for (auto& item : m["items"]) {
                const int level = item["level"];
                EXPECT_LE(level, c.level);
                // The comparison adds 1 or 0. Col_F1 has 2 items, both on level 1; Col_F5 has 5,
                // two on level 5 and three below.
                top += level == c.level;
            }
            EXPECT_EQ(top, 2) << c.course << ": two on points of the course's own level, the rest lower";
            if (std::string(c.course) == "Col_F1") {
                EXPECT_EQ(m["target"], "Milk");
            } else {
                otherTargets.insert(m["target"].get<std::string>());
            }
        }
    // Four courses with three seeds make twelve draws; asking for three different targets leaves
    // room for one that never comes up.
    EXPECT_GE(otherTargets.size(), 3u) << "the other courses draw any of the four";
}

TEST_F(MissionSimTest, EnteringSpendsTheGaugeAndLeavingInTheMiddleChangesNothingElse) {
    auto dumps = Run({.name = "Col_F2", .open = 2}, json::parse(R"([{"click": "StartBtn"}, {"autopilot": 6},
        {"dump": "playing"}, {"click": "pauseBtn"}, {"run": 1}, {"dump": "paused"}, {"click": "HomeBtn"}, {"run": 2},
        {"dump": "home"}])"));
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_EQ(dumps[0]["files"]["C0.kv3"]["Mission"], 600);
    EXPECT_EQ(dumps[1]["scene"], "Mission");
    EXPECT_EQ(dumps[1]["files"]["C0.kv3"]["Mission"], 0) << "the full gauge is spent on entering";
    const float t = dumps[3]["mission"]["playTime"];
    // A second was run between these two dumps, so equal times mean the clock really stopped.
    EXPECT_FLOAT_EQ(t, dumps[2]["mission"]["playTime"].get<float>()) << "paused: the course's time stands";
    EXPECT_EQ(dumps[4]["scene"], "PlayScene");
    EXPECT_EQ(Coins(dumps[4]), Coins(dumps[0]));
    EXPECT_EQ(ColF(dumps[4]), 2);
    // The gauge is not given back on leaving early.
    EXPECT_EQ(dumps[4]["files"]["C0.kv3"]["Mission"], 0);
    bool sent = false;
    for (auto& e : dumps[4]["log"]) sent |= e["kind"] == "analytics" && e["name"] == "MissionQuitTime";
    EXPECT_TRUE(sent) << dumps[4]["log"].dump();
    // The whole seconds played, cut, not rounded (6.98 s is 6).
    ASSERT_GT(t - static_cast<float>(static_cast<int>(t)), 0.5f) << "the case needs a time just under a whole second";
    const std::string entry = "\"Col_F2\":" + std::to_string(static_cast<int>(t));
    EXPECT_NE(AnalyticsText().find(entry), std::string::npos) << AnalyticsText();
}

TEST_F(MissionSimTest, ClearingPaysAndOpensTheNextCourseOnlyFromTheHighestOpenOne) {
    struct Case {
        const char* course;
        int open, coins, openAfter;
    };
    // The first and last cases clear the highest open course and open one more; the middle one
    // clears course 1 with 4 open and leaves 4, yet is paid the same 200.
    for (Case c : {Case{"Col_F2", 2, 300, 3}, Case{"Col_F1", 4, 200, 4}, Case{"Col_F1", 1, 200, 2}}) {
        auto dumps = Run({.name = c.course, .open = c.open},
                         json::parse(R"([{"click": "StartBtn"}, {"autopilot": 150}, {"dump": "last"}, {"run": 0.7},
                                         {"dump": "soon"}, {"run": 1.8}, {"dump": "result"}, {"click": "HomeBtn"},
                                         {"run": 2}, {"dump": "home"}])"));
        ASSERT_EQ(dumps.size(), 6u);
        const json& last = dumps[2];
        ASSERT_TRUE(last["mission"]["cleared"].get<bool>()) << c.course;
        // The coins are already in this dump, taken before the result screen appears.
        EXPECT_EQ(Coins(last) - Coins(dumps[0]), c.coins) << c.course;
        EXPECT_EQ(ColF(last), c.openAfter) << c.course;
        // This dump comes 0.7 s after the autopilot step, the next one at 2.5 s. It relies on that
        // step ending with the last item, not after its full 150 s.
        EXPECT_FALSE(Shown(dumps[3], "clearLabel")) << "the clear text comes 0.8 s after the last item";
        EXPECT_TRUE(Shown(dumps[4], "clearLabel"));
        // The label shows a tenth of the payment: 300 coins read "30", 200 read "20".
        EXPECT_EQ(TextOf(dumps[4], "resultCoinTxt"), std::to_string(c.coins / 10));
        EXPECT_EQ(dumps[5]["scene"], "PlayScene");
        EXPECT_EQ(Coins(dumps[5]), Coins(last)) << "nothing more on the way home";
        for (auto& e : dumps[5]["log"]) EXPECT_NE(e["kind"], "analytics") << "no quit time once cleared";
    }
}

TEST_F(MissionSimTest, TheHintIsOfferedOnceAtItsTimeOnlyIfAVideoIsReadyThen) {
    // The local test networks have a video ready a few seconds in.
    auto dumps = Run({.name = "Col_F1"}, json::parse(R"([{"click": "StartBtn"}, {"run": 77.5}, {"dump": "before"},
        {"run": 1.6}, {"dump": "at"}, {"click": "HintBtn"}, {"run": 6}, {"dump": "watched"}, {"click": "adCloseBtn"},
        {"run": 0.5}, {"dump": "hinted"}])"));
    ASSERT_EQ(dumps.size(), 6u);
    // Col_F1 offers its hint at 80 s, and Run has already spent one: 1 + 77.5 is 78.5, too early,
    // and 1.6 s more makes 80.1, just past it.
    EXPECT_FALSE(Shown(dumps[2], "HintBtn"));
    EXPECT_TRUE(Shown(dumps[3], "HintBtn"));
    EXPECT_FALSE(Shown(dumps[4], "HintBtn"));
    // Nobody steered the pet, so both of the course's items are still hidden.
    EXPECT_EQ(dumps[5]["mission"]["hintMarkers"], 2) << "a marker on every item still hidden";
    bool played = false, finished = false;
    // The video is watched and closed across these two dumps, so both logs are searched.
    for (auto& d : {dumps[4], dumps[5]})
        for (auto& e : d["log"]) {
            played |= e["name"] == "ShowTarget";
            finished |= e["kind"] == "analytics" && e["name"] == "FinishRewardVid";
        }
    EXPECT_TRUE(played);
    EXPECT_TRUE(finished);

    // No video ready at the moment of the offer: no button in this course, even once one is.
    dumps = Run({.name = "Col_F1", .ads = json::parse(R"({"rewarded": {"available": false}})")}, json::parse(R"([
        {"click": "StartBtn"}, {"run": 80}, {"dump": "at"}, {"ads": {"rewarded": {"available": true}}},
        {"run": 20}, {"dump": "later"}])"));
    ASSERT_EQ(dumps.size(), 4u);
    // The offer counts as made although no button appeared, which is why the video that becomes
    // available later brings none.
    EXPECT_TRUE(dumps[2]["mission"]["showedHintBtn"].get<bool>());
    EXPECT_FALSE(Shown(dumps[2], "HintBtn"));
    EXPECT_FALSE(Shown(dumps[3], "HintBtn"));
}

TEST_F(MissionSimTest, ALevelFivePetIsSixTenthsWithItsColliderToMatch) {
    auto dumps = Run({.exp = 5400}, json::array({{{"dump", "in"}}}));
    const json& pet = dumps[2]["mission"]["pet"];
    EXPECT_FLOAT_EQ(pet["size"].get<float>(), 0.6f);
    EXPECT_FLOAT_EQ(pet["bodyScale"].get<float>(), 0.6f);
    // The collider shrinks with the body: 0.09 × 0.6 is 0.054. The small tolerance takes up float
    // rounding in the product.
    EXPECT_NEAR(pet["radius"].get<float>(), 0.09f * 0.6f, 1e-6f);
}

TEST_F(MissionSimTest, CourseFiveIsClearedByTheAutopilotOnTheStick) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        auto dumps = Run({.name = "Col_F5", .open = 5},
                         json::parse(R"([{"click": "StartBtn"}, {"autopilot": 400}, {"dump": "done"}])"), seed);
        ASSERT_EQ(dumps.size(), 3u);
        const json& m = dumps[2]["mission"];
        EXPECT_TRUE(m["cleared"].get<bool>()) << "seed " << seed << ": " << m.dump();
        EXPECT_EQ(m["score"], 5);
        // The stored number still goes up by one, from 5 to 6.
        EXPECT_EQ(ColF(dumps[2]), 6) << "clearing the last course opens nothing more";
        EXPECT_EQ(Coins(dumps[2]) - Coins(dumps[0]), 600);
    }
}

}  // namespace
}  // namespace purr
