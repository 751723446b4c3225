// economy — a visitor in the online room that pets work on: a person or a dog. It answers a pet's
// emoji with one of its own, and a dog barks back at a pet's voice.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace purr {

namespace platform {
class AudioSource;
}
class AnimCommon;
class AppearHuman;
class UIinWorkChara;

class WorkChara : public platform::Component {
public:
    enum class Type { Dog = 0, Human = 1 };
    static constexpr float HEART_DURATION = 3.5f;
    static constexpr float BARK_DELAY = 1.0f;

    Type type = Type::Human;
    std::shared_ptr<const platform::Prefab> heartEffect;
    UIinWorkChara* uiInWorkChara = nullptr;
    platform::GameObject* umbrella = nullptr;
    platform::GameObject* tablet = nullptr;
    AnimCommon* animCommon = nullptr;
    AppearHuman* appearHuman = nullptr;
    platform::AudioSource* aud = nullptr;
    platform::AudioClipRef barkClip;
    float barkVolume = 1.0f;

    void PrePreShowEmoji(int id);
    void PreBark();
    // A job on this visitor is over: a dog lies down, and hearts rise.
    void FinishWork();
    // One of the visitor's three lines; the third shows its tablet.
    std::string GetRandomSerif();
    // The weather the room was drawn with: 1 rain.
    static int Weather();

protected:
    void Start() override;

private:
    void Bark();
};

}  // namespace purr
