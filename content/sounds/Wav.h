// content/sounds — writes a clip as a 16-bit PCM WAV file, for listening to the synthesized sounds.
#pragma once

#include <filesystem>

#include "platform/audio/AudioClip.h"

namespace purr::sounds {

bool WriteWav(const std::filesystem::path& path, const platform::AudioClip& clip);

}  // namespace purr::sounds
