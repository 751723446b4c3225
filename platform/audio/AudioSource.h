// platform/audio — the components that make and hear sound: a source on an object, and the one
// listener (usually on the active camera).
//
// A source plays one main clip (Play/Stop, optionally looping) and any number of overlapping
// one-shots. Its volume applies live to everything it is playing. IsPlaying covers the main clip
// and the one-shots alike. A source that is destroyed or disabled falls silent.
#pragma once

#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace purr::platform {

class AudioSource : public Component {
public:
    AudioClipRef clip;            // the main clip
    float volume = 1.0f;          // 0 .. 1
    float pitch = 1.0f;           // playback rate
    bool loop = false;            // for the main clip
    bool playOnAwake = false;     // start the main clip when first enabled
    float spatialBlend = 0.0f;    // 0: heard flat (music, UI); 1: placed in the world
    float minDistance = 1.0f;     // full volume up to here...
    float maxDistance = 50.0f;    // ...then falling as 1/distance, no further beyond here
    std::string logKind = "effect";  // what the event log calls sounds started here
    // Holds everything the source plays where it is, silent, until cleared (music under an advert).
    bool paused = false;

    // Starts the main clip from its beginning (restarting it if it plays).
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    // Starts `clip` once over whatever plays; `kind` overrides logKind for the event log.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f, std::string_view kind = {});
    bool IsPlaying() const;
    // Seconds into the main clip, 0 when it does not play.
    double Time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool awakePlayed_ = false;
};

// Where the world is heard from. The most recently enabled active listener is the one in use.
class AudioListener : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace purr::platform
