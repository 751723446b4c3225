// pet — a pet's own sound source: its voice (a meow or a bark, chosen per pet), its purr when
// patted, and drinking while it eats.
#pragma once

#include "core/ItemData_Voice.h"
#include "platform/audio/AudioClip.h"
#include "sound/SE_Common.h"

namespace purr {

class CatParameter;
class CatSetter_Play;

class VoiceManager : public SE_Common {
  public:
    platform::AudioClipRef drink;
    float vol_drink = 1.0f;
    platform::AudioClipRef purr;
    float vol_purr = 1.0f;
    CatSetter_Play* catSetter = nullptr;
    CatParameter* catParameter = nullptr;
    bool isDog = false;
    int dogPurrCount = 0;
    ItemData_Voice data;
    static constexpr int DOG_PURR_COUNT_INIT = 1;

    void SetMeowData();
    // With `wait` the voice comes after the voice's own lag, in time with a crying motion.
    void PreMeow(bool wait);
    void Meow();
    void PlayDrink();
    void PlayPurr();
    void ResetDogPurrCount() { dogPurrCount = DOG_PURR_COUNT_INIT; }
    void TestMeow();
    bool IsPlaying() const;
    void Stop();

  protected:
    void Start() override;
};

}  // namespace purr
