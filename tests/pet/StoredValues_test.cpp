// A home whose stored values are out of every range: shapes without a body, absurd pet indices,
// gauges and experience at the ends of an int, a time stamp at the start of time. The game plays
// on with values the rules know, and no pet ever reads or writes another's record.
#include <gtest/gtest.h>

#include <climits>

#include "content/Sim.h"
#include "pet/CatGenerator.h"
#include "pet/CatParameter.h"
#include "pet/CatSetter_Play.h"
#include "platform/scene/Engine.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "storage/StoredBounds.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using platform::DateTime;
using platform::StoredValue;

class StoredValuesTest : public testing::GameFixture {
  protected:
    // Boots once so that the defaults exist, then lets `seed` write the home as a test wants it.
    template <class Fn>
    void Home(Fn seed) {
        StartGame();
        Run(0.5);
        seed(Store());
        QuitGame();
        StartGame();
        ASSERT_TRUE(RunUntilScene("PlayScene")) << SceneName();
        Run(0.5);
    }
    std::vector<CatParameter*> Pets() {
        std::vector<CatParameter*> out;
        if (auto* gen = Host().engine().FindObjectOfType<CatGenerator>())
            for (auto* h : gen->cats) out.push_back(h->GetComponent<CatParameter>());
        return out;
    }
};

TEST_F(StoredValuesTest, AShapeWithoutABodyIsShownAsACatAndKeepsItsOwnRecord) {
    for (int shape : {12, -1, 1000, INT_MIN}) {
        SCOPED_TRACE(shape);
        Home([&](platform::Storage& s) {
            s.SetInt("CAT_INDEX_LAST", 1);
            SaveMethodCat::SaveName(0, "Tama");
            SaveMethodCat::SaveShape(0, 2);
            SaveMethodCat::SaveStomach(0, 300);
            SaveMethodCat::SaveName(1, "Odd");
            SaveMethodCat::SaveShape(1, shape);
            SaveMethodCat::SaveHair(1, 77);
            SaveMethodCat::SaveStomach(1, 120);
        });
        auto pets = Pets();
        ASSERT_EQ(pets.size(), 2u);
        EXPECT_EQ(pets[1]->catIndex, 1);
        EXPECT_EQ(pets[1]->name, "Odd");
        EXPECT_NE(pets[1]->GetComponent<CatSetter_Play>()->body, nullptr) << "a body of a cat";
        EXPECT_EQ(SaveMethodCat::GetShape(1), 1);
        EXPECT_EQ(SaveMethodCat::GetHair(1), 0);
        Run(65);  // one decay step writes every pet's gauges
        EXPECT_GE(SaveMethodCat::GetStomach(0), 298) << "pet 0's record was written by another pet";
        EXPECT_LE(SaveMethodCat::GetStomach(1), 120);
        QuitGame();
    }
}

TEST_F(StoredValuesTest, TheLastPetIndexIsBoundByTheRecords) {
    const std::pair<const char*, std::function<void(platform::Storage&)>> cases[] = {
        {"5000", [](platform::Storage& s) { s.SetInt("CAT_INDEX_LAST", 5000); }},
        {"INT_MAX", [](platform::Storage& s) { s.SetInt("CAT_INDEX_LAST", INT_MAX); }},
        {"-1", [](platform::Storage& s) { s.SetInt("CAT_INDEX_LAST", -1); }},
        {"a float", [](platform::Storage& s) { s.SetFloat("CAT_INDEX_LAST", 1.0f); }},
        {"a string", [](platform::Storage& s) { s.SetString("CAT_INDEX_LAST", "1"); }},
        {"0, with two records", [](platform::Storage& s) { s.SetInt("CAT_INDEX_LAST", 0); }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(data.Path());  // a home of its own for each case
        std::filesystem::create_directories(data.Path());
        Home([&](platform::Storage& s) {
            SaveMethodCat::SaveName(0, "Tama");
            SaveMethodCat::SaveName(1, "Pochi");
            set(s);
            s.SetInt("CAT_INDEX_LOCKED", -3);
        });
        EXPECT_EQ(Store().GetInt("CAT_INDEX_LAST", -9), 1);
        EXPECT_EQ(Store().GetInt("CAT_INDEX_LOCKED", -9), 0);
        ASSERT_EQ(Pets().size(), 2u);
        EXPECT_EQ(Pets()[1]->name, "Pochi");
        // The next pet bought takes a fresh index, never one that holds a record.
        EXPECT_EQ(SaveMethod::GetNewCatIndex(), 2);
        QuitGame();
    }
}

TEST_F(StoredValuesTest, ExtremeNumbersAreClampedToTheRulesRanges) {
    Home([](platform::Storage& s) {
        s.SetInt("CAT_INDEX_LAST", 0);
        SaveMethodCat::SaveName(0, "Tama");
        SaveMethodCat::SaveExp(0, INT_MAX - 3);
        SaveMethodCat::SaveStomach(0, 1'000'000'000);
        SaveMethodCat::SaveEmotion(0, INT_MIN);
        SaveMethodCat::SaveMissionParam(0, INT_MAX);
        SaveMethodCat::SaveCollar(0, 13);
        SaveMethodCat::SaveHat(0, -2);
        SaveMethodCat::SaveVoice(0, 21);
        s.Save(SaveKey::general, SaveKey::time, StoredValue(DateTime{INT64_MIN, platform::DateTimeKind::Local}));
    });
    auto pets = Pets();
    ASSERT_EQ(pets.size(), 1u);
    CatParameter& cp = *pets[0];
    EXPECT_EQ(cp.exp, StoredBounds::EXP_MAX);
    EXPECT_EQ(cp.stomachLevel, 300);
    EXPECT_EQ(cp.emotionLevel, 0);
    EXPECT_EQ(cp.missionParam, 600);
    EXPECT_EQ(SaveMethodCat::GetCollar(0), -1);
    EXPECT_EQ(SaveMethodCat::GetHat(0), -1);
    EXPECT_EQ(SaveMethodCat::GetVoice(0), 0);
    const DateTime stamp = Store().LoadDateTime(SaveKey::general, SaveKey::time, DateTime{});
    EXPECT_TRUE(StoredBounds::ValidMoment(stamp));
    EXPECT_LT(std::abs(stamp.SecondsSince(clock.UtcNow())), 120.0) << stamp.ToIso8601();
    // A meal and a pat at the top of every range overflow nothing.
    cp.stomachLevel = 0;
    cp.FinishEating();
    cp.SinglePat(20);
    EXPECT_EQ(cp.exp, StoredBounds::EXP_MAX);
    EXPECT_EQ(cp.missionParam, 600);
    EXPECT_EQ(SaveMethodCat::GetExp(0), StoredBounds::EXP_MAX);
    EXPECT_GT(cp.level, 1);
}

TEST_F(StoredValuesTest, TheDumpShowsABrokenNameWithReplacementCharacters) {
    StartGame();
    Run(0.5);
    SaveMethodCat::SaveName(0, std::string("Ta\xff\xfema", 6));
    QuitGame();
    SimOptions options;
    options.dataFolder = data.Path();
    options.language = "en";
    Sim sim(options);
    std::ostringstream out, errors;
    ASSERT_TRUE(sim.RunStep(nlohmann::json{{"dump", "broken"}}, out, errors)) << errors.str();
    EXPECT_NE(out.str().find("Ta\xEF\xBF\xBD\xEF\xBF\xBDma"), std::string::npos) << out.str().substr(0, 200);
}

}  // namespace
}  // namespace purr
