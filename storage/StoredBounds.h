// storage — the ranges the rules use for stored values, applied when a value is read (and when an
// old save is converted), so that a hand-edited, old or damaged record can neither index past a
// table nor overflow a sum. Each bad value found is logged once per run.
#pragma once

#include <string_view>

#include "platform/storage/Value.h"
#include "platform/time/DateTime.h"

namespace purr {

struct StoredBounds {
    // A shape with a body, 0 .. 11; any other is shown as the default cat (1).
    static int Shape(int shape);
    static bool IsDogShape(int shape) { return shape > 5; }
    // A coat of the shape's group: cats 0 .. 10, dogs 6 .. 8: 0 .. 3, dogs 9 and 10: 1 .. 3, dog 11: 4.
    static int Hair(int shape, int hair);
    // A worn item: -1 (none) or an index below `count`; anything else is none.
    static int Wear(int item, int count);
    // A voice 0 .. 20; any other is the species' first voice.
    static int Voice(int voice, bool isDog);
    static int Gauge(int value);        // 0 .. TransData::GAGE_MAXVALUE
    static int MissionParam(int value); // 0 .. TransData::MISSION_PARAM_MAX
    static int Exp(int value);          // 0 .. EXP_MAX
    // Adds a gain to experience without passing EXP_MAX.
    static int AddExp(int exp, int gain);
    static platform::Color NameColor(platform::Color c);  // each part 0 .. 1, white for a part that is no number
    // Whether a stored moment lies within the calendar (years 1 to 9999).
    static bool ValidMoment(const platform::DateTime& t);

    // Far beyond any level a player reaches, and far from where a gain could overflow.
    static constexpr int EXP_MAX = 1'000'000'000;

    // One line for a value out of range: pet `index`'s `field` held `value`, used `used`.
    static void Report(int index, std::string_view field, long long value, long long used);
};

}  // namespace purr
