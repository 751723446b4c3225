/*
 * Maps stored values that lie outside their ranges to ones the rules can use: numbers that pick
 * something fall back to a default, while amounts are clamped to the nearer end. The correcting
 * functions keep no state and log nothing. Report alone remembers what was logged, so the caller
 * decides when a correction is worth a line.
 */
#include "storage/StoredBounds.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "core/ProcessState.h"
#include "core/TransData.h"
#include "platform/diag/Log.h"

namespace purr {

namespace {

// Keyed by pet and field without the value, so a second bad value in the same field stays silent
// until the reset.
std::set<std::pair<int, std::string>> g_reported;
[[maybe_unused]] const bool kResetRegistered = (RegisterProcessStateReset([] { g_reported.clear(); }), true);

constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999

// NaN is tested first because clamp's comparisons are false for it and would let it through.
float Unit(float v) { return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

int StoredBounds::Shape(int shape) { return shape >= 0 && shape <= 11 ? shape : 1; }

int StoredBounds::Hair(int shape, int hair) {
    // Corrected first, so the coat fits the shape really shown: shape 99 with hair 12 becomes
    // shape 1, hair 0.
    shape = Shape(shape);
    if (shape == 11) return 4;
    if (shape >= 9) return hair >= 1 && hair <= 3 ? hair : 1;
    if (shape >= 6) return hair >= 0 && hair <= 3 ? hair : 0;
    return hair >= 0 && hair <= 10 ? hair : 0;
}

int StoredBounds::Wear(int item, int count) { return item >= 0 && item < count ? item : -1; }

int StoredBounds::Voice(int voice, bool isDog) {
    if (voice >= 0 && voice < TransData::COUNT_ITEM_VOICE) return voice;
    return isDog ? TransData::INIT_DOG_VOICE : 0;
}

int StoredBounds::Gauge(int value) { return std::clamp(value, 0, TransData::GAGE_MAXVALUE); }
int StoredBounds::MissionParam(int value) { return std::clamp(value, 0, TransData::MISSION_PARAM_MAX); }
int StoredBounds::Exp(int value) { return std::clamp(value, 0, EXP_MAX); }

int StoredBounds::AddExp(int exp, int gain) {
    exp = Exp(exp);
    if (gain <= 0) return exp;
    // Compares with the room left, so the sum is never formed past the limit: 999,999,990 plus 20
    // has room for 10 and gives EXP_MAX.
    return gain >= EXP_MAX - exp ? EXP_MAX : exp + gain;
}

platform::Color StoredBounds::NameColor(platform::Color c) { return {Unit(c.r), Unit(c.g), Unit(c.b), Unit(c.a)}; }

bool StoredBounds::ValidMoment(const platform::DateTime& t) { return t.ticks >= 0 && t.ticks <= kMaxTicks; }

void StoredBounds::Report(int index, std::string_view field, long long value, long long used) {
    if (!g_reported.emplace(index, std::string(field)).second) return;
    platform::LogLine("save", "pet " + std::to_string(index) + "'s " + std::string(field) + " " +
                                  std::to_string(value) + " is out of range; using " + std::to_string(used));
}

}  // namespace purr
