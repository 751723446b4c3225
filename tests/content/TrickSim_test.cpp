// The trick menu, the speech lines and the book as a player meets them through the sim, with
// every frame drawn offscreen where a GL context can be had (a GL error or a widget that is not a
// number fails the run).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "content/Sim.h"
#include "platform/device/Device.h"
#include "platform/render/GlContext.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using nlohmann::json;

// The tests fill this with designated initializers, which must follow the order of declaration, so
// moving a field breaks them. A field left out keeps its default, as the shape does in
// `TrickPet{.exp = 0, .actions = {0, 29}}`.
struct TrickPet {
    int shape = 1;
    int exp = 3600;  // level 4
    std::vector<int> actions;
    std::vector<std::string> serifs;
};

// A test describes its pets and the player's steps; Run turns the pets into save and pref steps,
// puts the player's steps after them and returns the dumps. Shown and TextOf then read a dump's
// widget list.
class TrickSimTest : public ::testing::Test {
  protected:
    ~TrickSimTest() override { platform::Device::ResetOverrides(); }

    // The seeding goes ahead of the caller's steps, and every test here begins those with a run,
    // so the pets are stored before that run lets a frame pass.
    std::vector<json> Run(const std::vector<TrickPet>& pets, const json& steps, int location = 0) {
        json script = json::array();
        for (size_t i = 0; i < pets.size(); ++i) {
            // Pet i lives in its own file, the first in C0.kv3 and the second in C1.kv3, which is
            // also where the tests look for its lines afterwards.
            const std::string file = "C" + std::to_string(i) + ".kv3";
            const TrickPet& p = pets[i];
            // Only the first entry spells out its type; the braced ones after it are converted to
            // that pair, with json as the value so that strings and numbers fit in one list.
            for (auto [key, value] : {std::pair<const char*, json>{"Name", "Pet" + std::to_string(i)},
                                      {"Shape", p.shape},
                                      {"Exp", p.exp},
                                      {"Stomach", 250},
                                      {"Emotion", 250}})
                script.push_back({{"save", {file, key, value}}});
            // An empty list is not written at all, so the key is absent from the file instead of
            // holding an empty array.
            if (!p.actions.empty()) script.push_back({{"save", {file, "GotActions", p.actions}}});
            if (!p.serifs.empty()) script.push_back({{"save", {file, "Serifs", p.serifs}}});
        }
        // The pref holds the last index, so two pets give 1. The cast comes before the
        // subtraction: with no pets the result is -1, where an unsigned size would wrap round to a
        // huge number.
        script.push_back({{"pref", {"CAT_INDEX_LAST", static_cast<int>(pets.size()) - 1}}});
        script.push_back({{"pref", {"SHOWED_CONTROLS", 1}}});
        script.push_back({{"pref", {"RATE_COUNT", -1}}});
        script.push_back({{"pref", {"LOCATION", location}}});
        std::string why;
        // The draw step stands before the caller's steps, so their frames are drawn too. Without a
        // context it is left out and the same checks run undrawn.
        if (platform::GlContext::Shared(platform::GlApi::Desktop, &why)) script.push_back({{"draw", true}});
        for (const json& s : steps) script.push_back(s);
        SimOptions options;
        options.dataFolder = data.Path();
        options.language = "en";
        options.seed = 5;
        Sim sim(options);
        std::stringstream out, err;
        EXPECT_TRUE(sim.RunScript(script, out, err)) << err.str();
        std::vector<json> dumps;
        for (std::string line; std::getline(out, line);) dumps.push_back(json::parse(line));
        return dumps;
    }
    // The shown widgets whose names start with `prefix`, in drawing order.
    static std::vector<std::string> Shown(const json& dump, const std::string& prefix) {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the very start, which makes it a test for a
        // prefix that does not search the rest of the name.
        for (const json& w : dump["ui"])
            if (w["name"].get<std::string>().rfind(prefix, 0) == 0) out.push_back(w["name"]);
        return out;
    }
    // Returns the text of the first widget with this name. Names such as serifTxt occur once per
    // row, so tests that need all of them loop over the list themselves.
    static std::string TextOf(const json& dump, const std::string& name) {
        for (const json& w : dump["ui"])
            if (w["name"] == name) return w["text"];
        return "<not shown>";
    }

    testing::TempFolder data;
};

TEST_F(TrickSimTest, TheMenuListsWhatThePetCanDoHereNewestIdFirstAndARowStartsAndTheButtonEndsIt) {
    // The room has no scratch pole: the learned Scratch is left out.
    const auto dumps = Run({TrickPet{.actions = {3, 10, 29}}}, json::parse(R"([
        {"run": 1}, {"click": "actionBtn"}, {"run": 0.3}, {"dump": "menu"},
        {"click": "ActionItemBtn_3"}, {"run": 1}, {"dump": "sleeping round"},
        {"click": "actionBtn"}, {"run": 0.2}, {"dump": "ended"}])"),
                           1);
    ASSERT_EQ(dumps.size(), 3u);
    // Of the learned 3, 10 and 29, the 10 is the one this location leaves out; the rest come in
    // falling order of id.
    EXPECT_EQ(Shown(dumps[0], "ActionItemBtn_"), (std::vector<std::string>{"ActionItemBtn_29", "ActionItemBtn_3"}));
    EXPECT_TRUE(Shown(dumps[1], "ActionItemBtn_").empty()) << "the menu closes";
    EXPECT_EQ(dumps[1]["pets"][0]["action"], 3);
    EXPECT_EQ(dumps[1]["pets"][0]["motion"], "Sleep");
    // The same actionBtn that opened the menu ends the trick while one is going on; -1 stands for
    // no action.
    EXPECT_EQ(dumps[2]["pets"][0]["action"], -1);
    EXPECT_EQ(dumps[2]["pets"][0]["state"], "Still");
}

