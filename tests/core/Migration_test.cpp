// An old save on disk converted at first boot, end to end: written as the first version's files
// by the sim's "legacy" step, read by the game's own reader, checked in the sim's dumps.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/Sim.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using nlohmann::json;

// Plays an old player's save through the simulator and checks what the game makes of it. OldSave
// lists the script steps that write the old files, a test appends its own steps and a "start", and
// Run plays them and hands back the JSON dumps. The simulator and its data folder last for the
// whole test, so a second Run goes on with the files and settings the first one left. The tests
// cover a full conversion and a second boot, a conversion already half done, a pet record already
// in use, a damaged old file and input the "legacy" step must refuse.
class MigrationTest : public ::testing::Test {
  protected:
    // Runs the steps on this test's data folder; one JSON per dump.
    std::vector<json> Run(const json& steps) {
        // Built on first use and then kept, so a later Run in the same test carries on with this
        // simulator instead of a new one.
        if (!sim) sim = std::make_unique<Sim>(SimOptions{data.Path(), std::string("en")});
        std::ostringstream out, errors;
        // EXPECT, not ASSERT: a fatal assertion needs a function that returns void. After a failed
        // script the dumps printed so far are still returned, so callers check their number.
        EXPECT_TRUE(sim->RunScript(steps, out, errors)) << errors.str();
        std::vector<json> dumps;
        std::istringstream lines(out.str());
        // The script prints each dump as one line of JSON. A line that is not JSON makes parse
        // throw, which fails the test.
        for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
        return dumps;
    }
    // The braces build {"legacy": [address, value]}. An address such as "General?tag=Coin" names
    // the old file before the question mark and the key in it after "tag=".
    static json Legacy(const std::string& address, json value) {
        return {{"legacy", {address, std::move(value)}}};
    }
    // Looks through the dump's list of widgets by name; an empty list gives false.
    static bool Shows(const json& dump, const std::string& widget) {
        for (auto& w : dump["ui"])
            if (w["name"] == widget) return true;
        return false;
    }

    // The old save of a player with three pets, 4500 coin units and hat 7.
    static json OldSave() {
        // The list ends before any "start", so a test can still change settings or new files
        // between the old save and the boot. LastCatIndex 2 is the index of the last pet, which
        // makes three.
        json steps = json::array({
            {{"quit", true}},
            Legacy("Buy?tag=SoldCollars", json::array({3})),
            Legacy("General?tag=Coin", 4500),
            Legacy("General?tag=LastCatIndex", 2),
            Legacy("General?tag=LockedCatIndex", 1),
            // Half a minute before the sim's clock: copied, and too recent for the pets to have got hungry.
            Legacy("General?tag=Time", {{"datetime", "2026-12-22T08:59:30Z"}}),
            Legacy("Mission?tag=Col_F", 3),
            Legacy("BuyHat?tag=7", true),
            Legacy("BuyVoice?tag=4", true),
            Legacy("BuyFixed?tag=6", true),
            Legacy("UnfixedRoom?tag=0", 1),
            Legacy("LocationYard?tag=Slot5", json::array({6, 45})),
        });
        const char* names[] = {"Tama", "Pochi", "Mike"};
        // Most values depend on i, so a value that lands on the wrong pet or under the wrong key
        // shows. Pet 1, for example, has Exp 1010, Stomach 101, Emotion 201 and Mission 301.
        for (int i = 0; i < 3; ++i) {
            const std::string pet = "C" + std::to_string(i) + "?tag=";
            steps.push_back(Legacy(pet + "Name", names[i]));
            steps.push_back(Legacy(pet + "Exp", 1000 * i + 10));
            steps.push_back(Legacy(pet + "Sex", i % 2));
            steps.push_back(Legacy(pet + "Hair", i + 1));
            // Shapes 0, 7 and 2: pet 1 is a dog, since shapes above 5 are dogs, and the others are
            // cats.
            steps.push_back(Legacy(pet + "Shape", i == 1 ? 7 : i));
            steps.push_back(Legacy(pet + "Stomach", 100 + i));
            steps.push_back(Legacy(pet + "Emotion", 200 + i));
            steps.push_back(Legacy(pet + "Mission", 300 + i));
            // Pet 0 wears collar 3, the one listed in SoldCollars. The -1 of the other two has to
            // arrive as -1 too.
            steps.push_back(Legacy(pet + "Collar", i == 0 ? 3 : -1));
            steps.push_back(Legacy(pet + "Hat", i == 2 ? 7 : -1));
            // Voice 4 is bought above and 19 is not, yet pet 1 has to keep 19.
            steps.push_back(Legacy(pet + "Voice", i == 1 ? 19 : 4));
            steps.push_back(Legacy(pet + "GotActions", json::array({0, i + 2})));
            // Speech lines matter beyond their text: a new record that already has some is left
            // out of the conversion.
            steps.push_back(Legacy(pet + "Serifs", json::array({std::string("Hi from ") + names[i]})));
        }
        return steps;
    }

