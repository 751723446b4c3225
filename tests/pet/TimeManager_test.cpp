// The gauges' fall with wall-clock time: the stored stamp, the catch-up after an absence, and the
// odds of the skipped steps at higher levels.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <set>

#include "core/ProcessState.h"
#include "platform/storage/Stores.h"
#include "tests/pet/PetSceneFixture.h"

namespace purr {
namespace {

using platform::DateTime;
using platform::DateTimeKind;
using testing::PetSceneFixture;
using testing::StoredPet;

// Checks how the gauges fall, in the scene and by direct calls. Scene tests spawn pets, may store
// a stamp, add the TimeManager, move the clock and run a frame, then compare the gauges in memory,
// the saved records and the stamp, which have to agree. Other tests call DecreParamByLevel or
// CountDecaySteps directly, many thousands of times, and judge the random skips with chi-square
// statistics. Pets need one frame to load before their gauges are read, and a test's own stamp
// must be stored before the TimeManager's first frame.
constexpr int kLevel3 = 1800, kLevel5 = 5400, kLevel10 = 14400, kLevel12 = 18000, kLevel15 = 23400;
constexpr double kFrame = 1.0 / 60;

class TimeManagerTest : public PetSceneFixture {
  protected:
    void StoreStamp(DateTime stamp) { Store().Save(SaveKey::general, SaveKey::time, stamp); }
    // A missing stamp comes back as the default DateTime, so a comparison with a real moment fails
    // instead of passing unnoticed.
    DateTime StoredStamp() { return Store().LoadDateTime(SaveKey::general, SaveKey::time, DateTime{}); }
    // The game closed for a while, then one frame of the play scene.
    void ComeBackAfter(double seconds) {
        // The clock jumps with no frame in between, so the single frame that follows has to do the
        // whole catch-up. That frame adds a sixtieth of a second of its own.
        clock.Advance(seconds);
        Run(kFrame);
    }
};

TEST_F(TimeManagerTest, FirstLaunchStoresNowAndTheFirstStepComesAMinuteLater) {
    Spawn({{.stomach = 100, .emotion = 100}});
    AddTimeManager();
    Run(kFrame);
    // Read after the first frame, because with no stamp stored that frame takes the current time
    // as its starting point and lowers nothing.
    const DateTime started = clock.UtcNow();
    EXPECT_EQ(StoredStamp(), started);
    EXPECT_EQ(TimeManager::lastDateTime, started);

    Run(59.9);
    EXPECT_EQ(Pet(0).stomachLevel, 100);
    // 59.9 and 0.2 seconds make 60.1, just past the first minute. The stamp moves by 60, so the
    // remaining 0.1 counts towards the next step.
    Run(0.2);
    EXPECT_EQ(Pet(0).stomachLevel, 99);
    EXPECT_EQ(Pet(0).emotionLevel, 99);
    EXPECT_EQ(StoredStamp(), started.AddSeconds(60)) << "only the whole minute is consumed";
}

struct AwayCase {
    // Doubles as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    int exp, stomach, emotion;
    double awaySeconds;  // negative: the clock was set back
    DateTimeKind stampKind;
    int stomachAfter, emotionAfter;
    // Whole minutes that were consumed: 90 minutes and 25 seconds away move the stamp by 5400, and
    // 59 seconds move it by 0.
    double stampMovesBy;  // seconds
};

class AwayTest : public TimeManagerTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(AwayTest, OneFrameCatchesUpEveryWholeMinuteAndKeepsTheRest) {
    const AwayCase& c = GetParam();
    Spawn({{.exp = c.exp, .stomach = c.stomach, .emotion = c.emotion}});
    // A negative absence puts the stamp in the future, which is how a clock that was set back
    // looks to the game.
    const DateTime stamp = clock.UtcNow().AddSeconds(-c.awaySeconds);
    // The same moment written as local wall-clock time: the UTC offset is added to the ticks and
    // the kind is changed. The expected results stay those of the UTC case.
    if (c.stampKind == DateTimeKind::Local)
        StoreStamp({stamp.ticks + clock.UtcOffsetSeconds() * DateTime::kTicksPerSecond, DateTimeKind::Local});
    else
        StoreStamp(stamp);
    AddTimeManager();
    Run(kFrame);

