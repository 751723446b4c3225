/*
 * Plays a pet's sounds through ExeVoice. Start finds the sibling components first, because the
 * voice record is looked up by the pet's index and isDog by its body; Meow, PreMeow and PlayPurr
 * then rely on data and isDog.
 */
#include "pet/VoiceManager.h"

#include <memory>
#include <string>

#include "core/ResData.h"
#include "pet/CatBody.h"
#include "pet/CatParameter.h"
#include "pet/CatSetter_Play.h"
#include "platform/resources/Resources.h"
#include "storage/SaveMethodCat.h"

namespace purr {

namespace {

constexpr int kPreviewVoice = 1;

std::shared_ptr<const ItemData_Voice> VoiceRecord(int id) {
    return platform::Resources::Load<ItemData_Voice>(ResData::path_voice + std::to_string(id));
}

}  // namespace

void VoiceManager::Start() {
    if (!catSetter) catSetter = GetComponent<CatSetter_Play>();
    if (!catParameter) catParameter = GetComponent<CatParameter>();
    SetMeowData();
    isDog = catSetter && catSetter->catBody && catSetter->catBody->IsDog();
}

// Keeps a copy of the record; if neither the stored voice nor voice 0 loads, data stays as it was.
void VoiceManager::SetMeowData() {
    const int index = catParameter ? catParameter->catIndex : 0;
    auto record = VoiceRecord(SaveMethodCat::GetVoice(index));
    if (!record) record = VoiceRecord(0);  // a voice this version does not have
    if (record) data = *record;
}

void VoiceManager::PreMeow(bool wait) {
    if (!wait) {
        Meow();
        return;
    }
    // The lag is read now but the clip only when Meow runs, so a voice changed meanwhile is the
    // one heard.
    Invoke(isDog ? data.lagDog : data.lagForCryMotion, [this] { Meow(); });
}

void VoiceManager::Meow() {
    if (data.clip.empty()) return;
    ExeVoice(data.vol, platform::Resources::Load<platform::AudioClip>(data.clip));
}

void VoiceManager::PlayDrink() { ExeVoice(vol_drink, drink); }

// Counting from 0, a dog stays silent on the first call and sounds on the second; after
// ResetDogPurrCount the very next call sounds.
void VoiceManager::PlayPurr() {
    if (!isDog) {
        ExeVoice(vol_purr, purr);
        return;
    }
    // A dog answers a stroke with its voice now and then instead.
    if (++dogPurrCount > 1) {
        Meow();
        dogPurrCount = 0;
    }
}

void VoiceManager::TestMeow() {
    if (auto record = VoiceRecord(kPreviewVoice))
        ExeVoice(record->vol, platform::Resources::Load<platform::AudioClip>(record->clip));
}

bool VoiceManager::IsPlaying() const { return aud && aud->IsPlaying(); }

void VoiceManager::Stop() {
    if (aud) aud->Stop();
}

}  // namespace purr