    // Declared before sim, so it is destroyed after it and the folder outlives the simulator that
    // works in it.
    testing::TempFolder data;
    std::unique_ptr<Sim> sim;
};

// Two dumps are taken: one after a single frame, while the notice is still up, and one three
// seconds later, when the play scene has been reached.
TEST_F(MigrationTest, OldSaveConvertsAtFirstBootThenNeverAgain) {
    json steps = OldSave();
    steps.push_back({{"start", true}});
    steps.push_back({{"run", 1.0 / 60}});
    steps.push_back({{"dump", "first frame"}});
    steps.push_back({{"run", 3}});
    steps.push_back({{"dump", "converted"}});
    const auto dumps = Run(steps);
    // Must be fatal, because dumps[0] and dumps[1] are indexed below.
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(Shows(dumps[0], "migratingMes")) << "the old save is waiting";

    const json& d = dumps[1];
    EXPECT_EQ(d["scene"], "PlayScene");
    // 2 means both conversion steps are done; a save with 1 has still to go through the second.
    EXPECT_EQ(d["prefs"]["MIGRATE"], 2);
    EXPECT_EQ(d["prefs"]["COIN"], 4500);
    EXPECT_EQ(d["prefs"]["CAT_INDEX_LAST"], 2);
    EXPECT_EQ(d["prefs"]["CAT_INDEX_LOCKED"], 1);
    const json& files = d["files"];
    // Time stays in a file, while the coins and pet indices from the same old file are now
    // settings.
    EXPECT_EQ(files["General.kv3"]["Time"], "2026-12-22T08:59:30Z");
    EXPECT_EQ(files["Mission.kv3"]["Col_F"], 3);
    EXPECT_EQ(files["HaveHat.kv3"]["7"], true);
    EXPECT_EQ(files["HaveHat.kv3"].size(), 1u) << "only the hat bought";
    EXPECT_EQ(files["HaveCollar.kv3"]["3"], true);
    EXPECT_EQ(files["HaveVoice.kv3"]["4"], true);
    EXPECT_EQ(files["HaveFixed.kv3"]["6"], true);
    EXPECT_FALSE(files.contains("HaveGlass.kv3")) << "no glasses in the old version";
    // Backs may be listed, but each one listed must be marked as not owned.
    for (auto& [key, owned] : files["HaveBack.kv3"].items()) EXPECT_EQ(owned, false) << "back " << key;
    EXPECT_EQ(files["AssignYard.kv3"]["Unfixed"], json::array()) << "no item was shown in the old yard";
    // The old save had one flag per room item; the new one has a list of the items shown, so flag
    // 1 under tag 0 becomes [0].
    EXPECT_EQ(files["AssignRoom.kv3"]["Unfixed"], json::array({0}));
    EXPECT_EQ(files["AssignYard.kv3"]["Slot5"], json::array({6, 45}));
    // OldSave writes no Slot2, so this value comes from the game itself and shows that slots
    // without an old entry are filled too.
    EXPECT_EQ(files["AssignYard.kv3"]["Slot2"], json::array({3, 0}));

    const char* names[] = {"Tama", "Pochi", "Mike"};
    for (int i = 0; i < 3; ++i) {
        // The expected values below repeat the formulas in OldSave; change both together.
        const json& pet = files["C" + std::to_string(i) + ".kv3"];
        SCOPED_TRACE("pet " + std::to_string(i));
        EXPECT_EQ(pet["Name"], names[i]);
        EXPECT_EQ(pet["Exp"], 1000 * i + 10);
        EXPECT_EQ(pet["Sex"], i % 2);
        EXPECT_EQ(pet["Hair"], i + 1);
        EXPECT_EQ(pet["Shape"], i == 1 ? 7 : i);
        EXPECT_EQ(pet["Stomach"], 100 + i);
        EXPECT_EQ(pet["Emotion"], 200 + i);
        EXPECT_EQ(pet["Mission"], 300 + i);
        EXPECT_EQ(pet["Collar"], i == 0 ? 3 : -1);
        EXPECT_EQ(pet["Hat"], i == 2 ? 7 : -1);
        EXPECT_EQ(pet["Voice"], i == 1 ? 19 : 4);
        EXPECT_EQ(pet["GotActions"], json::array({0, i + 2}));
        EXPECT_EQ(pet["Serifs"], json::array({std::string("Hi from ") + names[i]}));
    }

    // The player plays on; the old files stay, and a later boot ignores them.
    const auto again = Run(json::array({
        {{"pref", {"COIN", 120}}},
        {{"quit", true}},
        Legacy("General?tag=Coin", 99999),
        Legacy("C0?tag=Name", "Changed"),
        {{"start", true}},
        {{"run", 1.0 / 60}},
        {{"dump", "second boot"}},
        {{"run", 3}},
        {{"dump", "second"}},
    }));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_FALSE(Shows(again[0], "migratingMes"));
    EXPECT_EQ(again[1]["scene"], "PlayScene");
    // 120 was set after the conversion. 4500 or 99999 here would mean that the old coins had been
    // copied again.
    EXPECT_EQ(again[1]["prefs"]["COIN"], 120);
    EXPECT_EQ(again[1]["files"]["C0.kv3"]["Name"], "Tama");
}

