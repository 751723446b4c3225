// A pet's gauges, experience and level: patting, meals, level-ups and the plate over its head.
#include <gtest/gtest.h>

#include "core/TransMethod.h"
#include "platform/render/ParticleEffect.h"
#include "tests/pet/PetSceneFixture.h"

namespace purr {
namespace {

using testing::PetSceneFixture;
using testing::StoredPet;

// Checks how patting, feeding and stored experience move a pet's gauges, level, size and name
// plate. A test describes its pets as stored records, spawns them and runs the scene so that they
// take on those values, then acts on a pet through CatParameter and compares its fields with the
// store, the coins, the effects and the screen. Messages and sounds are read from the event log,
// which is emptied after the base set-up so that earlier entries don't count. The level message
// comes after a delay, so tests that look for it, or for its absence, must run long enough.
class CatParameterTest : public PetSceneFixture {
  protected:
    void SetUp() override {
        PetSceneFixture::SetUp();
        platform::EventLog::Clear();
    }
    // The pet keeps its values both in its fields and in the store; this catches a change that
    // reached one but not the other.
    void ExpectStored(int index) {
        const CatParameter& cp = Pet(index);
        EXPECT_EQ(SaveMethodCat::GetEmotion(index), cp.emotionLevel);
        EXPECT_EQ(SaveMethodCat::GetStomach(index), cp.stomachLevel);
        EXPECT_EQ(SaveMethodCat::GetExp(index), cp.exp);
        EXPECT_EQ(SaveMethodCat::GetMissionParam(index), cp.missionParam);
    }
};

TEST_F(CatParameterTest, PatGainsWhatTheEmotionGaugeHasRoomForAndAlwaysShowsAHeart) {
    // The gain is the room left below 300, at most 20 and at least 0: from 290 it is 10, from 350
    // it is 0. The mission gauge has its own top of 600, so 590 rises by 10 while experience and
    // coins still get the full 20.
    struct Case {
        const char* what;
        int emotion, mission;
        int gain;  // emotion, experience and coin units alike
        int missionAfter;
    } cases[] = {
        {"room for a whole pat", 100, 100, 20, 120},
        {"only 10 fit below the top", 290, 100, 10, 110},
        {"a full gauge gains nothing", 300, 100, 0, 100},
        {"the mission gauge stops at 600", 150, 590, 20, 600},
        {"a gauge stored above the top takes nothing away", 350, 100, 0, 100},
    };
    std::vector<StoredPet> pets;
    // 1000 experience lies inside level 2, which runs from 400 to 1799, so a gain of 20 can't
    // cause a level-up and its star.
    for (const Case& c : cases) pets.push_back({.exp = 1000, .emotion = c.emotion, .mission = c.mission});
    Spawn(pets);
    Run(1.0 / 60);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const int index = static_cast<int>(i);
        CatParameter& cp = Pet(index);
        const int coinsBefore = SaveMethod::GetCoin();
        // Hearts from the pets patted before are still in the scene, so the check is on the
        // difference.
        const int heartsBefore = Count("Heart(Clone)");
        cp.SinglePat(TransData::RECOVERY_PER_PAT);
        // A gauge stored above the top is read at the top.
        EXPECT_EQ(cp.emotionLevel, std::min(c.emotion, TransData::GAGE_MAXVALUE) + c.gain) << c.what;
        EXPECT_EQ(cp.exp, 1000 + c.gain) << c.what;
        EXPECT_EQ(cp.missionParam, c.missionAfter) << c.what;
        EXPECT_EQ(SaveMethod::GetCoin() - coinsBefore, c.gain) << c.what;
        EXPECT_EQ(Count("Heart(Clone)"), heartsBefore + 1) << c.what;
        ExpectStored(index);
    }
    EXPECT_EQ(Count("Star(Clone)"), 0) << "nobody crossed a level";
    // The label counts up over time and shows a tenth of the stored coin units, so it gets a
    // second to catch up before it is compared.
    Run(1.0);
    EXPECT_EQ(uiInPlay->coinTxt->text, std::to_string(SaveMethod::GetCoin() / 10))
        << "the label has counted up";
}

TEST_F(CatParameterTest, AMealEarnsWhatTheStomachLackedAndTheHeartLasts3Point5Seconds) {
    // The gain is what the stomach lacks up to 300, so 210 earns 90, and a gauge stored at 400
    // earns 0 and ends at 300. The mission gauge stops at 600 without cutting the other rewards:
    // 400 plus 300 is stored as 600.
    struct Case {
        const char* what;
        int stomach, mission;
        int gain;  // experience and coin units
        int missionAfter;
    } cases[] = {
        {"an empty stomach", 0, 100, 300, 400},     {"an empty stomach, mission capped", 0, 400, 300, 600},
        {"part full", 210, 100, 90, 190},           {"full", 300, 100, 0, 100},
        {"stored above the top", 400, 100, 0, 100},
    };
    std::vector<StoredPet> pets;
    // 2000 plus the largest gain of 300 stays inside level 3, which ends at 3599, so no level-up
    // mixes with the meal.
    for (const Case& c : cases) pets.push_back({.exp = 2000, .stomach = c.stomach, .mission = c.mission});
    Spawn(pets);
    Run(1.0 / 60);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        CatParameter& cp = Pet(static_cast<int>(i));
        const int coinsBefore = SaveMethod::GetCoin();
        cp.FinishEating();
        EXPECT_EQ(cp.stomachLevel, 300) << c.what;
        EXPECT_EQ(cp.exp, 2000 + c.gain) << c.what;
        EXPECT_EQ(cp.missionParam, c.missionAfter) << c.what;
        EXPECT_EQ(SaveMethod::GetCoin() - coinsBefore, c.gain) << c.what;
        ExpectStored(static_cast<int>(i));
    }
    std::vector<float> heartDurations;
    for (auto& o : Host().engine().Objects())
        if (o->Name() == "Heart(Clone)")
            heartDurations.push_back(o->GetComponent<platform::ParticleEffect>()->duration);
    // One heart per meal is expected, including the meals that earned nothing. No frame runs after
    // the first meal, so none of the hearts has had time to expire.
    EXPECT_EQ(heartDurations, std::vector<float>(std::size(cases), 3.5f));
}

