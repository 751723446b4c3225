#include "sound/SoundToggle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sound/SoundPrefs.h"

namespace purr {

namespace {
// "Equal" the way the settings were always compared: relative 1e-6, or eight of the smallest floats.
bool Approximately(float a, float b) {
    const float tol = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::abs(b - a) < tol;
}
}  // namespace

bool SoundToggle::StoredIsOn() const { return !Approximately(SoundPrefs::Get(prefKey), 0.0f); }

void SoundToggle::OnEnable() { isOn = StoredIsOn(); }

void SoundToggle::OnCheck() { SoundPrefs::Set(prefKey, isOn ? 1.0f : 0.0f); }

}  // namespace purr
