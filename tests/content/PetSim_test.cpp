// The pets' care through the sim, the way a player's session is scripted: buttons, strokes and
// taps on the play screen, read back from the dumps.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "content/Sim.h"
#include "platform/device/Device.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using nlohmann::json;

// Plays short care sessions through a Sim and reads the pets' states, gauges, voices and coins
// back from its dumps. Each SimPet is what is stored for one pet; Run writes them as save steps,
// sets the prefs and then appends the test's steps. Run adds no dump of its own, so dumps[0] is
// the first one a test asks for. Most checks compare two dumps of one run, since time has already
// passed before the first.
struct SimPet {
    int shape = 1;
    int exp = 3600;  // level 4
    // 0 is the empty stomach and 300 the full one in the feeding test.
    int stomach = 200;
    int emotion = 200;
    // Tricks it knows; none stored: the boot's own default. A pet that knows as many tricks as its
    // level and none it can do here neither learns nor performs one, so it keeps to its rest.
    std::vector<int> actions;
};
// Given as a pet's actions where a test needs it to stay at rest until something calls or lures
// it.
const std::vector<int> kNoTricksInTheYard = {29, 22, 30, 11, 14, 19, 20};

class PetSimTest : public ::testing::Test {
  protected:
    // Clears the device overrides after each test, so that none carries over into the next.
    ~PetSimTest() override { platform::Device::ResetOverrides(); }

    // The stored pets, then the steps; returns the dumps.
    std::vector<json> Run(const std::vector<SimPet>& pets, const json& steps, std::uint64_t seed = 1) {
        json script = json::array();
        for (size_t i = 0; i < pets.size(); ++i) {
            // The pet's place in the list is its file number: the first is C0.kv3, the second
            // C1.kv3.
            const std::string file = "C" + std::to_string(i) + ".kv3";
            const SimPet& p = pets[i];
            for (auto [key, value] : {std::pair<const char*, json>{"Name", "Pet" + std::to_string(i)},
                                      {"Shape", p.shape},
                                      {"Exp", p.exp},
                                      {"Stomach", p.stomach},
                                      {"Emotion", p.emotion},
                                      {"Mission", 0},
                                      {"Voice", p.shape >= 6 ? 19 : 0}})
                script.push_back({{"save", {file, key, value}}});
            // With no actions given the key is not written at all; an empty list in the file would
            // not be the same as nothing stored.
            if (!p.actions.empty()) script.push_back({{"save", {file, "GotActions", p.actions}}});
        }
        // An index, not a count: two pets give 1. The size is cast before the subtraction, so an
        // empty list would give -1 and not wrap around.
        script.push_back({{"pref", {"CAT_INDEX_LAST", static_cast<int>(pets.size()) - 1}}});
        script.push_back({{"pref", {"SHOWED_CONTROLS", 1}}});
        script.push_back({{"pref", {"RATE_COUNT", -1}}});
        for (const json& s : steps) script.push_back(s);
        SimOptions options;
        options.dataFolder = data.Path();
        options.language = "en";
        options.seed = seed;
        Sim sim(options);
        std::stringstream out, err;
        // A failed script is reported here but does not stop the test; the callers' ASSERT on the
        // number of dumps does.
        EXPECT_TRUE(sim.RunScript(script, out, err)) << err.str();
        std::vector<json> dumps;
        for (std::string line; std::getline(out, line);) dumps.push_back(json::parse(line));
        return dumps;
    }
    static float DistanceToPlayer(const json& d, int pet) {
        const json& p = d["pets"][pet]["position"];
        const json& q = d["player"]["position"];
        // Uses elements 0 and 2 only, so a difference in height does not count.
        return std::hypot(p[0].get<float>() - q[0].get<float>(), p[2].get<float>() - q[2].get<float>());
    }
    // Keeps the log's order and its repeats, so comparing the result with a list checks the exact
    // sequence.
    static std::vector<std::string> Logged(const json& d, const std::string& kind) {
        std::vector<std::string> out;
        for (const json& e : d["log"])
            if (e["kind"] == kind) out.push_back(e["name"]);
        return out;
    }
    static int Count(const json& d, const std::string& tag) {
        int n = 0;
        for (const json& o : d["objects"]) n += o["tag"] == tag;
        return n;
    }
    testing::TempFolder data;
};

