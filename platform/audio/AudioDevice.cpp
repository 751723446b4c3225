// The sound card through SDL's queued audio: the mixer pushes from the frame loop, SDL's own
// thread drains. No callback, so nothing of the game runs off the frame loop's thread.
#include <SDL.h>

#include "platform/audio/AudioMixer.h"
#include "platform/diag/Log.h"

namespace purr::platform {

namespace {
class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput(SDL_AudioDeviceID dev, int rate) : dev_(dev), rate_(rate) { SDL_PauseAudioDevice(dev_, 0); }
    ~SdlAudioOutput() override {
        SDL_CloseAudioDevice(dev_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    int Rate() const override { return rate_; }
    int QueuedFrames() const override {
        return static_cast<int>(SDL_GetQueuedAudioSize(dev_) / (2 * sizeof(float)));
    }
    void Queue(const float* samples, int frames) override {
        SDL_QueueAudio(dev_, samples, static_cast<Uint32>(frames) * 2 * sizeof(float));
    }

private:
    SDL_AudioDeviceID dev_;
    int rate_;
};
}  // namespace

std::unique_ptr<AudioOutput> OpenAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogLine("audio", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = AudioMixer::kSilentRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    // No changes allowed: SDL converts to whatever the card takes.
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        LogLine("audio", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioOutput>(dev, have.freq);
}

}  // namespace purr::platform
