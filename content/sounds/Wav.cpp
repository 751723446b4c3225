/*
 * Turns float samples into little-endian 16-bit PCM behind a 44-byte RIFF header, through an
 * output stream. Both public writers open the file, write a header sized from the frame count,
 * then write the samples frame by frame with the channels interleaved. The sizes go out first and
 * are not revisited, so the sample loops must write exactly the frames the header announced.
 */
#include "content/sounds/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace purr::sounds {

namespace {
void Put(std::ofstream& f, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

void Header(std::ofstream& f, std::uint32_t channels, std::uint32_t frames, std::uint32_t rate) {
    // Two bytes per sample: 100 stereo frames give 400 data bytes, and the RIFF size becomes 436,
    // the 36 header bytes after that field plus the data.
    const std::uint32_t dataBytes = frames * channels * 2;
    f.write("RIFF", 4);
    Put(f, 36 + dataBytes, 4);
    f.write("WAVEfmt ", 8);
    Put(f, 16, 4);
    Put(f, 1, 2);  // PCM
    Put(f, channels, 2);
    Put(f, rate, 4);
    Put(f, rate * channels * 2, 4);
    Put(f, channels * 2, 2);
    Put(f, 16, 2);
    f.write("data", 4);
    Put(f, dataBytes, 4);
}

void Sample(std::ofstream& f, float x) {
    x = std::clamp(x, -1.0f, 1.0f);
    // The sign survives the widening cast, and Put keeps the low two bytes: -1.0 gives -32767,
    // stored as 01 80.
    Put(f, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround(x * 32767.0f))), 2);
}
}  // namespace

bool WriteWavStereo(const std::filesystem::path& path, const std::vector<float>& interleaved, int rate) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    Header(f, 2, static_cast<std::uint32_t>(interleaved.size() / 2), static_cast<std::uint32_t>(rate));
    // A trailing unpaired sample is left out, matching the halved frame count.
    for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        Sample(f, interleaved[i]);
        Sample(f, interleaved[i + 1]);
    }
    return static_cast<bool>(f);
}

bool WriteWav(const std::filesystem::path& path, const platform::AudioClip& clip) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const auto channels = static_cast<std::uint32_t>(clip.Channels());
    const auto frames = static_cast<std::uint32_t>(clip.Frames());
    const std::uint32_t dataBytes = frames * channels * 2;
    f.write("RIFF", 4);
    Put(f, 36 + dataBytes, 4);
    f.write("WAVEfmt ", 8);
    Put(f, 16, 4);
    Put(f, 1, 2);  // PCM
    Put(f, channels, 2);
    Put(f, static_cast<std::uint32_t>(clip.SampleRate()), 4);
    Put(f, static_cast<std::uint32_t>(clip.SampleRate()) * channels * 2, 4);
    Put(f, channels * 2, 2);
    Put(f, 16, 2);
    f.write("data", 4);
    Put(f, dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        for (std::uint32_t c = 0; c < channels; ++c) {
            const float x = std::clamp(clip.Sample(i, static_cast<int>(c)), -1.0f, 1.0f);
            Put(f, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround(x * 32767.0f))), 2);
        }
    return static_cast<bool>(f);
}

}  // namespace purr::sounds
