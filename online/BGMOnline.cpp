/*
 * Plays the room's tracks one after another by counting down each clip's length instead of asking
 * the source whether it has ended. Start plays the first track, Update runs the countdown, and
 * Next draws a track and sets the countdown again.
 */
#include "online/BGMOnline.h"

#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "sound/BGMManager.h"
#include "sound/SoundPrefs.h"

namespace purr {

using namespace platform;

void BGMOnline::Start() {
    if (!aud) aud = GetComponent<AudioSource>();
    if (!aud) return;
    aud->logKind = "music";
    aud->loop = false;
    // Next indexes `clips` by a position in `paths`, so both must be equally long before it is
    // called. The clip already on the source fills slot 0 and saves a load.
    clips.resize(paths.size());
    if (!clips.empty() && !clips[0]) clips[0] = aud->clip;
    current = 0;
    aud->volume = (vols.empty() ? 1.0f : vols[0]) * SoundPrefs::Music();
    if (!aud->IsPlaying()) aud->Play();
    ScheduleNext();
}

// Without a clip the countdown is 0, which Update takes as nothing to wait for.
void BGMOnline::ScheduleNext() { left_ = aud && aud->clip ? aud->clip->Length() : 0.0; }

void BGMOnline::Next() {
    if (!aud || paths.empty()) return;
    const int index = engine().Rand().Range(0, static_cast<int>(paths.size()) - 1);
    auto& clip = clips[static_cast<std::size_t>(index)];
    if (!clip) clip = Resources::Load<AudioClip>("BGM/" + paths[static_cast<std::size_t>(index)]);
    current = index;
    // If the load gives nothing, the source keeps its present clip and plays that again.
    if (clip) aud->clip = clip;
    const float vol = static_cast<std::size_t>(index) < vols.size() ? vols[static_cast<std::size_t>(index)] : 1.0f;
    aud->volume = vol * SoundPrefs::Music();
    aud->Play();
    ScheduleNext();
}

void BGMOnline::Update() {
    FollowTimeScale(aud, engine().Time().timeScale, heldByTime_);
    if (heldByTime_ || left_ <= 0.0) return;
    left_ -= engine().Time().deltaTime;
    if (left_ <= 0.0) Next();
}

}  // namespace purr