TEST_F(CatParameterTest, CrossingLevel2GrowsThePetAndAnnouncesItAfterTheSoundsDelay) {
    // A pat of 20 takes 390 to 410, past the 400 that starts level 2. The empty emotion gauge
    // makes sure the whole pat counts.
    Spawn({{.exp = 390, .emotion = 0}});
    Run(1.0 / 60);
    CatParameter& cp = Pet(0);
    ASSERT_EQ(cp.level, 1);
    EXPECT_FLOAT_EQ(cp.size, 0.44f);
    Logged("effect");

    cp.SinglePat(TransData::RECOVERY_PER_PAT);
    EXPECT_EQ(cp.level, 2);
    EXPECT_FLOAT_EQ(cp.size, 0.48f);
    CatSetter_Play& setter = *cp.GetComponent<CatSetter_Play>();
    EXPECT_FLOAT_EQ(setter.body->transform().LocalScale().x, 0.48f);
    const auto& box = *cp.GetComponent<platform::BoxCollider>();
    // The box is measured from its base size times the new scale, so growing from 0.44 to 0.48
    // must not multiply onto the already scaled box.
    EXPECT_FLOAT_EQ(box.Size().z, kBoxSize.z * 0.48f);
    EXPECT_FLOAT_EQ(box.Center().y, kBoxCenter.y * 0.48f);
    EXPECT_FLOAT_EQ(box.Center().x, 0.0f) << "the box stays on the pet's middle line";
    EXPECT_EQ(Plate(0).levelTxt->text, "Lv. 2");
    // 410 is 10 points into level 2, which is 1400 points wide.
    EXPECT_FLOAT_EQ(Plate(0).expSlider->value, 10.0f / 1400.0f);
    EXPECT_EQ(Count("Star(Clone)"), 1);

    // The message and its sound are due between 0.65 and 0.75 s after the pat, while the level,
    // size and star have already changed at once.
    Run(0.65);
    EXPECT_FALSE(uiInPlay->messagePanel->ActiveSelf());
    EXPECT_TRUE(Logged("effect").empty());
    Run(0.1);
    EXPECT_TRUE(uiInPlay->messagePanel->ActiveSelf());
    EXPECT_EQ(uiInPlay->messageTxt->text, "Momo level 2!");
    EXPECT_EQ(Logged("effect"), std::vector<std::string>{"LevelUp"});
    Run(3.0);
    EXPECT_FALSE(uiInPlay->messagePanel->ActiveSelf()) << "the message closes 3 s after it opened";
}

