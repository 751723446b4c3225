// content/sounds — writes a clip as a 16-bit PCM WAV file, for listening to the synthesized sounds.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace purr::sounds {

bool WriteWav(const std::filesystem::path& path, const platform::AudioClip& clip);
// Interleaved stereo samples (-1 .. 1, clipped beyond) at `rate`.
bool WriteWavStereo(const std::filesystem::path& path, const std::vector<float>& interleaved, int rate);

}  // namespace purr::sounds
