// The sim's click is a finger: it presses only what the hit test of a touch gives it, says what
// covers a button, waits for a card that pops in, and a shot right after a click that opened a
// dialog draws it (at scale 0) without harm.
#include <gtest/gtest.h>

#include <sstream>

#include "content/Sim.h"
#include "platform/device/Device.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using nlohmann::json;

class SimFingerTest : public ::testing::Test {
  protected:
    ~SimFingerTest() override { platform::Device::ResetOverrides(); }

    // A stored pet, the play scene on its first start (the controls page pops in after a second).
    json Seeded(int exp = 0) {
        return json::array({{{"pref", {"CAT_INDEX_LAST", 0}}},
                            {{"pref", {"CAT_INDEX_LOCKED", 0}}},
                            {{"save", {"C0.kv3", "Name", "Momo"}}},
                            {{"save", {"C0.kv3", "Exp", exp}}},
                            {{"quit", true}},
                            {{"start", true}}});
    }
    bool Run(json script) {
        SimOptions options;
        options.dataFolder = data.Path();
        options.language = "en";
        Sim sim(options);
        std::stringstream out, err;
        const bool ok = sim.RunScript(script, out, err);
        errors = err.str();
        dumps.clear();
        for (std::string line; std::getline(out, line);) dumps.push_back(json::parse(line));
        return ok;
    }
    static bool Shows(const json& dump, const std::string& name) {
        for (const json& w : dump["ui"])
            if (w["name"] == name) return true;
        return false;
    }

    testing::TempFolder data;
    std::string errors;
    std::vector<json> dumps;
};

TEST_F(SimFingerTest, AButtonUnderAnOpenDialogIsRefusedWithWhatCoversIt) {
    json s = Seeded();
    for (json step : json::parse(R"([{"run": 2}, {"click": "callBtn"}])")) s.push_back(step);
    EXPECT_FALSE(Run(s));
    EXPECT_NE(errors.find("button \"callBtn\" is covered by \"controlsDialog\""), std::string::npos) << errors;
}

TEST_F(SimFingerTest, ClosingTheDialogLetsTheFingerThroughAndAHiddenButtonIsNotFound) {
    json s = Seeded();
    for (json step : json::parse(R"([{"run": 2}, {"click": "CloseBtn"}, {"run": 0.5}, {"click": "callBtn"},
                                      {"run": 0.1}, {"dump": "called"}, {"click": "CloseBtn"}])"))
        s.push_back(step);
    EXPECT_FALSE(Run(s));
    ASSERT_EQ(dumps.size(), 1u) << errors;
    EXPECT_FALSE(Shows(dumps[0], "controlsDialog"));
    EXPECT_EQ(dumps[0]["pets"][0]["state"], "Call");
    EXPECT_NE(errors.find("no shown button named \"CloseBtn\""), std::string::npos) << errors;
}

TEST_F(SimFingerTest, AClickThatOpensADialogThenAShotAndAClickInsideIt) {
    const std::string shot = (data.Path() / "menu.png").string();
    json s = Seeded();
    json rest = json::parse(R"([{"run": 2}, {"click": "CloseBtn"}, {"run": 0.3}, {"click": "MenuBtn"}])");
    rest.push_back({{"shot", shot}});
    // Straight into the card that is still popping in: the finger waits for it to grow.
    rest.push_back({{"click", "CloseBtn"}});
    rest.push_back({{"dump", "closed"}});
    for (json step : rest) s.push_back(step);
    ASSERT_TRUE(Run(s)) << errors;
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_FALSE(Shows(dumps[0], "menuScreen"));
}

}  // namespace
}  // namespace purr