// Level 1 is 400 points wide, level 2 is 1400 and the later ones tested are 1800 each. So level 15
// starts at 23400, and 24300 is 900 points into it, a bar of 0.5. Most cases sit on a threshold or
// one point below it.
TEST_F(CatParameterTest, AtStartTheLevelSizeAndBarFollowTheStoredExperienceWithoutAnnouncement) {
    struct Case {
        int exp, level;
        float bar;
    } cases[] = {
        {0, 1, 0.0f},      {399, 1, 399 / 400.0f},    {400, 2, 0.0f},  {1799, 2, 1399 / 1400.0f},
        {1800, 3, 0.0f},   {3599, 3, 1799 / 1800.0f}, {3600, 4, 0.0f}, {5400, 5, 0.0f},
        {24300, 15, 0.5f}, {27000, 17, 0.0f},
    };
    std::vector<StoredPet> pets;
    for (const Case& c : cases) pets.push_back({.exp = c.exp});
    Spawn(pets);
    // A full second is longer than the delay of a level-up message, so one started by mistake
    // would show up below.
    Run(1.0);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const CatParameter& cp = Pet(static_cast<int>(i));
        const UIinCat& plate = Plate(static_cast<int>(i));
        EXPECT_EQ(cp.level, c.level) << c.exp;
        // The size grows by 0.04 a level up to 0.96 at level 14, then jumps to 1.0 from level 15
        // on, where the level text also takes its mature colour.
        EXPECT_FLOAT_EQ(cp.size, c.level < 15 ? 0.4f + 0.04f * static_cast<float>(c.level) : 1.0f) << c.exp;
        EXPECT_EQ(plate.levelTxt->text, "Lv. " + std::to_string(c.level));
        EXPECT_FLOAT_EQ(plate.expSlider->value, c.bar) << c.exp;
        EXPECT_EQ(plate.levelTxt->color == plate.levelTxtMature, c.level >= 15) << c.exp;
    }
    EXPECT_FLOAT_EQ(Pet(7).size, 0.6f) << "level 5";
    EXPECT_TRUE(Logged("message").empty());
    EXPECT_FALSE(uiInPlay->messagePanel->ActiveSelf());
    EXPECT_EQ(Count("Star(Clone)"), 0);
}

// The bar is the gauge times 100 over 300 with the fraction dropped: 299 gives 99 and 2 gives 0.
// Sex 0 gets the male sign, 1 and 2 the female one.
TEST_F(CatParameterTest, PlateShowsNameSexAndGaugeBarsInWholeHundredths) {
    struct Case {
        int sex;
        const char* sign;
        int stomach, emotion;
        float stomachBar, emotionBar;
    } cases[] = {
        {0, "♂", 100, 300, 33, 100},
        {1, "♀", 0, 299, 0, 99},
        {2, "♀", 2, 3, 0, 1},
    };
    std::vector<StoredPet> pets;
    for (const Case& c : cases)
        pets.push_back({.stomach = c.stomach,
                        .emotion = c.emotion,
                        .sex = c.sex,
                        .name = "Pet" + std::to_string(c.sex)});
    Spawn(pets);
    Run(1.0 / 60);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const UIinCat& plate = Plate(static_cast<int>(i));
        EXPECT_EQ(plate.nameTxt->text, "Pet" + std::to_string(c.sex));
        EXPECT_EQ(plate.sexTxt->text, c.sign) << "sex " << c.sex;
        EXPECT_EQ(plate.stomachSlider->value, c.stomachBar) << c.stomach;
        EXPECT_EQ(plate.emotionSlider->value, c.emotionBar) << c.emotion;
    }
    // The slider prints three decimals, so a fraction that had not been dropped would read 33.333
    // here.
    EXPECT_EQ(Plate(0).stomachSlider->Text(), "33.000");
}

