// The shared rules that are easy to get wrong: thresholds, rounding, text cutting, colour codes,
// regions, species and wear tests, and the random draws' contracts.
#include "core/TransMethod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/TransData.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Widget.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "tests/core/RulesFixture.h"

namespace purr {
namespace {

using platform::Color;

class TransMethodTest : public testing::RulesFixture {};

TEST(TransMethodLevels, LevelThresholds) {
    // Pairs sit on both sides of a threshold: 399 and 400, 1799 and 1800, 3599 and 3600. From
    // level 3 the values fit 1800 points a level: 23400 is 1800 plus 12 times 1800, so level 3 +
    // 12 = 15. Negative experience reads as level 1.
    const std::pair<int, int> cases[] = {{0, 1},    {399, 1},  {400, 2},  {1799, 2},   {1800, 3},
                                         {3599, 3}, {3600, 4}, {5399, 4}, {23400, 15}, {-5, 1}};
    for (auto [exp, level] : cases) EXPECT_EQ(TransMethod::GetLevel(exp), level) << "exp " << exp;
}

// The values fit 0.04 a level from 0.44: level 14 gives 0.44 + 13 * 0.04 = 0.96. Level 15 is full
// size, and higher levels stay there.
TEST(TransMethodLevels, SizeGrowsToFullAtFifteen) {
    EXPECT_FLOAT_EQ(TransMethod::CalcSize(1), 0.44f);
    EXPECT_FLOAT_EQ(TransMethod::CalcSize(14), 0.96f);
    EXPECT_FLOAT_EQ(TransMethod::CalcSize(15), 1.0f);
    EXPECT_FLOAT_EQ(TransMethod::CalcSize(40), 1.0f);
}

TEST(TransMethodLevels, NearDistanceByLevelBands) {
    // Both ends of each band are tested: 1 to 3, 4 to 7, 8 to 10 and 11 to 13. Levels outside
    // them, 0 and -1 included, give the full 0.5.
    const std::pair<int, float> cases[] = {{0, 0.5f},    {1, 0.4f},  {3, 0.4f},   {4, 0.425f},
                                           {7, 0.425f},  {8, 0.45f}, {10, 0.45f}, {11, 0.475f},
                                           {13, 0.475f}, {14, 0.5f}, {-1, 0.5f},  {99, 0.5f}};
    for (auto [level, distance] : cases)
        EXPECT_FLOAT_EQ(TransMethod::GetNearDistance(level), distance) << "level " << level;
}

TEST_F(TransMethodTest, FirstCatBelowLevelThreeFollowsPetZerosExperience) {
    EXPECT_TRUE(TransMethod::FirstCatIsLessThanLv3()) << "no record reads as 0 experience";
    // 1799 and 1800 are the two sides of the level 3 threshold.
    SaveMethodCat::SaveExp(0, 1799);
    EXPECT_TRUE(TransMethod::FirstCatIsLessThanLv3());
    SaveMethodCat::SaveExp(0, 1800);
    EXPECT_FALSE(TransMethod::FirstCatIsLessThanLv3());
    // Pet 1 is put at level 1, which must not turn the answer back to true.
    SaveMethodCat::SaveExp(1, 0);
    EXPECT_FALSE(TransMethod::FirstCatIsLessThanLv3()) << "only pet 0 counts";
}

TEST(TransMethodTexts, PercentRoundsHalvesToEven) {
    struct Case {
        int numerator, total, percent;
    };
    // Exact halves go to the even neighbour: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38,
    // 1/40 is 2.5 and gives 2. A total of 0 gives 0 instead of a division by zero.
    const Case cases[] = {{1, 8, 12}, {3, 8, 38}, {5, 8, 62},  {7, 8, 88}, {5, 0, 0},  {0, 0, 0},
                          {1, 3, 33}, {2, 3, 67}, {8, 8, 100}, {0, 7, 0},  {1, 40, 2}, {3, 40, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(TransMethod::GetPercent(c.numerator, c.total), c.percent) << c.numerator << "/" << c.total;
}

TEST(TransMethodTexts, LimitStringCountCountsUtf16Units) {
    struct Case {
        const char* text;
        int maximum;
        const char* expected;
    };
    // The limit counts UTF-16 units while the strings here are UTF-8, so neither bytes nor whole
    // characters give the right cut. In "a😺b" the emoji takes units 2 and 3: a limit of 2 leaves
    // "a", a limit of 3 keeps the emoji. Zero and negative limits give an empty text.
    const Case cases[] = {
        {"abcdef", 4, "abcd"},
        {"abcd", 4, "abcd"},  // exactly the maximum: unchanged
        {"ab", 4, "ab"},
        {"", 3, ""},
        {"abc", 0, ""},
        {"abc", -2, ""},
        {"ねこねこねこ", 4, "ねこねこ"},  // one unit each, three bytes each
        {"Кошка Мурка", 5, "Кошка"},
        {"😺😺😺", 4, "😺😺"},  // two units each
        {"😺😺😺", 3, "😺"},   // never half a pair
        {"a😺b", 2, "a"},
        {"a😺b", 3, "a😺"},
        {"ミー🐾", 3, "ミー"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransMethod::LimitStringCount(c.text, c.maximum), c.expected)
            << c.text << " to " << c.maximum;
}

TEST(TransMethodTexts, LimitStringCountKeepsBrokenBytesOneUnitEach) {
    // Two letters and two stray bytes make four units, so a limit of 3 drops just the last byte
    // and a limit of 4 changes nothing.
    const std::string broken = "ab\xE3\x81";  // a three-byte character cut short
    EXPECT_EQ(TransMethod::LimitStringCount(broken, 3), "ab\xE3");
    EXPECT_EQ(TransMethod::LimitStringCount(broken, 4), broken);
}

// 0 gives the male sign; 1 and the out-of-range 7 both give the female one.
TEST(TransMethodTexts, SexSigns) {
    EXPECT_EQ(TransMethod::GetSexTxt(0), "♂");
    EXPECT_EQ(TransMethod::GetSexTxt(1), "♀");
    EXPECT_EQ(TransMethod::GetSexTxt(7), "♀");
}

TEST(TransMethodColours, ColourToCode) {
    // Alpha is left out, so red at 0.2 is still "#FF0000". Parts are clamped to 0..1 and then
    // rounded: 2.0 gives FF, -1.0 gives 00, and 0.5 * 255 = 127.5 gives 128, which is 80 in hex.
    const std::pair<Color, const char*> cases[] = {
        {{1, 1, 1, 1}, "#FFFFFF"},           {{0, 0, 0, 1}, "#000000"},
        {{1, 0, 0, 0.2f}, "#FF0000"},        {{0.0f, 0.898f, 0.443f, 1}, "#00E571"},
        {{2.0f, -1.0f, 0.5f, 1}, "#FF0080"},
    };
    for (auto& [color, code] : cases) EXPECT_EQ(TransMethod::FromColorToCode(color), code);
}

TEST(TransMethodColours, CodeToColour) {
    struct Case {
        const char* code;
        Color color;
    };
    // Accepts three, six or eight digits in either case. Three are doubled, so F80 reads as FF8800
    // and its green is 0x88 = 136. The last pair of eight is the alpha; without it the colour is
    // opaque.
    const Case cases[] = {
        {"#FF0000", {1, 0, 0, 1}},
        {"#00ff0080", {0, 1, 0, 128 / 255.0f}},
        {"#F80", {1, 136 / 255.0f, 0, 1}},
        {"#0000FF00", {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        const Color got = TransMethod::FromCodeToColor(c.code);
        EXPECT_FLOAT_EQ(got.r, c.color.r) << c.code;
        EXPECT_FLOAT_EQ(got.g, c.color.g) << c.code;
        EXPECT_FLOAT_EQ(got.b, c.color.b) << c.code;
        EXPECT_FLOAT_EQ(got.a, c.color.a) << c.code;
    }
}

TEST(TransMethodColours, BadCodesReadAsWhite) {
    // Covers a missing '#', letters that are not hex digits, 0, 5, 7 and 9 digits, and spaces
    // among the digits. Each gives opaque white, not an error or a partly read colour.
    for (const char* bad :
         {"", "#", "FF0000", "#GG0000", "#12345", "#1234567", "#123456789", "# FF000", "red", "#FF00 0"})
        EXPECT_EQ(TransMethod::FromCodeToColor(bad), (Color{1, 1, 1, 1})) << '"' << bad << '"';
}

// The codes are upper case with six digits because that is the form FromColorToCode writes; an
// alpha pair would be lost on the way back.
TEST(TransMethodColours, CodesRoundTripThroughColours) {
    for (const char* code : {"#000000", "#FFFFFF", "#00E571", "#7F3A9C", "#010203"})
        EXPECT_EQ(TransMethod::FromColorToCode(TransMethod::FromCodeToColor(code)), code);
}

TEST(TransMethodSpecies, CatAndDogOnlyTricks) {
    const std::set<int> catOnly = {0, 1, 4, 6, 8, 10, 23, 24, 25, 27};
    const std::set<int> dogOnly = {31, 32, 33};
    // Runs past both ends of the known ids. An id in neither set, such as 2, must give false from
    // both tests, as it suits either species.
    for (int id = -3; id <= 40; ++id) {
        EXPECT_EQ(TransMethod::IsActionForCat(id), catOnly.count(id) == 1) << "trick " << id;
        EXPECT_EQ(TransMethod::IsActionForDog(id), dogOnly.count(id) == 1) << "trick " << id;
    }
}

// 5 and 6 are the two sides of the border between cats and dogs.
TEST(TransMethodSpecies, DogsAreShapesAboveFive) {
    EXPECT_FALSE(TransMethod::IsDog(0));
    EXPECT_FALSE(TransMethod::IsDog(5));
    EXPECT_TRUE(TransMethod::IsDog(6));
    EXPECT_TRUE(TransMethod::IsDog(11));
}

TEST_F(TransMethodTest, WearTestsReadTheRecords) {
    EXPECT_FALSE(TransMethod::LockedIsDog()) << "a missing record is shape 1, a cat";
    EXPECT_TRUE(TransMethod::NotWearWing(0));
    EXPECT_TRUE(TransMethod::NotWearPropellerHat(0));
    EXPECT_FALSE(TransMethod::WearingVRGlass());

    // LockedIsDog and WearingVRGlass take no pet number: they look up the pet stored here, so its
    // shape and glasses are saved under index 2.
    store.SetInt("CAT_INDEX_LOCKED", 2);
    SaveMethodCat::SaveShape(2, 9);
    SaveMethodCat::SaveGlass(2, 29);
    // Item 0 is a real item and not "nothing worn"; a test for values above 0 would miss it.
    SaveMethodCat::SaveBack(1, 0);
    EXPECT_TRUE(TransMethod::LockedIsDog());
    EXPECT_TRUE(TransMethod::WearingVRGlass());
    EXPECT_FALSE(TransMethod::NotWearWing(1)) << "back item 0 is a pair of wings too";
    for (int hat : {41, 42}) {
        SaveMethodCat::SaveHat(0, hat);
        EXPECT_FALSE(TransMethod::NotWearPropellerHat(0)) << "hat " << hat;
    }
    // The neighbours of 41 and 42, and -1, must not count as propeller hats.
    for (int hat : {-1, 40, 43}) {
        SaveMethodCat::SaveHat(0, hat);
        EXPECT_TRUE(TransMethod::NotWearPropellerHat(0)) << "hat " << hat;
    }
}

// A list with 4 but not 5 gives "Hang", one with 5 but not 4 gives "Floating", and an empty one
// also gives "Floating". With both, the motion is drawn.
TEST_F(TransMethodTest, NekopterMotionByLearnedTricks) {
    EXPECT_EQ(TransMethod::GetNekopterMotion({}), "Floating");
    EXPECT_EQ(TransMethod::GetNekopterMotion({5, 9}), "Floating");
    EXPECT_EQ(TransMethod::GetNekopterMotion({0, 4}), "Hang");
    std::set<std::string> seen;
    // At even odds, 200 draws that all give the same motion are as good as impossible, so a
    // missing one means the draw does not reach it.
    for (int i = 0; i < 200; ++i) seen.insert(TransMethod::GetNekopterMotion({5, 4}));
    EXPECT_EQ(seen, (std::set<std::string>{"Hang", "Floating"}));
}

// Stand-ins for the pets' own types, shaped as the rules expect them.
struct PropellerHat : platform::Component {
    // The flag SwitchPropeller sets, so the template needs a member of this name.
    bool flying = false;
};
// Two tricks, so 2 is the first index past the end. The second Japanese name is empty to exercise
// the fallback to English.
struct ActionData {
    static constexpr const char* enNames[] = {"Sit", "Paw"};
    static constexpr const char* jpNames[] = {"おすわり", ""};
    static constexpr const char* esNames[] = {"Sentado", "Pata"};
    static constexpr const char* ruNames[] = {"Сидеть", "Лапу"};
};

// Has no members: the search needs just the type, and the tests compare the address of the
// component found.
struct WorkChara : platform::Component {};
// What the overlap query finds, nearest or not, in the order it reports them.
struct FakePhysics {
    // Static because the search takes the query as a type, not as an object. The pointers belong
    // to one test's engine, so fill the list before each search.
    inline static std::vector<platform::Component*> found;
    // Keeps the radius of the latest query, so a test can check how far the search reaches.
    inline static float radius = 0;
    // The position is ignored: the test alone decides what is found.
    static std::vector<platform::Component*> OverlapSphere(const glm::vec3&, float r) {
        radius = r;
        return found;
    }
};

TEST_F(TransMethodTest, WorkCharaIsFoundThroughTheFirstVisionsParent) {
    // The character's component sits on the parent and the tagged vision on a child, so the search
    // has to climb from what it hit to the parent.
    auto& chara = engine.CreateGameObject("WorkChara");
    auto& work = chara.AddComponent<WorkChara>();
    auto& vision = engine.CreateGameObject("vision", &chara.transform());
    vision.SetTag("CharaVision");
    auto& visionHit = vision.AddComponent<platform::Component>();
    // Has no tag, so the search must pass over it even when it is reported first.
    auto& wall = engine.CreateGameObject("wall").AddComponent<platform::Component>();
    // Has the right tag but no parent, and so no character to return.
    auto& loneVision = engine.CreateGameObject("lone");
    loneVision.SetTag("CharaVision");
    auto& loneHit = loneVision.AddComponent<platform::Component>();

    FakePhysics::found = {};
    EXPECT_EQ((TransMethod::SearchWorkChara<WorkChara, FakePhysics>({0, 0, 0})), nullptr);
    EXPECT_FLOAT_EQ(FakePhysics::radius, 0.15f);
    // The wall is skipped, the vision leads to its parent's component, and the lone vision after
    // it no longer matters.
    FakePhysics::found = {&wall, &visionHit, &loneHit};
    EXPECT_EQ((TransMethod::SearchWorkChara<WorkChara, FakePhysics>({0, 0, 0})), &work);
    FakePhysics::found = {&loneHit, &visionHit};
    EXPECT_EQ((TransMethod::SearchWorkChara<WorkChara, FakePhysics>({0, 0, 0})), nullptr)
        << "the first vision decides, even without a character behind it";
}

TEST_F(TransMethodTest, WorkCharaIsFoundWithTheRealQuery) {
    auto& chara = engine.CreateGameObject("WorkChara");
    // The vision has no offset of its own, so its sphere is centred on x = 2 as well.
    chara.transform().SetPosition({2, 0, 0});
    auto& work = chara.AddComponent<WorkChara>();
    auto& vision = engine.CreateGameObject("vision", &chara.transform());
    vision.SetTag("CharaVision");
    auto& sphere = vision.AddComponent<platform::SphereCollider>();
    sphere.SetRadius(0.1f);
    // The vision is a trigger, so the real query has to report triggers too.
    sphere.SetTrigger(true);
    // Sphere radius 0.1 and search radius 0.15 reach 0.25 together: from 2.2 the centre is 0.2
    // away and is found, from 2.3 it is 0.3 away and is not.
    EXPECT_EQ((TransMethod::SearchWorkChara<WorkChara, platform::Physics>({2.2f, 0, 0})), &work);
    EXPECT_EQ((TransMethod::SearchWorkChara<WorkChara, platform::Physics>({2.3f, 0, 0})), nullptr)
        << "out of reach";
}

TEST_F(TransMethodTest, PropellerSpinsOnlyWhenTheWornHatHasOne) {
    auto& holder = engine.CreateGameObject("hatHolder");
    TransMethod::SwitchPropeller<PropellerHat>(holder.transform(), true);  // nothing worn: nothing to do
    // A hat without a propeller: the call must neither fail nor add the component.
    auto& other = engine.CreateGameObject("Fez(Clone)", &holder.transform());
    TransMethod::SwitchPropeller<PropellerHat>(holder.transform(), true);
    EXPECT_EQ(other.GetComponent<PropellerHat>(), nullptr);

    auto& holder2 = engine.CreateGameObject("hatHolder2");
    auto& propeller =
        engine.CreateGameObject("Propeler(Clone)", &holder2.transform()).AddComponent<PropellerHat>();
    // A second propeller beside the first must not keep the first child from being switched.
    engine.CreateGameObject("second", &holder2.transform()).AddComponent<PropellerHat>();
    TransMethod::SwitchPropeller<PropellerHat>(holder2.transform(), true);
    EXPECT_TRUE(propeller.flying);
    TransMethod::SwitchPropeller<PropellerHat>(holder2.transform(), false);
    EXPECT_FALSE(propeller.flying);
}

TEST_F(TransMethodTest, TrickNamesInTheCurrentLanguage) {
    EXPECT_EQ(TransMethod::GetActionName<ActionData>(0), "Sit");
    SetLanguage("ja");
    EXPECT_EQ(TransMethod::GetActionName<ActionData>(0), "おすわり");
    EXPECT_EQ(TransMethod::GetActionName<ActionData>(1), "Paw") << "an empty name falls back to English";
    // Ukrainian uses the Russian names, here and in the region names, the random names and the
    // share link.
    SetLanguage("uk");
    EXPECT_EQ(TransMethod::GetActionName<ActionData>(1), "Лапу");
    // An index past the end or below zero gives an empty name instead of reading outside the
    // table.
    EXPECT_EQ(TransMethod::GetActionName<ActionData>(2), "");
    EXPECT_EQ(TransMethod::GetActionName<ActionData>(-1), "");
}

TEST_F(TransMethodTest, RegionTokensFollowTheStoredRegion) {
    const std::pair<int, const char*> cases[] = {{0, ""},   {1, "us"},   {2, "sa"}, {3, "eu"}, {4, "tr"},
                                                 {5, "ru"}, {6, "asia"}, {7, "jp"}, {8, ""},   {-1, ""}};
    // Has to come before the loop, which stores a region.
    EXPECT_EQ(TransMethod::GetRegionToken(), "") << "no region stored";
    for (auto [region, token] : cases) {
        // Regions 1 to 7 have a token; 0 and the values outside the range give an empty one.
        store.SetInt("REGION", region);
        EXPECT_EQ(TransMethod::GetRegionToken(), token) << "region " << region;
    }
}

TEST_F(TransMethodTest, RegionNamesInFourLanguages) {
    struct Case {
        int num;
        const char *en, *ja, *es, *ru;
    };
    // 0, 8 and -1 share the "Automatic" texts, so an unknown region reads as automatic. For region
    // 2 the Japanese and Russian texts say Brazil where the others say South America, and the test
    // holds them to that.
    const Case cases[] = {
        {0, "Automatic", "自動", "Automática", "Автоматически"},
        {2, "South America", "ブラジル", "Sudamérica", "Бразилия"},
        {4, "Turkey", "トルコ", "Turquía", "Турция"},
        {7, "Japan", "日本", "Japón", "Япония"},
        {8, "Automatic", "自動", "Automática", "Автоматически"},
        {-1, "Automatic", "自動", "Automática", "Автоматически"},
    };
    for (const Case& c : cases) {
        const std::pair<const char*, const char*> byLang[] = {
            {"en", c.en}, {"ja", c.ja}, {"es", c.es}, {"ru", c.ru}, {"uk", c.ru}};
        for (auto [lang, name] : byLang) {
            SetLanguage(lang);
            EXPECT_EQ(TransMethod::GetRegionName(c.num), name) << "region " << c.num << " in " << lang;
        }
    }
}

TEST_F(TransMethodTest, RandomNamesComeFromTheLanguagesList) {
    // Each language is paired with the number of its list. German has none of its own and draws
    // from list 0, the English one.
    const std::pair<const char*, int> langs[] = {{"en", 0}, {"ja", 1}, {"es", 2}, {"ru", 3}, {"de", 0}};
    for (auto [lang, number] : langs) {
        SetLanguage(lang);
        const auto& names = TransMethod::DefaultNames(number);
        std::set<std::string> seen;
        // With ten names drawn evenly, the chance that a given one stays out of 300 draws is 0.9
        // to the power 300, about 2 in 10^14.
        for (int i = 0; i < 300; ++i) {
            const std::string name = TransMethod::GetRandomName();
            ASSERT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " in " << lang;
            seen.insert(name);
        }
        // A set drops repeats, so 10 also means that the ten names differ from each other.
        EXPECT_EQ(seen.size(), 10u) << "every name can come up in " << lang;
    }
    // The first and last entries show that the lists themselves are the expected ones, which
    // comparing draws with the same lists cannot.
    EXPECT_EQ(TransMethod::DefaultNames(1).front(), "レオ");
    EXPECT_EQ(TransMethod::DefaultNames(3).back(), "Елена");
}

TEST_F(TransMethodTest, MutedPlayersAreTheStoredOnes) {
    SaveMethod::SaveMutedPlayers({"abc", "def"});
    EXPECT_TRUE(TransMethod::IsMuted("def"));
    // "ab" is the start of a stored id: ids must match as a whole.
    EXPECT_FALSE(TransMethod::IsMuted("ab"));
    EXPECT_FALSE(TransMethod::IsMuted(""));
}

TEST_F(TransMethodTest, DrawsStayInTheirRanges) {
    for (int i = 0; i < 500; ++i) {
        // The argument is the half width: 1.5 allows -1.5 to 1.5, with both ends accepted.
        const float f = TransMethod::GetRandomFloatInRange(1.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 1.5f);
        // Positions lie on the floor, at height 0, within a square around the centre.
        const glm::vec3 p = TransMethod::GetRandomPosOnStage();
        ASSERT_LE(std::abs(p.x), TransData::PosRangeOnStage);
        ASSERT_LE(std::abs(p.z), TransData::PosRangeOnStage);
        ASSERT_EQ(p.y, 0.0f);
        // 0 to 99: 100 itself must not come up.
        const int dice = TransMethod::GetDiceStepScore();
        ASSERT_GE(dice, 0);
        ASSERT_LT(dice, 100);
    }
}

TEST_F(TransMethodTest, ExceptOneNeverGivesTheExceptionAndReachesTheRest) {
    // The exception is tried at the start, in the middle and at the end of the list. {4, 9}
    // excludes a value that is not in the list, so nothing is taken away.
    const std::pair<int, int> cases[] = {{2, 0}, {2, 1}, {5, 2}, {5, 4}, {4, 9}};
    for (auto [total, except] : cases) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            const int v = TransMethod::GetFromListExceptOne(total, except);
            ASSERT_NE(v, except);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, total);
            seen.insert(v);
        }
        // 5 except 2 leaves four values; 4 except 9 keeps its four. Seeing that many shows that no
        // other value is lost with the exception.
        EXPECT_EQ(static_cast<int>(seen.size()), except < total ? total - 1 : total)
            << total << " except " << except;
    }
}

TEST_F(TransMethodTest, IntsInRangeAreDistinctAndInDrawOrder) {
    // Asking for 6 out of 4 gives the four there are, asking for 0 gives none, and 10 out of 10
    // gives each number once.
    for (auto [select, within] : {std::pair{3, 10}, std::pair{10, 10}, std::pair{0, 4}, std::pair{6, 4}}) {
        const auto drawn = TransMethod::GetRandomIntsInRange(select, within);
        EXPECT_EQ(static_cast<int>(drawn.size()), std::min(select, within));
        // The set drops repeats, so equal sizes mean that the drawn values differ.
        EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), drawn.size()) << "no repeats";
        for (int v : drawn) EXPECT_TRUE(v >= 0 && v < within);
    }
    // Draw order, not sorted: over many draws of all ten some come out of order.
    bool unsorted = false;
    // One fair draw of ten comes out sorted once in 10! = 3628800 times, so twenty sorted in a row
    // mean that the list is being sorted. The loop stops at the first unsorted one.
    for (int i = 0; i < 20 && !unsorted; ++i) {
        const auto all = TransMethod::GetRandomIntsInRange(10, 10);
        unsorted = !std::is_sorted(all.begin(), all.end());
    }
    EXPECT_TRUE(unsorted);
    EXPECT_EQ(TransMethod::MakeIntOrderList(4), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TransMethodTest, ListPicksReachEveryElement) {
    std::set<int> ints;
    std::set<std::string> strings;
    for (int i = 0; i < 300; ++i) {
        ints.insert(TransMethod::GetRandomIntFromList({4, 8, 15}));
        strings.insert(TransMethod::GetRandomStringFromList({"a", "b"}));
    }
    // Comparing whole sets shows both that each element is reached and that nothing else comes
    // out.
    EXPECT_EQ(ints, (std::set<int>{4, 8, 15}));
    EXPECT_EQ(strings, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(TransMethod::GetRandomIntFromList({}), 0) << "an empty list gives the default";
}

TEST_F(TransMethodTest, HeightIsIgnoredInDistances) {
    // The heights differ by 7 but are left out: the offsets 3 and 4 give 5.
    EXPECT_FLOAT_EQ(TransMethod::GetDistance_HeightAdjusted_Vector({0, 5, 0}, {3, -2, 4}), 5.0f);
    auto& a = engine.CreateGameObject("a");
    auto& b = engine.CreateGameObject("b");
    a.transform().SetPosition({1, 0, 1});
    b.transform().SetPosition({1, 3, 2});
    // The objects are 3 apart in height and 1 apart in z, so the result is 1.
    EXPECT_FLOAT_EQ(TransMethod::GetDistance_HeightAdjusted(a, b), 1.0f);
}

TEST_F(TransMethodTest, LookAtTurnsOnlyAboutTheVertical) {
    auto& self = engine.CreateGameObject("self");
    self.transform().SetPosition({0, 0, 0});
    // With the height dropped, the direction is (1, 0, 1), which at length 1 has the square root
    // of 0.5 in both x and z.
    TransMethod::LookAt(self.transform(), glm::vec3(1, 5, 1));  // high above and to the side
    const glm::vec3 forward = self.transform().Forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "no tilt kept";
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4f);
    // The rotation has to stay at unit length, or it would no longer be a pure turn.
    EXPECT_NEAR(glm::length(self.transform().Rotation()), 1.0f, 1e-5f);

    auto& target = engine.CreateGameObject("target");
    target.transform().SetPosition({-2, -1, 0});
    // The overload that takes a transform must drop the height as well: (-2, -1, 0) becomes a look
    // along -x.
    TransMethod::LookAt(self.transform(), target.transform());
    EXPECT_NEAR(self.transform().Forward().x, -1.0f, 1e-4f);
}

TEST_F(TransMethodTest, ScalesAndPlacement) {
    auto& a = engine.CreateGameObject("a");
    TransMethod::SetSize(a, 0.6f);
    EXPECT_EQ(a.transform().LocalScale(), glm::vec3(0.6f));
    // The negative z turns the model front to back. The new size replaces the 0.6 set before
    // instead of multiplying it.
    TransMethod::ChangeScaleWhenMoonwalk(a.transform(), 0.5f);
    EXPECT_EQ(a.transform().LocalScale(), glm::vec3(0.5f, 0.5f, -0.5f));

    auto& b = engine.CreateGameObject("b");
    b.transform().SetPosition({1, 2, 3});
    b.transform().SetEulerAngles({0, 90, 0});
    // The first transform is the one that changes; it takes over the position and heading of the
    // second.
    TransMethod::MakePosRotSame(a.transform(), b.transform());
    EXPECT_EQ(a.transform().Position(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(a.transform().Forward().x, b.transform().Forward().x, 1e-5f);
}

TEST_F(TransMethodTest, RandomRotateTurnsAboutUpFromTheCurrentHeading) {
    auto& a = engine.CreateGameObject("a");
    std::set<int> headings;
    for (int i = 0; i < 50; ++i) {
        TransMethod::RandomRotate(a.transform());
        const glm::vec3 f = a.transform().Forward();
        ASSERT_NEAR(f.y, 0.0f, 1e-4f);
        // atan2 gives the heading in radians; doubled and cut to an integer it falls into steps of
        // about half a radian, from -6 to 6. More than three different steps in 50 turns show that
        // the heading really varies.
        headings.insert(static_cast<int>(std::atan2(f.x, f.z) * 2));
    }
    EXPECT_GT(headings.size(), 3u);
}

TEST_F(TransMethodTest, NameLabelTakesNameAndColour) {
    SaveMethodCat::SaveName(1, "Tama");
    SaveMethodCat::SaveNameColor(1, {1, 0, 0, 1});
    auto& o = engine.CreateGameObject("nameTxt");
    auto& label = o.AddComponent<platform::Label>();
    TransMethod::SetNameTxt(label, 1);
    EXPECT_EQ(label.text, "Tama");
    EXPECT_EQ(label.color, (Color{1, 0, 0, 1}));
    // Pet 4 has no record, so the defaults "Max" and white are expected. The same label is used
    // again, so the red and the name of pet 1 have to be overwritten.
    TransMethod::SetNameTxt(label, 4);
    EXPECT_EQ(label.text, "Max");
    EXPECT_EQ(label.color, (Color{1, 1, 1, 1}));
}

TEST_F(TransMethodTest, ChildrenAndMusicAreDestroyedAtTheEndOfTheFrame) {
    auto& holder = engine.CreateGameObject("holder");
    engine.CreateGameObject("c1", &holder.transform());
    engine.CreateGameObject("c2", &holder.transform());
    auto& music = engine.CreateGameObject("MusicPlayScene");
    // The music object outlives scene changes, so it has to be found among the kept objects as
    // well.
    engine.Scenes().DontDestroyOnLoad(music);
    TransMethod::DestroyChildren(holder.transform());
    TransMethod::DestroyPlaySceneMusic();
    // Destroyed objects go at the end of a frame, so one step is needed before the checks.
    engine.Step(1.0f / 60);
    EXPECT_EQ(holder.transform().ChildCount(), 0);
    // The children go, but their parent stays.
    EXPECT_NE(engine.Find("holder"), nullptr);
    EXPECT_EQ(engine.Find("MusicPlayScene"), nullptr);
    TransMethod::DestroyPlaySceneMusic();  // none left: nothing happens
    engine.Step(1.0f / 60);
}

TEST_F(TransMethodTest, HideAllSkipsEmptyEntries) {
    auto& a = engine.CreateGameObject("a");
    auto& b = engine.CreateGameObject("b");
    // The null entry stands between the two objects, so b is hidden only if the loop goes on after
    // it.
    TransMethod::HideAllObjsInArray({&a, nullptr, &b});
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
}

TEST_F(TransMethodTest, P20liteNeedsAndroidJapaneseAndTheModel) {
    struct Case {
        const char* lang;
        platform::DeviceIdentity::Override device;
        bool p20lite;
    };
    // A match in either the device name or the model is enough, and the name may have other text
    // after it. The last field marks an iOS device, which rules the phone out even when both names
    // match. Language and platform are each switched alone, so each condition is seen to matter.
    const Case cases[] = {
        {"ja", {"HWANE", "ANE-LX2J", false}, true},
        {"ja", {"My phone", "HUAWEI P20 lite", false}, true},
        {"ja", {"P20 lite of Ken", "ANE-LX2J", false}, true},
        {"ja", {"My phone", "HWANE", false}, true},
        {"ja", {"hwane", "P20 Lite", false}, false},  // the names are compared as they are
        {"en", {"HWANE", "HUAWEI P20 lite", false}, false},
        {"ja", {"HWANE", "HUAWEI P20 lite", true}, false},
        {"ja", {"Pixel", "Pixel 7", false}, false},
    };
    for (const Case& c : cases) {
        SetLanguage(c.lang);
        platform::DeviceIdentity::SetOverride(c.device);
        EXPECT_EQ(TransMethod::IsP20lite(), c.p20lite)
            << c.device.name << " / " << c.device.model << " " << c.lang;
    }
}

TEST_F(TransMethodTest, ShareLinkByStoreAndLanguage) {
    platform::DeviceIdentity::SetOverride(platform::DeviceIdentity::Override{"phone", "Pixel", false});
    const std::string android = TransMethod::GetShareURL();
    // rfind with position 0 can match only at the very start, so this tests that the link begins
    // with the prefix.
    EXPECT_EQ(android.rfind("https://play.google.com/store/apps/details?id=", 0), 0u) << android;
    SetLanguage("ja");
    EXPECT_EQ(TransMethod::GetShareURL(), android) << "one Android page for every language";

    platform::DeviceIdentity::SetOverride(platform::DeviceIdentity::Override{"phone", "iPhone", true});
    // On iOS the language picks the country part of the link: English has none, and Ukrainian
    // takes the Russian one.
    const std::pair<const char*, const char*> segments[] = {{"en", "https://apps.apple.com/app/"},
                                                            {"ja", "https://apps.apple.com/jp/app/"},
                                                            {"es", "https://apps.apple.com/es/app/"},
                                                            {"uk", "https://apps.apple.com/ru/app/"}};
    for (auto [lang, prefix] : segments) {
        SetLanguage(lang);
        const std::string url = TransMethod::GetShareURL();
        EXPECT_EQ(url.rfind(prefix, 0), 0u) << url;
        // Just the presence of the app id part is checked, not its number.
        EXPECT_NE(url.find("/id"), std::string::npos) << url;
    }
}

}  // namespace
}  // namespace purr