// With MIGRATE at 1 the coins and pet indices count as already copied, which leaves the missions,
// belongings and pets to the second step.
TEST_F(MigrationTest, StepOneLeftByAnEarlierVersionRunsOnlyTheSecondStep) {
    json steps = OldSave();
    steps.push_back({{"pref", {"MIGRATE", 1}}});
    // Differs on purpose from the old file's 2, to show which of the two the second step goes by.
    steps.push_back({{"pref", {"CAT_INDEX_LAST", 0}}});
    steps.push_back({{"start", true}});
    steps.push_back({{"run", 3}});
    steps.push_back({{"dump", "converted"}});
    const auto dumps = Run(steps);
    ASSERT_EQ(dumps.size(), 1u);
    const json& d = dumps[0];
    EXPECT_EQ(d["prefs"]["MIGRATE"], 2);
    // 20000 is what the game holds when no old coins are brought over; the old file's 4500 must
    // not appear.
    EXPECT_EQ(d["prefs"]["COIN"], 20000) << "coins are not copied again";
    EXPECT_EQ(d["prefs"]["CAT_INDEX_LAST"], 0) << "nor the pet indices";
    EXPECT_EQ(d["files"]["Mission.kv3"]["Col_F"], 3);
    EXPECT_EQ(d["files"]["HaveHat.kv3"]["7"], true);
    EXPECT_EQ(d["files"]["C0.kv3"]["Name"], "Tama");
    EXPECT_FALSE(d["files"].contains("C1.kv3")) << "only pets up to the stored last index";
}

