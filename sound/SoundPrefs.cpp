#include "sound/SoundPrefs.h"

#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"

namespace purr {

// A key never written reads as 0: boot creates all three at 1.
float SoundPrefs::Get(std::string_view key) { return platform::Stores::Current().GetFloat(key, 0.0f); }
void SoundPrefs::Set(std::string_view key, float value) { platform::Stores::Current().SetFloat(key, value); }
float SoundPrefs::Music() { return Get(SaveKey::VolMusic); }
float SoundPrefs::SE() { return Get(SaveKey::VolSE); }
float SoundPrefs::Voice() { return Get(SaveKey::VolVoice); }

}  // namespace purr