TEST_F(CatParameterTest, TheNewestPetAtLevel1WaitsInFrontOfTheDoorOthersAnywhereOnTheStage) {
    Spawn({{}, {}});
    Run(1.0 / 60);
    const platform::Transform& newest = Pet(1).transform();
    EXPECT_NEAR(newest.Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(newest.Position().z, 0.525f, 1e-5f);
    // Both vectors have length 1, so a dot product of 1 means that the pet faces straight along
    // -z.
    EXPECT_NEAR(glm::dot(newest.Forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-5f)
        << "turned back towards the door";
    const glm::vec3 other = Pet(0).transform().Position();
    EXPECT_LE(std::abs(other.x), TransData::PosRangeOnStage);
    EXPECT_LE(std::abs(other.z), TransData::PosRangeOnStage);
    EXPECT_NE(other, newest.Position());
    // This holds for index 0 even with a second pet present, and not for the newest one.
    EXPECT_TRUE(Pet(0).Is1stCatLevel1());
    EXPECT_FALSE(Pet(1).Is1stCatLevel1());
}

struct LanguageCase {
    const char* lang;
    const char* message;
};

class LevelUpMessageTest : public CatParameterTest, public ::testing::WithParamInterface<LanguageCase> {
  protected:
    void SetUp() override {
        // The language has to be chosen before the base set-up starts the game with it.
        language = GetParam().lang;
        CatParameterTest::SetUp();
    }
};

TEST_P(LevelUpMessageTest, NamesThePetAndItsNewLevel) {
    // 1790 plus a pat of 20 is 1810, just past the 1800 where level 3 begins.
    Spawn({{.exp = 1790, .emotion = 0, .name = "Tama"}});
    Run(1.0 / 60);
    Pet(0).SinglePat(TransData::RECOVERY_PER_PAT);
    Run(0.8);
    EXPECT_EQ(Logged("message"), std::vector<std::string>{GetParam().message});
}

// Japanese has its own wording, while Spanish and Russian expect the English text. The language
// code becomes part of the test's name, so each code may appear once.
INSTANTIATE_TEST_SUITE_P(Languages, LevelUpMessageTest,
                         ::testing::Values(LanguageCase{"en", "Tama level 3!"},
                                           LanguageCase{"ja", "Tamaがレベル3になりました！"},
                                           LanguageCase{"es", "Tama level 3!"},
                                           LanguageCase{"ru", "Tama level 3!"}),
                         [](const auto& info) { return std::string(info.param.lang); });

struct HeightCase {
    const char* what;
    std::vector<int> exps;  // one pet per entry; the plate of the last is measured
    float height;
};

// Each case starts a fresh scene, because the plate's height depends on how many pets there are as
// well as on the level.
class PlateHeightTest : public PetSceneFixture, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(PlateHeightTest, FollowsTheLevelOfALonePetAndStepsOnceThereAreMore) {
    std::vector<StoredPet> pets;
    for (int exp : GetParam().exps) pets.push_back({.exp = exp});
    Spawn(pets);
    Run(1.0 / 60);
    const UIinCat& plate = Plate(static_cast<int>(pets.size()) - 1);
    EXPECT_NEAR(plate.transform().LocalPosition().y, GetParam().height, 1e-5f);
    // The anchor's offset must agree with the local position, so a change to one of them alone
    // fails here.
    EXPECT_NEAR(plate.GetComponent<platform::WorldAnchor>()->worldOffset.y, GetParam().height, 1e-5f);
}

// A lone pet's plate rises by 0.003642857 a level from 0.15, and 14 such steps reach the 0.201 of
// level 15. With two pets it stays at 0.18 for level 8 and steps to 0.201 at level 9. The
// experience values are the first points of their levels, for example 12600 for level 9.
INSTANTIATE_TEST_SUITE_P(Cases, PlateHeightTest,
                         ::testing::Values(HeightCase{"alone_level_1", {0}, 0.15f},
                                           HeightCase{"alone_level_14", {21600}, 0.15f + 13 * 0.003642857f},
                                           HeightCase{"alone_level_15", {23400}, 0.201f},
                                           HeightCase{"two_level_8", {0, 10800}, 0.18f},
                                           HeightCase{"two_level_9", {0, 12600}, 0.201f}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace purr