TEST_F(MigrationTest, ARecordThatHasSpeechLinesIsNotTouched) {
    json steps = OldSave();
    // The speech line is what protects the record. Name and shape are set as well, so that
    // overwriting them would be noticed.
    steps.push_back({{"save", {"C1.kv3", "Serifs", json::array({"mine"})}}});
    steps.push_back({{"save", {"C1.kv3", "Name", "Kuro"}}});
    steps.push_back({{"save", {"C1.kv3", "Shape", 3}}});
    steps.push_back({{"start", true}});
    steps.push_back({{"run", 3}});
    steps.push_back({{"dump", "converted"}});
    const auto dumps = Run(steps);
    ASSERT_EQ(dumps.size(), 1u);
    const json& files = dumps[0]["files"];
    EXPECT_EQ(files["C1.kv3"]["Name"], "Kuro");
    EXPECT_EQ(files["C1.kv3"]["Shape"], 3);
    EXPECT_EQ(files["C1.kv3"]["Serifs"], json::array({"mine"}));
    // Passes if Exp is missing or has another value; 1010 is what the old pet 1 would have
    // brought.
    EXPECT_NE(files["C1.kv3"].value("Exp", -1), 1010) << "nothing of the old pet";
    EXPECT_EQ(files["C0.kv3"]["Name"], "Tama") << "the other pets are converted";
    EXPECT_EQ(files["C2.kv3"]["Name"], "Mike");
}

TEST_F(MigrationTest, ABrokenOldFileIsReadAsMissingAndTheOthersStillConvert) {
    // There is no "start" here: the old files are only written, so that one can be damaged before
    // the boot.
    const auto dumps = Run(json::array({
        {{"quit", true}},
        Legacy("Buy?tag=SoldCollars", json::array()),
        Legacy("General?tag=Coin", 4500),
        Legacy("C0?tag=Name", "Tama"),
    }));
    EXPECT_TRUE(dumps.empty());
    // The coins' file is cut short on disk, as a crash while saving would leave it.
    {
        // The inner block closes the stream, so the cut text is on disk before the next Run boots
        // the game.
        std::ofstream cut(data.Path() / "kv2" / "General.kv2", std::ios::trunc);
        // Stops inside the number and leaves both braces open, so a reader that accepted it would
        // find 45 coins.
        cut << R"({"Coin": {"int": 45)";
    }
    ::testing::internal::CaptureStderr();
    const auto after = Run(json::array({{{"start", true}}, {{"run", 3}}, {{"dump", "booted"}}}));
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(after.size(), 1u);
    // A file that cannot be read does not hold the conversion back: it still counts as finished.
    EXPECT_EQ(after[0]["prefs"]["MIGRATE"], 2);
    // Neither 4500 nor the 45 from the cut text: the coins are treated as if the old save had
    // none.
    EXPECT_EQ(after[0]["prefs"]["COIN"], 20000);
    // The pet's own file is fine: the pet comes over, and with it the play scene.
    EXPECT_EQ(after[0]["prefs"]["CAT_INDEX_LAST"], 0);
    EXPECT_EQ(after[0]["files"]["C0.kv3"]["Name"], "Tama");
    EXPECT_EQ(after[0]["scene"], "PlayScene");
    // The log has to name the damaged file.
    EXPECT_NE(log.find("General.kv2"), std::string::npos) << log;
}

TEST_F(MigrationTest, LegacyStepRejectsWhatTheOldVersionCouldNotHold) {
    // Built by hand because Run expects its script to succeed, and here each step has to fail.
    sim = std::make_unique<Sim>(SimOptions{data.Path(), std::string("en")});
    std::ostringstream out, errors;
    // In turn: a fractional number, a path leading out of the folder, an address without a tag, a
    // colour, and an address with no value.
    for (const json& step :
         {Legacy("General?tag=Vol", 0.5), Legacy("../x?tag=y", 1), Legacy("General", 1),
          Legacy("General?tag=C", {{"color", {1, 0, 0, 1}}}), json{{"legacy", {"General?tag=C"}}}})
        EXPECT_FALSE(sim->RunStep(step, out, errors)) << step.dump();
    // The old files live in the "kv2" folder, so "../x" would land here. The next line looks one
    // level higher, in case the path were taken from the data folder itself.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "x.kv2"));
    EXPECT_FALSE(std::filesystem::exists(data.Path().parent_path() / "x.kv2"));
}

}  // namespace
}  // namespace purr
