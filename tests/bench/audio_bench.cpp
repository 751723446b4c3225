// Mixing: one second of 16 voices at the output rate (resampled from the synthesizer's rate, with
// gains and pan), beside the floor of copying the same number of samples.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"

using namespace purr::platform;

namespace {

constexpr int kVoices = 16;
constexpr int kBlock = 512;

void BM_Mix16VoicesOneSecond(benchmark::State& state) {
    ManualClock clock;
    Engine engine(clock, 1);
    auto& mixer = engine.Service<AudioMixer>();
    std::vector<float> pcm(64000);
    // Repeatable noise without a random source: the remainder runs from 0 to 1999, so samples lie
    // from -1 to 0.999; sample 1 is 1919 / 1000 - 1 = 0.919.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<float>((i * 7919) % 2000) / 1000.0f - 1.0f;
    auto clip = AudioClip::FromFloat("noise", 32000, 1, pcm);
    for (int v = 0; v < kVoices; ++v) {
        auto& src = engine.CreateGameObject("v").AddComponent<AudioSource>();
        src.clip = clip;
        // The clip lasts 64000 / 32000 = 2 seconds, so without looping the voices would run out
        // and later iterations would mix silence.
        src.loop = true;
        src.volume = 0.05f;
        src.Play();
    }
    // Two floats per frame for left and right, while kBlock counts frames.
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        // Whole blocks only, so the last may pass the second: a rate of 48000 would take 94
        // blocks, 48128 frames.
        for (int done = 0; done < mixer.OutputRate(); done += kBlock) mixer.Mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kVoices * mixer.OutputRate());
}
BENCHMARK(BM_Mix16VoicesOneSecond)->Unit(benchmark::kMicrosecond);

void BM_CopySameNumberOfSamples(benchmark::State& state) {
    const size_t n = static_cast<size_t>(kVoices) * AudioMixer::kSilentRate;
    std::vector<float> src(n, 0.25f), dst(n);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), n * sizeof(float));
        benchmark::DoNotOptimize(dst.data());
        // Makes the compiler treat the copied bytes as read, so it can't drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(n));
}
BENCHMARK(BM_CopySameNumberOfSamples)->Unit(benchmark::kMicrosecond);

}  // namespace