TEST_F(PetSimTest, ACallBringsTheLockedPetWithAMeow) {
    auto dumps = Run({SimPet{}}, json::parse(R"([{"run": 3}, {"click": "callBtn"}, {"run": 12}, {"dump": "after"}])"));
    ASSERT_EQ(dumps.size(), 1u);
    const json& d = dumps[0];
    EXPECT_EQ(d["pets"][0]["state"], "Still");
    // The bound adds up to 0.455, measured on the ground.
    EXPECT_LE(DistanceToPlayer(d, 0), 0.425f + 0.02f + 0.01f);
    // Exactly one voice: a second meow would fail this too.
    EXPECT_EQ(Logged(d, "voice"), std::vector<std::string>{"Cat1"});
}

TEST_F(PetSimTest, AnEmptyPetEatsForTenSecondsAndAFullOneLeavesTheBowl) {
    auto dumps = Run({SimPet{.stomach = 0}}, json::parse(R"([{"run": 3}, {"dump": "before"}, {"click": "feedBtn"},
        {"run": 17}, {"dump": "fed"}])"));
    ASSERT_EQ(dumps.size(), 2u);
    const json &before = dumps[0]["pets"][0], &fed = dumps[1]["pets"][0];
    // Eating from 0 to 300 raises experience, mission gauge and coins by the same 300.
    EXPECT_EQ(fed["exp"].get<int>() - before["exp"].get<int>(), 300);
    EXPECT_EQ(fed["mission"].get<int>() - before["mission"].get<int>(), 300);
    EXPECT_EQ(fed["stomach"], 300);
    EXPECT_EQ(dumps[1]["prefs"]["COIN"].get<int>() - dumps[0]["prefs"]["COIN"].get<int>(), 300);
    EXPECT_EQ(Logged(dumps[1], "voice"), (std::vector<std::string>{"Drink", "Cat1"}));
    EXPECT_EQ(Count(dumps[1], "Food"), 0);

    // The full pet gets the tricks it cannot do here, otherwise a trick could take it out of Still
    // before the dump.
    dumps = Run({SimPet{.stomach = 300, .actions = kNoTricksInTheYard}}, json::parse(R"([{"run": 3}, {"click": "feedBtn"}, {"run": 4.9},
        {"dump": "bowl"}, {"run": 0.2}, {"dump": "gone"}])"));
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["pets"][0]["state"], "Still") << "a full pet does not come";
    // The bowl is there 4.9 s after the click and gone at 5.1 s, which brackets its five seconds
    // from both sides.
    EXPECT_EQ(Count(dumps[0], "Food"), 1);
    EXPECT_EQ(Count(dumps[1], "Food"), 0);
}

TEST_F(PetSimTest, TwoSecondsOfStrokingAPetWaitingForItGiveFourTicks) {
    // The ten seconds after the call let the pet arrive before patting starts, and the half second
    // lets it enter Pat before the first dump.
    auto dumps = Run({SimPet{.emotion = 100}}, json::parse(R"([{"run": 3}, {"click": "callBtn"}, {"run": 10},
        {"click": "patBtn"}, {"run": 0.5}, {"dump": "pat"}, {"stroke": ["Cat", 2.0]}, {"dump": "stroked"}])"));
    ASSERT_EQ(dumps.size(), 2u);
    const json &pat = dumps[0]["pets"][0], &stroked = dumps[1]["pets"][0];
    EXPECT_EQ(pat["state"], "Pat");
    for (const char* gauge : {"emotion", "exp", "mission"})
        EXPECT_EQ(stroked[gauge].get<int>() - pat[gauge].get<int>(), 80) << gauge;
    EXPECT_EQ(dumps[1]["prefs"]["COIN"].get<int>() - dumps[0]["prefs"]["COIN"].get<int>(), 80);
    EXPECT_EQ(stroked["motion"], "Pat_Lie");
    // Two seconds of stroking log a single purr, not one per tick.
    EXPECT_EQ(Logged(dumps[1], "voice"), std::vector<std::string>{"Purr"});
}

