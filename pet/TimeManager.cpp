#include "pet/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ProcessState.h"
#include "core/TransData.h"
#include "pet/CatGenerator.h"
#include "pet/CatParameter.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethodCat.h"
#include "storage/StoredBounds.h"
#include "platform/diag/Log.h"

namespace purr {

namespace {

using platform::DateTime;

[[maybe_unused]] const bool kStampResetRegistered =
    (RegisterProcessStateReset([] { TimeManager::lastDateTime = DateTime{}; }), true);

platform::Random& Rand() {
    return platform::Engine::Current().Rand();
}

// Uniform in (0, 1), never either end, with 53 random bits.
double Uniform01() {
    const auto hi = static_cast<std::uint64_t>(Rand().Range(0, (1 << 26) - 1));
    const auto lo = static_cast<std::uint64_t>(Rand().Range(0, (1 << 27) - 1));
    return (static_cast<double>((hi << 27) | lo) + 0.5) / 9007199254740992.0;
}

// Binomial(n, p) for p <= 0.5 and n·p below 30, by inversion from 0 upwards: a few dozen
// iterations at most.
std::int64_t BinomialByInversion(std::int64_t n, double p) {
    const double q = 1.0 - p;
    const double nd = static_cast<double>(n);
    const double q_n = std::exp(nd * std::log(q));
    const double np = nd * p;
    // Beyond ten deviations the remaining weight is far below a double's resolution.
    const double bound = std::min(nd, np + 10.0 * std::sqrt(np * q + 1.0));
    std::int64_t x = 0;
    double px = q_n;
    double u = Uniform01();
    while (u > px) {
        ++x;
        if (static_cast<double>(x) > bound) {
            x = 0;
            px = q_n;
            u = Uniform01();
        } else {
            u -= px;
            px = (nd - static_cast<double>(x) + 1.0) * p * px / (static_cast<double>(x) * q);
        }
    }
    return x;
}

// Binomial(n, p) for p <= 0.5 and n·p of 30 or more: Kachitvichyanukul and Schmeiser's
// triangle-parallelogram-exponential rejection (BTPE). A constant expected number of draws,
// however large n is.
std::int64_t BinomialByRejection(std::int64_t n, double p) {
    const double r = p, q = 1.0 - p;
    const double nd = static_cast<double>(n);
    const double npq = nd * r * q;
    const double fm = nd * r + r;
    const double m = std::floor(fm);  // the mode
    const double p1 = std::floor(2.195 * std::sqrt(npq) - 4.6 * q) + 0.5;
    const double xm = m + 0.5, xl = xm - p1, xr = xm + p1;
    const double c = 0.134 + 20.5 / (15.3 + m);
    double a = (fm - xl) / (fm - xl * r);
    const double laml = a * (1.0 + a / 2.0);
    a = (xr - fm) / (xr * q);
    const double lamr = a * (1.0 + a / 2.0);
    const double p2 = p1 * (1.0 + 2.0 * c);
    const double p3 = p2 + c / laml;
    const double p4 = p3 + c / lamr;

    for (;;) {
        const double u = Uniform01() * p4;
        double v = Uniform01();
        if (u <= p1) return static_cast<std::int64_t>(std::floor(xm - p1 * v + u));  // the triangle
        double y;
        if (u <= p2) {  // the parallelograms
            const double x = xl + (u - p1) / c;
            v = v * c + 1.0 - std::fabs(m - x + 0.5) / p1;
            if (v > 1.0) continue;
            y = std::floor(x);
        } else if (u <= p3) {  // the left exponential tail
            y = std::floor(xl + std::log(v) / laml);
            if (y < 0.0) continue;
            v = v * (u - p2) * laml;
        } else {  // the right exponential tail
            y = std::floor(xr - std::log(v) / lamr);
            if (y > nd) continue;
            v = v * (u - p3) * lamr;
        }
        const double k = std::fabs(y - m);
        if (k <= 20.0 || k >= npq / 2.0 - 1.0) {
            // Near the mode (or far out): f(y) / f(m) by the recurrence of the probabilities.
            const double s = r / q, as = s * (nd + 1.0);
            double f = 1.0;
            if (m < y)
                for (double i = m + 1.0; i <= y; i += 1.0) f *= as / i - s;
            else if (m > y)
                for (double i = y + 1.0; i <= m; i += 1.0) f /= as / i - s;
            if (v <= f) return static_cast<std::int64_t>(y);
            continue;
        }
        // Squeeze on log f(y) / f(m), then the bound from Stirling's series.
        const double rho = (k / npq) * ((k * (k / 3.0 + 0.625) + 1.0 / 6.0) / npq + 0.5);
        const double t = -k * k / (2.0 * npq);
        const double logV = std::log(v);
        if (logV < t - rho) return static_cast<std::int64_t>(y);
        if (logV > t + rho) continue;
        const double x1 = y + 1.0, f1 = m + 1.0, z = nd + 1.0 - m, w = nd - y + 1.0;
        auto tail = [](double v1) {
            const double v2 = v1 * v1;
            return (13680.0 - (462.0 - (132.0 - (99.0 - 140.0 / v2) / v2) / v2) / v2) / v1 / 166320.0;
        };
        const double logRatio = xm * std::log(f1 / x1) + (nd - m + 0.5) * std::log(z / w) +
                                (y - m) * std::log(w * r / (x1 * q)) + tail(f1) + tail(z) + tail(x1) +
                                tail(w);
        if (logV <= logRatio) return static_cast<std::int64_t>(y);
    }
}

std::int64_t Binomial(std::int64_t n, double p) {
    if (n <= 0 || p <= 0.0) return 0;
    if (p >= 1.0) return n;
    if (p > 0.5) return n - Binomial(n, 1.0 - p);
    return static_cast<double>(n) * p < 30.0 ? BinomialByInversion(n, p) : BinomialByRejection(n, p);
}

// A step is skipped on one face of a die of this many faces; 0 for never.
int SkipDieFaces(int level) {
    if (level >= 15) return 5;  // grown up: 4 steps in 5
    if (level >= 11) return 10;
    return 0;
}

// Whether `steps` steps take at least `highest` of them in all but one case in 10^300 (Hoeffding's
// bound on the skips), so that the gauges end at 0 whatever the die says: after a long absence a
// grown-up pet then needs no draw at all.
bool RunsOutForSure(std::int64_t steps, std::int64_t highest, int level) {
    const int faces = SkipDieFaces(level);
    if (faces == 0) return steps >= highest;
    const double n = static_cast<double>(steps);
    const double margin = n * (1.0 - 1.0 / faces) - static_cast<double>(highest);
    return margin > 0 && margin * margin >= 350.0 * n;
}

int ClampToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

std::int64_t TimeManager::CountDecaySteps(std::int64_t steps, int level) {
    if (steps <= 0) return 0;
    const int faces = SkipDieFaces(level);
    if (faces == 0) return steps;
    // A single step throws the die itself, so a running game skips exactly as it always did.
    if (steps == 1) return Rand().Range(0, faces - 1) == faces - 1 ? 0 : 1;
    return steps - Binomial(steps, 1.0 / faces);
}

void TimeManager::DecreParamByLevel(CatParameter& cp) {
    DecreParamByLevel(cp, 1);
}

void TimeManager::DecreParamByLevel(CatParameter& cp, std::int64_t steps) {
    // Both gauges fall together and a step does nothing once both are at 0, so only the higher
    // one limits how many steps count; the draws for steps after that would change nothing.
    const std::int64_t highest = std::max(cp.stomachLevel, cp.emotionLevel);
    if (steps <= 0 || highest <= 0) return;
    const std::int64_t taken =
        RunsOutForSure(steps, highest, cp.level) ? highest : std::min(CountDecaySteps(steps, cp.level), highest);
    cp.stomachLevel = ClampToInt(cp.stomachLevel - taken);
    cp.emotionLevel = ClampToInt(cp.emotionLevel - taken);
}

void TimeManager::SaveLastDateTime() {
    platform::Stores::Current().Save(SaveKey::general, SaveKey::time, lastDateTime);
}

void TimeManager::Start() {
    platform::Clock& clock = engine().GetClock();
    const DateTime now = clock.UtcNow();
    platform::Storage& store = platform::Stores::Current();
    if (store.Exists(SaveKey::general, SaveKey::time)) {
        lastDateTime = store.LoadDateTime(SaveKey::general, SaveKey::time, now);
        if (!StoredBounds::ValidMoment(lastDateTime)) {
            // No calendar moment: read as a missing stamp, so nothing decays for a time that never was.
            platform::LogLine("save", "the stored decay time " + std::to_string(lastDateTime.ticks) +
                                          " is outside the calendar; starting from now");
            lastDateTime = now;
            SaveLastDateTime();
        } else if (lastDateTime.kind == platform::DateTimeKind::Local) {
            // A local stamp (as an old save may hold) would be off by the time zone.
            std::int64_t utc = 0;
            if (__builtin_sub_overflow(lastDateTime.ticks,
                                       static_cast<std::int64_t>(clock.UtcOffsetSeconds()) * DateTime::kTicksPerSecond,
                                       &utc) ||
                !StoredBounds::ValidMoment(DateTime{utc}))
                utc = lastDateTime.ticks;  // at the very ends of the calendar the zone hardly matters
            lastDateTime = {utc, platform::DateTimeKind::Utc};
        }
    } else {
        lastDateTime = now;
        SaveLastDateTime();
    }
    if (!catGenerator) catGenerator = engine().FindObjectOfType<CatGenerator>(true);
    if (!catGenerator) return;
    for (platform::GameObject* holder : catGenerator->cats)
        if (auto* cp = holder ? holder->GetComponent<CatParameter>() : nullptr) catParams.emplace_back(cp);
}

void TimeManager::Update() {
    // A pet that has not loaded its record yet would lose its gauges to the zeros it holds.
    for (const auto& cp : catParams)
        if (cp && !cp->Started()) return;

    const DateTime now = engine().GetClock().UtcNow();
    constexpr std::int64_t kSpan = DECREASE_SPAN * DateTime::kTicksPerSecond;
    std::int64_t elapsed = 0;
    if (__builtin_sub_overflow(now.ticks, lastDateTime.ticks, &elapsed))
        elapsed = now.ticks > lastDateTime.ticks ? std::numeric_limits<std::int64_t>::max()
                                                 : std::numeric_limits<std::int64_t>::min();
    if (elapsed < kSpan) return;  // also when the clock was set back: wait until it passes the stamp
    const std::int64_t steps = elapsed / kSpan;
    const std::int64_t remainder = elapsed % kSpan;

    for (const auto& cp : catParams)
        if (cp) DecreParamByLevel(*cp, steps);
    // Every pet's gauges and the stamp land in one commit: one sync of the disk a minute, not
    // two per pet, and a crash leaves either the old minute or the new one. The sync happens off
    // the frame: a kill before it only means the next start counts this minute again from the
    // older stamp, to the same gauges.
    platform::SaveBatch batch(platform::Storage::Commit::OffFrame);
    for (const auto& ref : catParams) {
        CatParameter* cp = ref.Get();
        if (!cp) continue;
        cp->stomachLevel = std::clamp(cp->stomachLevel, 0, TransData::GAGE_MAXVALUE);
        cp->emotionLevel = std::clamp(cp->emotionLevel, 0, TransData::GAGE_MAXVALUE);
        SaveMethodCat::SaveStomach(cp->catIndex, cp->stomachLevel);
        SaveMethodCat::SaveEmotion(cp->catIndex, cp->emotionLevel);
    }
    lastDateTime = {now.ticks - remainder, platform::DateTimeKind::Utc};
    SaveLastDateTime();
}

}  // namespace purr
