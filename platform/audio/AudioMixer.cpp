/*
 * Keeps a list of voices, one per started clip, each with a weak link to its source and a
 * fractional cursor in clip frames. StartVoice appends to the list, and EndOfFrame, hooked into
 * the engine by the constructor, moves the cursors on through Advance or Mix. Both finish with
 * Sweep, which drops voices that have ended or lost their source. Loop, pitch, volume and pause
 * are read from the source on each pass, so changes reach sounds already started.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/diag/EventLog.h"
#include "platform/diag/Log.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

namespace {
// A sound with less than this left counts as over: frame times are floats, and a clip that is
// exactly n frames long must end on frame n, not one later.
constexpr double kEndSlackSeconds = 1e-4;

struct Gains {
    float left, right;
};

template <class T>
inline float ToFloat(T v) {
    if constexpr (std::is_same_v<T, std::int16_t>)
        return static_cast<float>(v) * (1.0f / 32768.0f);
    else
        return v;
}

// Adds one voice into `out`, resampling linearly; returns false once a non-looping voice ends.
template <class T, int Ch>
bool MixInto(const T* data, std::size_t n, double& cursor, double step, bool loop, Gains g, float* out, int frames) {
    const double end = static_cast<double>(n);
    for (int i = 0; i < frames; ++i) {
        // A step can carry the cursor past the end, so fmod keeps the overshoot and the loop stays
        // in time. An empty clip must stop here even when looping, since there is no frame to read
        // and fmod by zero gives NaN.
        if (cursor >= end) {
            if (!loop || n == 0) return false;
            cursor = std::fmod(cursor, end);
        }
        const auto idx = static_cast<std::size_t>(cursor);
        const auto frac = static_cast<float>(cursor - static_cast<double>(idx));
        // The last frame of a loop blends into frame 0 to avoid a click at the seam. Without
        // looping, next = n means no frame follows, and the blend goes towards silence.
        const std::size_t next = idx + 1 < n ? idx + 1 : (loop ? 0 : n);
        float l, r;
        if constexpr (Ch == 1) {
            const float a = ToFloat(data[idx]);
            const float b = next < n ? ToFloat(data[next]) : 0.0f;
            // At cursor 2.25, with 0.4 in frame 2 and 0.8 in frame 3, this gives 0.4 + 0.4 * 0.25
            // = 0.5.
            l = r = a + (b - a) * frac;
        } else {
            const float al = ToFloat(data[2 * idx]), ar = ToFloat(data[2 * idx + 1]);
            const float bl = next < n ? ToFloat(data[2 * next]) : 0.0f;
            const float br = next < n ? ToFloat(data[2 * next + 1]) : 0.0f;
            l = al + (bl - al) * frac;
            r = ar + (br - ar) * frac;
        }
        out[2 * i] += l * g.left;
        out[2 * i + 1] += r * g.right;
        cursor += step;
    }
    return true;
}
}  // namespace

AudioMixer::AudioMixer(Engine& engine) : engine_(engine) {
    engine_.AddEndOfFrame([this] { EndOfFrame(); });
}

AudioMixer::~AudioMixer() = default;

bool AudioMixer::OpenDevice() {
    if (output_) return true;
    output_ = OpenAudioDevice();
    if (!output_) {
        LogLine("audio", "no sound device could be opened; the game stays silent");
        return false;
    }
    // From here on Mix resamples to the device's rate instead of the silent default.
    rate_ = output_->Rate();
    return true;
}

bool AudioMixer::Finished(const Voice& v) const {
    // Tested before the loop flag so that a looping voice over an empty clip, which Mix marks
    // done, can still be removed.
    if (v.done) return true;
    const AudioSource* s = v.source.Get();
    if (!s) return true;
    // One-shots ignore the source's loop flag; otherwise they would never end on a looping source.
    const bool loop = v.main ? s->loop : false;
    if (loop) return false;
    // The slack is turned into clip frames: 4.8 frames at 48000 Hz.
    const double slack = kEndSlackSeconds * v.clip->SampleRate();
    return v.cursor >= static_cast<double>(v.clip->Frames()) - slack;
}

void AudioMixer::Sweep() {
    std::erase_if(voices_, [this](const Voice& v) { return Finished(v); });
}

void AudioMixer::StartVoice(AudioSource& source, const AudioClipRef& clip, float volumeScale, bool main,
                            std::string_view logKind) {
    if (!clip) return;
    // A source has one main voice at a time. Stopping the old one first also frees its slot before
    // the cap is checked.
    if (main) StopVoices(source, true);
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        // Voices are appended and erasing keeps their order, so the first one-shot found is the
        // oldest. When main voices fill the whole list, the oldest of those goes instead.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.main; });
        voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
    }
    Voice v;
    v.source = &source;
    v.clip = clip;
    v.scale = volumeScale;
    v.main = main;
    voices_.push_back(std::move(v));
    EventLog::Record(logKind.empty() ? std::string_view(source.logKind) : logKind, clip->Name());
}

void AudioMixer::StopVoices(const AudioSource& source, bool mainOnly) {
    std::erase_if(voices_, [&](const Voice& v) {
        // Voices whose source no longer exists are cleared along the way, whichever source is
        // being stopped, though with mainOnly just the main ones.
        return (v.source.Get() == &source || !v.source) && (!mainOnly || v.main);
    });
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source.Get() == &source && !Finished(v); });
}

double AudioMixer::MainTime(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.main && v.source.Get() == &source && !Finished(v)) return v.cursor / v.clip->SampleRate();
    return 0.0;
}

void AudioMixer::AddListener(AudioListener& listener) {
    // Removing it first avoids duplicates and moves a listener that is enabled again to the back,
    // where CurrentListener looks first.
    RemoveListener(listener);
    listeners_.emplace_back(&listener);
}

void AudioMixer::RemoveListener(AudioListener& listener) {
    std::erase_if(listeners_, [&](const WeakRef<AudioListener>& l) { return !l || l.Get() == &listener; });
}

AudioMixer::Listener AudioMixer::CurrentListener() {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (AudioListener* l = it->Get()) return {l->transform().Position(), l->transform().Right(), true};
    return {};
}

void AudioMixer::Advance(double seconds) {
    for (Voice& v : voices_) {
        const AudioSource* s = v.source.Get();
        if (!s || v.done || s->paused) continue;
        const double n = static_cast<double>(v.clip->Frames());
        // A negative pitch counts as 0, which holds the voice in place.
        v.cursor += seconds * v.clip->SampleRate() * std::max(s->pitch, 0.0f);
        // Wrapping keeps the cursor inside the clip, so MainTime reports the position within the
        // current pass of the loop.
        if (v.main && s->loop && n > 0) v.cursor = std::fmod(v.cursor, n);
    }
    Sweep();
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    const Listener listener = CurrentListener();
    for (Voice& v : voices_) {
        const AudioSource* s = v.source.Get();
        if (!s || v.done || s->paused) continue;
        // Volume and placement are taken once per block: blocks are a few milliseconds long.
        float gain = s->volume * v.scale, pan = 0.0f;
        const float blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
        if (blend > 0 && listener.present) {
            const glm::vec3 d = s->transform().Position() - listener.position;
            const float dist = glm::length(d);
            const float minD = std::max(s->minDistance, 1e-3f);
            // Falls off as minDistance / distance: with limits 1 and 50, a distance of 4 gives
            // 0.25 and anything past 50 stays at 0.02. The inner max keeps the clamp bounds in
            // order when maxDistance is set below minDistance.
            const float att = minD / std::clamp(dist, minD, std::max(minD, s->maxDistance));
            // Blends between flat and placed: attenuation 0.25 at blend 0.5 gives a factor of
            // 0.625.
            gain *= 1.0f + (att - 1.0f) * blend;
            if (dist > 1e-5f) pan = glm::dot(d / dist, listener.right) * blend;
        }
        // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1, and a centred
        // sound keeps full gain on both.
        const Gains g{gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
        // Clip frames per output frame: a 24000 Hz clip at 48000 Hz output and pitch 1 steps by
        // 0.5.
        const double step = static_cast<double>(v.clip->SampleRate()) / rate_ * std::max(s->pitch, 0.0f);
        const bool loop = v.main && s->loop;
        const std::size_t n = v.clip->Frames();
        bool alive;
        if (v.clip->IsInt16())
            alive = v.clip->Channels() == 1
                        ? MixInto<std::int16_t, 1>(v.clip->Int16Data(), n, v.cursor, step, loop, g, out, frames)
                        : MixInto<std::int16_t, 2>(v.clip->Int16Data(), n, v.cursor, step, loop, g, out, frames);
        else
            alive = v.clip->Channels() == 1
                        ? MixInto<float, 1>(v.clip->FloatData(), n, v.cursor, step, loop, g, out, frames)
                        : MixInto<float, 2>(v.clip->FloatData(), n, v.cursor, step, loop, g, out, frames);
        if (!alive) v.done = true;
    }
    Sweep();
}

void AudioMixer::EndOfFrame() {
    if (!output_) {
        // Unscaled time, so slowing or stopping game time does not stretch sounds.
        Advance(engine_.Time().unscaledDeltaTime);
        return;
    }
    // Renders just the shortfall: with 1500 frames still queued, 2048 - 1500 = 548 are added. A
    // full queue needs nothing, and the cursors then stay where they are.
    const int need = kDeviceLatencyFrames - output_->QueuedFrames();
    if (need <= 0) return;
    scratch_.resize(2 * static_cast<std::size_t>(need));
    Mix(scratch_.data(), need);
    // Voices are summed without a limit in Mix, so several loud ones together can leave the -1 ..
    // 1 range.
    for (float& x : scratch_) x = std::clamp(x, -1.0f, 1.0f);
    output_->Queue(scratch_.data(), need);
    framesSent_ += static_cast<std::uint64_t>(need);
}

}  // namespace purr::platform