    EXPECT_EQ(Pet(0).stomachLevel, c.stomachAfter);
    EXPECT_EQ(Pet(0).emotionLevel, c.emotionAfter);
    EXPECT_EQ(SaveMethodCat::GetStomach(0), c.stomachAfter);
    EXPECT_EQ(SaveMethodCat::GetEmotion(0), c.emotionAfter);
    EXPECT_EQ(TimeManager::lastDateTime, stamp.AddSeconds(c.stampMovesBy));
    // A local stamp that did not move need not have been rewritten in UTC, so the stored form is
    // not compared then. The local case in the table moves by 5400 seconds and is compared.
    if (c.stampKind == DateTimeKind::Utc || c.stampMovesBy != 0) {
        EXPECT_EQ(StoredStamp(), stamp.AddSeconds(c.stampMovesBy));
    }
}

// In level3_90min, 90 steps take the stomach from 200 to 110, while the emotion starts at 50 and
// stops at 0. In stomach_empty the emotion still falls from 10 to 5, so one empty gauge does not
// stop the other. The cases with the clock set back leave both gauges and the stamp alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, AwayTest,
    ::testing::Values(
        AwayCase{"level3_90min", kLevel3, 200, 50, 90 * 60 + 25, DateTimeKind::Utc, 110, 0, 90 * 60},
        AwayCase{"both_empty", 0, 0, 0, 600, DateTimeKind::Utc, 0, 0, 600},
        AwayCase{"stomach_empty", 0, 0, 10, 300, DateTimeKind::Utc, 0, 5, 300},
        AwayCase{"under_a_minute", 0, 100, 100, 59, DateTimeKind::Utc, 100, 100, 0},
        AwayCase{"level10_a_year", kLevel10, 300, 300, 365 * 86400.0, DateTimeKind::Utc, 0, 0, 365 * 86400.0},
        AwayCase{"clock_set_back_an_hour", 0, 120, 80, -3600, DateTimeKind::Utc, 120, 80, 0},
        AwayCase{"clock_set_back_three_days", kLevel3, 120, 80, -3 * 86400.0, DateTimeKind::Utc, 120, 80, 0},
        AwayCase{"clock_set_forward_three_days", kLevel3, 200, 50, 3 * 86400.0, DateTimeKind::Utc, 0, 0, 3 * 86400.0},
        AwayCase{"old_local_stamp", kLevel3, 200, 50, 90 * 60 + 25, DateTimeKind::Local, 110, 0, 90 * 60}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(TimeManagerTest, AfterTheClockWasSetBackNothingFallsUntilItPassesTheStampByAMinute) {
    Spawn({{.stomach = 120, .emotion = 80}});
    // The stamp lies an hour ahead of the clock. It must be kept, not pulled back to the present,
    // or decay would resume too early.
    const DateTime stamp = clock.UtcNow().AddSeconds(3600);
    StoreStamp(stamp);
    AddTimeManager();
    Run(kFrame);
    clock.SetUtcNow(stamp.AddSeconds(59));
    Run(kFrame);
    EXPECT_EQ(Pet(0).stomachLevel, 120);
    EXPECT_EQ(StoredStamp(), stamp);
    // Exactly one minute past the stamp gives exactly one step; the hour spent waiting for the
    // clock to reach the stamp costs nothing.
    clock.SetUtcNow(stamp.AddSeconds(60));
    Run(kFrame);
    EXPECT_EQ(Pet(0).stomachLevel, 119);
    EXPECT_EQ(Pet(0).emotionLevel, 79);
    EXPECT_EQ(StoredStamp(), stamp.AddSeconds(60));
}

TEST_F(TimeManagerTest, EveryPetsStepAndTheStampLandInOneCommitOffTheFrame) {
    constexpr int kPets = 8;
    Spawn(std::vector<StoredPet>(kPets, {.exp = kLevel5, .stomach = 200, .emotion = 100}));
    AddTimeManager();
    Run(kFrame);
    for (double away : {60.0, 3 * 3600.0}) {
        SCOPED_TRACE(away);
        // Both counters are read anew in each round, so the differences below belong to this
        // round's step alone.
        const std::uint64_t before = Store().CommitCount(), offBefore = Store().OffFrameCommitCount();
        const DateTime stamp = TimeManager::lastDateTime;
        const int stomachBefore = Pet(0).stomachLevel;
        // Holding the commits keeps the moment between the step and its write open long enough to
        // inspect both sides.
        Store().HoldOffFrameCommits(true);
        ComeBackAfter(away);
        // The frame has not waited for the disk: nothing is committed yet, and yet the game reads
        // the new gauges and stamp, while the file still holds the old ones.
        EXPECT_EQ(Store().CommitCount(), before);
        EXPECT_EQ(StoredStamp(), stamp.AddSeconds(away));
        for (int i = 0; i < kPets; ++i) {
            EXPECT_EQ(SaveMethodCat::GetStomach(i), Pet(i).stomachLevel) << "pet " << i;
            EXPECT_EQ(SaveMethodCat::GetEmotion(i), Pet(i).emotionLevel) << "pet " << i;
        }
        {
            // A second Storage opened on the same file sees what is on disk, while Store() already
            // answers with the pending values.
            platform::Storage file(Store().File());
            EXPECT_EQ(file.LoadDateTime(SaveKey::general, SaveKey::time, DateTime{}), stamp);
            EXPECT_EQ(file.LoadInt(SaveMethodCat::GetFileName(0), SaveKey::stomach, -1), stomachBefore);
        }
        Store().Flush();
        // Eight pets with two gauges each, plus the stamp, make 17 values in one commit. Split
        // over several, a crash in between could leave gauges and stamp from different minutes.
        EXPECT_EQ(Store().CommitCount() - before, 1u);
        EXPECT_EQ(Store().OffFrameCommitCount() - offBefore, 1u);
        platform::Storage file(Store().File());
        EXPECT_EQ(file.LoadDateTime(SaveKey::general, SaveKey::time, DateTime{}), stamp.AddSeconds(away));
        for (int i = 0; i < kPets; ++i) {
            const std::string record = SaveMethodCat::GetFileName(i);
            EXPECT_EQ(file.LoadInt(record, SaveKey::stomach, -1), Pet(i).stomachLevel) << "pet " << i;
            EXPECT_EQ(file.LoadInt(record, SaveKey::emotion, -1), Pet(i).emotionLevel) << "pet " << i;
        }
    }
    // The two rounds take 1 and 180 steps. These pets are level 5, where no step is skipped, so
    // the sum is exact.
    EXPECT_EQ(Pet(0).stomachLevel, 200 - 181);
    EXPECT_EQ(Pet(0).emotionLevel, 0);
}

// The game killed after a decay step and before its commit landed: the file still holds the older
// minute whole, and catching up from it gives the gauges the killed game had shown.
TEST_F(TimeManagerTest, AKillBeforeTheStepsCommitLeavesTheOlderMinuteAndTheNextStartCatchesUp) {
    constexpr int kPets = 4;
    // The last two pets are at levels where steps are skipped at random, so matching results also
    // need matching draws.
    Spawn({{.exp = 0, .stomach = 200, .emotion = 100},
           {.exp = kLevel5, .stomach = 250, .emotion = 250},
           {.exp = kLevel12, .stomach = 90, .emotion = 300},
           {.exp = kLevel15, .stomach = 300, .emotion = 20}});
    AddTimeManager();
    Run(kFrame);
    const DateTime stamp = TimeManager::lastDateTime;
    std::vector<int> before;
    // Each pet takes two places, stomach at 2 * i and emotion at 2 * i + 1; the shown arrays use
    // the same layout.
    for (int i = 0; i < kPets; ++i) before.insert(before.end(), {Pet(i).stomachLevel, Pet(i).emotionLevel});
    constexpr double kAway = 3 * 3600 + 25;

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The child starts with a copy of this process's memory, random generator included. Parent and
    // child therefore draw the same skips, provided nothing here draws before the parent's own
    // catch-up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        Store().HoldOffFrameCommits(true);
        ComeBackAfter(kAway);
        int shown[2 * kPets];
        for (int i = 0; i < kPets; ++i) {
            shown[2 * i] = Pet(i).stomachLevel;
            shown[2 * i + 1] = Pet(i).emotionLevel;
        }
        // The gauges must leave through the pipe before the kill, since the child's memory goes
        // with it. On a failed write, _exit ends the child without running the test framework's
        // exit code, and the signal check in the parent then fails.
        if (write(pipeFds[1], shown, sizeof shown) != static_cast<ssize_t>(sizeof shown)) _exit(3);
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to flush the
        // held commit.
        raise(SIGKILL);
    }
    // With the parent's copy of the write end closed, read returns 0 if the child dies before
    // writing. Left open, it would make read wait forever.
    close(pipeFds[1]);
    int shown[2 * kPets] = {};
    const ssize_t got = read(pipeFds[0], shown, sizeof shown);
    close(pipeFds[0]);
    int status = 0;
    // Waiting here makes sure that the child is gone before the file is examined.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof shown));
    EXPECT_NE(shown[0], before[0]) << "the killed game had taken its step";

    {
        platform::Storage file(Store().File());
        EXPECT_EQ(file.LoadDateTime(SaveKey::general, SaveKey::time, DateTime{}), stamp);
        for (int i = 0; i < kPets; ++i) {
            EXPECT_EQ(file.LoadInt(SaveMethodCat::GetFileName(i), SaveKey::stomach, -1), before[2 * i]) << i;
            EXPECT_EQ(file.LoadInt(SaveMethodCat::GetFileName(i), SaveKey::emotion, -1), before[2 * i + 1]) << i;
        }
    }
    // This process is where the killed one stood before its step, and its file says the same: the
    // next start's catch-up is this one's.
    ComeBackAfter(kAway);
    Store().Flush();
    platform::Storage file(Store().File());
    // Of 3 hours and 25 seconds, 180 whole minutes are consumed and the 25 seconds stay for the
    // next step.
    EXPECT_EQ(file.LoadDateTime(SaveKey::general, SaveKey::time, DateTime{}), stamp.AddSeconds(3 * 3600));
    for (int i = 0; i < kPets; ++i) {
        EXPECT_EQ(Pet(i).stomachLevel, shown[2 * i]) << i;
        EXPECT_EQ(Pet(i).emotionLevel, shown[2 * i + 1]) << i;
        EXPECT_EQ(file.LoadInt(SaveMethodCat::GetFileName(i), SaveKey::stomach, -1), shown[2 * i]) << i;
        EXPECT_EQ(file.LoadInt(SaveMethodCat::GetFileName(i), SaveKey::emotion, -1), shown[2 * i + 1]) << i;
    }
}

TEST_F(TimeManagerTest, AGrownUpPetAwayFarLongerThanItsGaugesLastEndsEmptyWithoutADraw) {
    // No TimeManager is added, so the gauges change only through the direct calls below.
    Spawn({{.exp = kLevel15}});
    Run(kFrame);
    CatParameter& cp = Pet(0);
    struct Case {
        std::int64_t minutes;
        int stomach, emotion;
        bool draws;
    } cases[] = {
        {525600, 300, 300, false}, {5000, 300, 120, false}, {400, 300, 300, true}, {600, 300, 0, true},
    };
    for (const Case& c : cases) {
        cp.stomachLevel = c.stomach, cp.emotionLevel = c.emotion;
        // The probe is a copy of the engine's generator taken before the call. If both then give
        // the same number, the call drew nothing. The comparison itself advances the engine's
        // generator, so each case needs a fresh copy.
        platform::Random probe = Host().engine().Rand();
        TimeManager::DecreParamByLevel(cp, c.minutes);
        const bool drew = probe.Range(0, 1 << 30) != Host().engine().Rand().Range(0, 1 << 30);
        EXPECT_EQ(drew, c.draws) << c.minutes << " minutes";
        if (!c.draws) {
            // The larger gauge sets the number of steps, and both gauges lose that many. With 300
            // and 120 the direct call is expected to leave 0 and -180; the scene tests see 0 for a
            // gauge that ran out.
            EXPECT_EQ(cp.stomachLevel, c.stomach - std::max(c.stomach, c.emotion));
            EXPECT_EQ(cp.emotionLevel, c.emotion - std::max(c.stomach, c.emotion));
        }
    }
}

enum class Pace { OneCatchUp, MinuteByMinute };

class SteadyDecayTest : public TimeManagerTest, public ::testing::WithParamInterface<Pace> {};

// Up to level 10 no step is skipped, so both ways must agree to the point.
TEST_P(SteadyDecayTest, ACatchUpEndsWhereStepsOfAMinuteEnd) {
    // With 137 steps, 200 ends at 63, 300 at 163 and 250 at 113. The stomach of 137 runs out on
    // the very last step, and level 10 is the highest level without skips.
    struct Case {
        int exp, stomach, emotion, stomachAfter, emotionAfter;
    } cases[] = {
        {kLevel5, 200, 50, 63, 0},     {kLevel5, 0, 0, 0, 0},       {kLevel5, 0, 10, 0, 0},
        {kLevel5, 300, 300, 163, 163}, {kLevel5, 100, 250, 0, 113}, {kLevel5, 137, 5, 0, 0},
        {kLevel10, 300, 20, 163, 0},
    };
    constexpr int kMinutes = 137;
    std::vector<StoredPet> pets;
    for (const Case& c : cases) pets.push_back({.exp = c.exp, .stomach = c.stomach, .emotion = c.emotion});
    Spawn(pets);
    AddTimeManager();
    Run(kFrame);
    if (GetParam() == Pace::OneCatchUp) {
        ComeBackAfter(kMinutes * 60.0);
    } else {
        // Each round also runs a frame, which adds about 2.3 seconds over 137 rounds, too little
        // to make an extra minute.
        for (int m = 0; m < kMinutes; ++m) ComeBackAfter(60.0);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Pet(static_cast<int>(i)).stomachLevel, cases[i].stomachAfter) << "pet " << i;
        EXPECT_EQ(Pet(static_cast<int>(i)).emotionLevel, cases[i].emotionAfter) << "pet " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Paces, SteadyDecayTest, ::testing::Values(Pace::OneCatchUp, Pace::MinuteByMinute),
                         [](const auto& info) {
                             return std::string(info.param == Pace::OneCatchUp ? "OneCatchUp"
                                                                               : "MinuteByMinute");
                         });

// --- the odds of skipped steps ---

double LogBinomialPmf(std::int64_t n, std::int64_t k, double p) {
    // Works in logarithms because the factorials of a count like 525600 overflow a double;
    // lgamma(n + 1) is ln n!. Needs 0 <= k <= n and p strictly between 0 and 1. For n = 2, k = 1,
    // p = 0.8 the result is ln 0.32.
    const double nd = static_cast<double>(n), kd = static_cast<double>(k);
    return std::lgamma(nd + 1) - std::lgamma(kd + 1) - std::lgamma(nd - kd + 1) + kd * std::log(p) +
           (nd - kd) * std::log1p(-p);
}

// Pearson's statistic of observed counts against expected ones, neighbours merged until each
// expects at least 5; returns {statistic, degrees of freedom}.
std::pair<double, int> ChiSquare(const std::vector<double>& observed, const std::vector<double>& expected) {
    std::vector<std::pair<double, double>> bins;  // observed, expected
    double o = 0, e = 0;
    for (size_t i = 0; i < observed.size(); ++i) {
        o += observed[i];
        e += expected[i];
        if (e >= 5) {
            bins.push_back({o, e});
            o = e = 0;
        }
    }
    // What is left at the end expects fewer than 5, so it joins the last bin instead of forming
    // one that would distort the statistic.
    if (!bins.empty()) {
        bins.back().first += o;
        bins.back().second += e;
    }
    double stat = 0;
    for (auto [ob, ex] : bins) stat += (ob - ex) * (ob - ex) / ex;
    // One degree is lost because the totals are fixed: a single step has two outcomes and gives 1
    // degree. With no bins this is -1, and Plausible then compares with NaN and returns false.
    return {stat, static_cast<int>(bins.size()) - 1};
}

// Far beyond any honest deviation (about 1 in 10^8 by chance), yet a wrong distribution over this
// many samples lands far above it.
bool Plausible(std::pair<double, int> chi) {
    // A chi-square value has mean d and variance 2d for d degrees, so the limit is six standard
    // deviations above the mean: 110 for 50 degrees.
    return chi.first < chi.second + 6.0 * std::sqrt(2.0 * chi.second);
}

TEST_F(TimeManagerTest, StepsTakenAtHigherLevelsFollowTheOddsOfOneDiePerMinute) {
    struct Case {
        int level;
        // The counts 149 and 150 at a chance of 0.8, and 299 and 300 at 0.9, lie on either side of
        // 30 expected skips.
        std::int64_t steps;
        double take;  // chance that a step is not skipped
    } cases[] = {
        {15, 1, 0.8},      {15, 2, 0.8},   {15, 40, 0.8},  {15, 149, 0.8}, {15, 150, 0.8},  {15, 2000, 0.8},
        {20, 525600, 0.8}, {11, 100, 0.9}, {14, 299, 0.9}, {12, 300, 0.9}, {12, 5000, 0.9},
    };
    constexpr int kSamples = 40000;
    for (const Case& c : cases) {
        const double nd = static_cast<double>(c.steps);
        const double sd = std::sqrt(nd * c.take * (1 - c.take));
        // The table covers ten standard deviations around the mean, cut to the possible counts.
        // For 525600 steps at 0.8 the deviation is about 290, so some 5800 entries stand in for
        // half a million.
        const auto lo = std::max<std::int64_t>(0, static_cast<std::int64_t>(nd * c.take - 10 * sd));
        const auto hi = std::min<std::int64_t>(c.steps, static_cast<std::int64_t>(nd * c.take + 10 * sd) + 1);
        std::vector<double> observed(static_cast<size_t>(hi - lo + 1), 0.0), expected(observed.size());
        for (std::int64_t k = lo; k <= hi; ++k)
            expected[static_cast<size_t>(k - lo)] = kSamples * std::exp(LogBinomialPmf(c.steps, k, c.take));
        int outside = 0;
        double sum = 0;
        for (int i = 0; i < kSamples; ++i) {
            const std::int64_t k = TimeManager::CountDecaySteps(c.steps, c.level);
            sum += static_cast<double>(k);
            // A count outside the table is tallied apart, as it would index past the vectors. So
            // far from the mean, even one is a failure.
            if (k < lo || k > hi)
                ++outside;
            else
                observed[static_cast<size_t>(k - lo)] += 1;
        }
        EXPECT_EQ(outside, 0) << "level " << c.level << ", " << c.steps << " steps";
        const auto chi = ChiSquare(observed, expected);
        EXPECT_TRUE(Plausible(chi)) << "level " << c.level << ", " << c.steps << " steps: chi² " << chi.first
                                    << " on " << chi.second << " degrees";
        // The mean of 40000 samples varies 200 times less than one sample. For 100 steps at 0.9
        // the deviation is 3, so the mean must lie within 0.09 of 90.
        EXPECT_NEAR(sum / kSamples, nd * c.take, 6 * sd / std::sqrt(kSamples)) << c.steps;
    }
    for (int level : {1, 5, 10})
        EXPECT_EQ(TimeManager::CountDecaySteps(525600, level), 525600) << "no skips up to level 10";
}

TEST_F(TimeManagerTest, ACatchUpOfManyMinutesEndsAsStepsOfOneMinuteWouldWhereTheGaugesRunOut) {
    // 120 minutes against a stomach of 100: about 96 steps are taken, so the stomach runs out in
    // some draws and not in others.
    Spawn({{.exp = kLevel15}});
    Run(kFrame);
    CatParameter& cp = Pet(0);
    constexpr int kSamples = 20000, kMinutes = 120;
    std::map<int, double> batched, stepped;
    for (int i = 0; i < kSamples; ++i) {
        // The gauges are refilled before each of the two ways. The emotion runs out first, so the
        // stomach, as the larger gauge, decides when the steps end.
        cp.stomachLevel = 100, cp.emotionLevel = 30;
        TimeManager::DecreParamByLevel(cp, kMinutes);
        batched[cp.stomachLevel] += 1;
        cp.stomachLevel = 100, cp.emotionLevel = 30;
        for (int m = 0; m < kMinutes; ++m) TimeManager::DecreParamByLevel(cp);
        stepped[cp.stomachLevel] += 1;
        EXPECT_GE(cp.stomachLevel, 0);
    }
    // The steps taken average 96 with a deviation of about 4.4, so roughly one sample in five
    // reaches 100, well above this floor of one in ten.
    EXPECT_GT(batched[0], kSamples / 10) << "the case must reach the empty stomach often";
    // Two samples of the same size: (a - b)² / (a + b) per value, rare values pooled.
    double stat = 0, a = 0, b = 0;
    int bins = 0;
    std::set<int> values;
    for (auto& [v, n] : batched) values.insert(v);
    for (auto& [v, n] : stepped) values.insert(v);
    // Walking a separate set matters, because reading a missing value with [] inserts it into the
    // map. A value seen in one sample only then counts as 0 in the other.
    for (int v : values) {
        a += batched[v], b += stepped[v];
        // Sparse values carry over into the next one until the pool holds 20. A remainder after
        // the last value is left out of the statistic.
        if (a + b < 20) continue;
        stat += (a - b) * (a - b) / (a + b);
        ++bins;
        a = b = 0;
    }
    EXPECT_TRUE(Plausible({stat, bins - 1})) << "chi² " << stat << " on " << bins - 1 << " degrees";
}

TEST_F(TimeManagerTest, GrownUpPetsLoseAboutFourPointsInFiveMinutesEachWithItsOwnSkips) {
    constexpr int kPets = 8, kMinutes = 100;
    // The pets start out identical, so a difference between their losses can only come from the
    // draws.
    Spawn(std::vector<StoredPet>(kPets, {.exp = kLevel15, .stomach = 300, .emotion = 300}));
    AddTimeManager();
    Run(kFrame);
    for (int m = 0; m < kMinutes; ++m) ComeBackAfter(60.0);

    std::set<int> losses;
    double total = 0;
    for (int i = 0; i < kPets; ++i) {
        EXPECT_EQ(Pet(i).stomachLevel, Pet(i).emotionLevel) << "one draw for both gauges";
        losses.insert(300 - Pet(i).stomachLevel);
        total += 300 - Pet(i).stomachLevel;
    }
    const double perMinute = total / (kPets * kMinutes);
    // One step has variance 0.8 * 0.2 = 0.16. Over 800 pet-minutes the average deviates by about
    // 0.014, and four times that allows roughly 0.74 to 0.86.
    EXPECT_NEAR(perMinute, 0.8, 4 * std::sqrt(0.16 / (kPets * kMinutes)));
    EXPECT_GT(losses.size(), 1u) << "the pets draw apart";

    // The same odds in one catch-up of 250 minutes.
    for (int i = 0; i < kPets; ++i) Pet(i).stomachLevel = Pet(i).emotionLevel = 300;
    ComeBackAfter(250 * 60.0);
    losses.clear();
    total = 0;
    for (int i = 0; i < kPets; ++i) {
        losses.insert(300 - Pet(i).stomachLevel);
        total += 300 - Pet(i).stomachLevel;
    }
    // 250 minutes at 0.8 give 200 points, far enough below 300 that no gauge runs out and cuts the
    // loss short. The tolerance for the mean of eight pets is about 8.9 points.
    EXPECT_NEAR(total / kPets, 200.0, 4 * std::sqrt(250 * 0.16 / kPets));
    EXPECT_GT(losses.size(), 1u);
}

TEST(TimeManagerStamp, IsPutBackWithTheOtherProcessWideValues) {
    // The stamp is static and outlives a scene, so one game could hand it to the next in the same
    // process. A value other than the default is set first, or the check would pass without a
    // reset.
    TimeManager::lastDateTime = DateTime::FromCivil(2030, 5, 1);
    ResetProcessState();
    EXPECT_EQ(TimeManager::lastDateTime, DateTime{});
}

}  // namespace
}  // namespace purr