TEST_F(PetSimTest, TheFirstPetAtLevelOneOnlyRestsASecondOneWalks) {
    json steps = json::array();
    // Sixty samples two seconds apart cover two minutes; a state that comes and goes between two
    // dumps is not seen.
    for (int i = 0; i < 60; ++i) {
        steps.push_back({{"run", 2}});
        steps.push_back({{"dump", "t"}});
    }
    auto dumps = Run({SimPet{.exp = 0}, SimPet{.shape = 3, .exp = 0}}, steps);
    std::set<std::string> first, second;
    for (const json& d : dumps) {
        first.insert(d["pets"][0]["state"]);
        second.insert(d["pets"][1]["state"]);
    }
    // Comparing the whole set means no sample showed any other state, while the second pet only
    // has to stroll once.
    EXPECT_EQ(first, std::set<std::string>{"Still"});
    EXPECT_TRUE(second.count("Stroll"));
    EXPECT_EQ(dumps.front()["pets"][0]["position"], dumps.back()["pets"][0]["position"]);
}

TEST_F(PetSimTest, AnEmptyStomachMakesALevelFourteenPetBegButNeverALevelFifteenOne) {
    json steps = json::array();
    for (int i = 0; i < 12; ++i) {
        steps.push_back({{"run", 1}});
        steps.push_back({{"dump", "t"}});
    }
    auto dumps = Run({SimPet{.exp = 1800 * 12, .stomach = 0}, SimPet{.shape = 2, .exp = 1800 * 13, .stomach = 0}}, steps);
    // 1800 × 12 is 21600 experience for level 14, and one step of 1800 more is level 15. Asserted
    // first, so that a changed level curve is not mistaken for changed begging.
    ASSERT_EQ(dumps.back()["pets"][0]["level"], 14);
    ASSERT_EQ(dumps.back()["pets"][1]["level"], 15);
    std::set<std::string> fourteen, fifteen;
    for (const json& d : dumps) {
        fourteen.insert(d["pets"][0]["state"]);
        fifteen.insert(d["pets"][1]["state"]);
    }
    EXPECT_TRUE(fourteen.count("Chodai"));
    // The same twelve samples, a second apart, must show no begging at all from the higher pet.
    EXPECT_FALSE(fifteen.count("Chodai"));
}

TEST_F(PetSimTest, AThrownBallIsChasedByAPetAtRestThatDoesNotIgnoreIt) {
    // Whether a pet cares for moving things is drawn anew at each rest (three in four do), so a
    // few games are played: in each the pet either chases or stays at rest, and most chase.
    int chased = 0;
    for (std::uint64_t seed : {1, 2, 3}) {
        json steps = json::parse(R"([{"run": 3}, {"click": "callBtn"}, {"run": 10}, {"dump": "near"},
            {"tap": "Ball"}, {"run": 0.3}, {"click": "throwBtn"}])");
        // Eight samples a quarter second apart follow the first two seconds after the throw.
        for (int i = 0; i < 8; ++i) {
            steps.push_back({{"run", 0.25}});
            steps.push_back({{"dump", "flying"}});
        }
        // Destroys the folder and builds a new one in the same member, so each seed starts from
        // empty storage. The order matters, and the Sim of the last round is already gone because
        // it lives inside Run.
        data.~TempFolder();
        new (&data) testing::TempFolder();
        auto dumps = Run({SimPet{.exp = 1800 * 6, .actions = kNoTricksInTheYard}}, steps, seed);
        ASSERT_EQ(dumps.size(), 9u);
        // The throw only tests anything if the pet was at rest after coming to the call.
        ASSERT_EQ(dumps[0]["pets"][0]["state"], "Still");
        bool chase = false;
        for (size_t i = 1; i < dumps.size(); ++i) {
            const json& p = dumps[i]["pets"][0];
            // Once true it stays true: up to the first chasing sample the pet may only be Still,
            // and after it the state is no longer checked.
            chase = chase || (p["state"] == "Stroll" && p["stroll"] == "Ball");
            if (!chase) {
                EXPECT_EQ(p["state"], "Still");
            }
        }
        if (chase) {
            // Only the start of the motion's name is compared, and in the last sample, so the pet
            // must still be running two seconds after the throw.
            EXPECT_EQ(dumps.back()["pets"][0]["motion"].get<std::string>().substr(0, 2), "Ru") << "it runs after it";
            EXPECT_NE(dumps.back()["pets"][0]["position"], dumps[0]["pets"][0]["position"]);
        }
        chased += chase;
    }
    // Two of the three seeds must chase, so one pet that ignores the ball is allowed.
    EXPECT_GE(chased, 2);
}

}  // namespace
}  // namespace purr
