// sound — the three volume settings as the players read them: each start of a sound reads the
// stored value afresh, so a change takes effect with the next sound.
#pragma once

#include <string_view>

namespace purr {

struct SoundPrefs {
    static float Music();  // "VOL_MUSIC", 0 .. 1
    static float SE();     // "VOL_SE", 1 on, 0 off
    static float Voice();  // "VOL_VOICE", 1 on, 0 off
    static float Get(std::string_view key);
    static void Set(std::string_view key, float value);
};

}  // namespace purr