TEST_F(TrickSimTest, ALineAddedComesFirstInTheListAndIsWhatThePetSaysNext) {
    // The first pet at level 1 picks a posture, with its chance to speak, at every rest.
    const auto dumps = Run({TrickPet{.exp = 0, .actions = {0, 29}, .serifs = {"X", "Y"}}}, json::parse(R"([
        {"run": 1}, {"click": "actionBtn"}, {"run": 0.3}, {"click": "ActionItemBtn_29"}, {"run": 0.3},
        {"text": ["inputField", "A <color=red>b</color>"]}, {"click": "Add"}, {"run": 0.3}, {"dump": "lines"},
        {"click": "CloseBtn"}, {"run": 9}, {"dump": "said"}])"));
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Shown(dumps[0], "SerifListItem_"),
              (std::vector<std::string>{"SerifListItem_2", "SerifListItem_1", "SerifListItem_0"}));
    std::vector<std::string> lines;
    for (const json& w : dumps[0]["ui"])
        if (w["name"] == "serifTxt") lines.push_back(w["text"]);
    EXPECT_EQ(lines, (std::vector<std::string>{"A <color=red>b</color>", "Y", "X"})) << "shown as typed";
    EXPECT_EQ(dumps[0]["files"]["C0.kv3"]["Serifs"], json::array({"X", "Y", "A <color=red>b</color>"}));
    std::vector<std::string> said;
    for (const json& ev : dumps[1]["log"])
        if (ev["kind"] == "serif") said.push_back(ev["name"]);
    ASSERT_FALSE(said.empty()) << "a line at the first chance";
    EXPECT_EQ(said[0], "A <color=red>b</color>");
}

TEST_F(TrickSimTest, ALineIsEditedAndDeletedInPlace) {
    const auto dumps = Run({TrickPet{.actions = {29}, .serifs = {"X", "Y"}}}, json::parse(R"([
        {"run": 1}, {"click": "actionBtn"}, {"run": 0.3}, {"click": "ActionItemBtn_29"}, {"run": 0.3},
        {"click": "EditBtn_0"}, {"text": ["inputField_0", "Z"]}, {"click": "DoneBtn_0"}, {"run": 0.2}, {"dump": "edited"},
        {"click": "DeleteBtn_1"}, {"run": 0.2}, {"dump": "deleted"}])"));
    ASSERT_EQ(dumps.size(), 2u);
    // The suffix picks the stored line: index 0 turns from X into Z and keeps its place, then
    // deleting index 1 removes Y and leaves Z alone.
    EXPECT_EQ(dumps[0]["files"]["C0.kv3"]["Serifs"], json::array({"Z", "Y"}));
    EXPECT_EQ(dumps[1]["files"]["C0.kv3"]["Serifs"], json::array({"Z"}));
    std::vector<std::string> effects;
    for (const json& ev : dumps[1]["log"])
        if (ev["kind"] == "effect") effects.push_back(ev["name"]);
    // The whole list is compared, so a second effect in the log fails the test as well.
    EXPECT_EQ(effects, std::vector<std::string>{"SerifDelete"});
}

TEST_F(TrickSimTest, TheBookCountsATrickOfTwoPetsOnceAndTheCollectionWhatAFreshGameOwns) {
    // The pets learned 0 and 2, and 2 and 31: four entries, but three different tricks, which are
    // the three names checked below. Shape 8 is a dog.
    const auto dumps = Run({TrickPet{.actions = {0, 2}}, TrickPet{.shape = 8, .actions = {2, 31}}}, json::parse(R"([
        {"run": 1}, {"click": "BookBtn"}, {"run": 0.5}, {"dump": "tricks"},
        {"click": "CateBtn_Collection"}, {"run": 0.3}, {"dump": "collection"}])"));
    ASSERT_EQ(dumps.size(), 2u);
    // Each page entry's name follows the entry in drawing order.
    std::vector<std::string> names;
    // Set when a page entry is met and cleared by the first nameTxt after it, so each entry gives
    // one name at most, and a nameTxt outside the entries is not taken for a trick.
    bool inRow = false;
    for (const json& w : dumps[0]["ui"]) {
        const std::string name = w["name"];
        if (name.rfind("ActionBookItem_", 0) == 0) inRow = true;
        if (inRow && name == "nameTxt") {
            names.push_back(w["text"]);
            inRow = false;
        }
    }
    // An ASSERT, because names[31] is read below.
    ASSERT_GE(names.size(), 32u) << "the rows in the book's window";
    EXPECT_EQ(names[0], "Air kneading");
    EXPECT_EQ(names[1], "?");
    EXPECT_EQ(names[2], "Rotation");
    EXPECT_EQ(names[31], "Paw") << "a dog's trick";
    std::vector<std::string> rates;
    for (const json& w : dumps[1]["ui"])
        if (w["name"] == "rateTxt") rates.push_back(w["text"]);
    EXPECT_EQ(rates, (std::vector<std::string>{"0/70", "0/30", "0/13", "0/16", "3/21", "5/23", "3/36"}));
    // The totals of the seven rates above: 3 + 5 + 3 = 11 owned, and 70 + 30 + 13 + 16 + 21 + 23 +
    // 36 = 209 in all. 11 / 209 is 5.26 percent, shown as 5.
    EXPECT_EQ(TextOf(dumps[1], "sumRateTxt"), "11/209 (5%)");
}

}  // namespace
}  // namespace purr
