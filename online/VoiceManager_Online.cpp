/*
 * Messages named PreMeow and PrePurr arrive in OnNetRpc and go on to the method of the same name,
 * which drops a muted sender and times the sound; Meow and Purr then play the clip of the loaded
 * voice record. The purr record is loaded once in Start, while a meow is heard only after
 * SetMeowData has found its record.
 */
#include "online/VoiceManager_Online.h"

#include "core/ResData.h"
#include "core/TransMethod.h"
#include "economy/WorkChara.h"
#include "online/OnlineService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "pet/CatBody.h"
#include "platform/audio/AudioClip.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"

namespace purr {

using namespace platform;

void VoiceManager_Online::Start() {
    AudioSource& s = Aud();
    s.spatialBlend = 1.0f;
    if (auto purr = Resources::Load<ItemData_Voice>(ResData::path_voice + "Purr")) data_purr = *purr;
    if (auto* body = gameObject().GetComponentInChildren<CatBody>(true)) isDog = body->IsDog();
}

void VoiceManager_Online::SetMeowData(int voiceId) {
    // A voice id without a record empties data, so the avatar meows silently instead of keeping
    // its former voice.
    if (auto record = Resources::Load<ItemData_Voice>(ResData::path_voice + std::to_string(voiceId)))
        data = *record;
    else
        data = {};
}

bool VoiceManager_Online::SenderMuted(int sender) {
    // A sender who is not found among the players counts as not muted.
    const NetPlayer* p = OnlineService::Client().Player(sender);
    return p && TransMethod::IsMuted(p->userId);
}

void VoiceManager_Online::PreMeow(int sender, bool wait) {
    if (SenderMuted(sender)) return;
    if (!wait) {
        Meow();
        return;
    }
    Invoke(isDog ? data.lagDog : data.lagForCryMotion, [this] { Meow(); });
}

void VoiceManager_Online::Meow() {
    if (!data.clip.empty()) ExeVoice(data.vol - DECREMENT, Resources::Load<AudioClip>(data.clip));
    if (engine().Rand().Range(0, 3) == 0) return;  // three times in four someone near may answer
    if (auto* chara = TransMethod::SearchWorkChara<WorkChara, Physics>(transform().Position())) chara->PreBark();
}

void VoiceManager_Online::PrePurr(int sender) {
    if (SenderMuted(sender)) return;
    Purr();
    // The purr plays twice, the second time one clip length after the first.
    const auto clip = data_purr.clip.empty() ? nullptr : Resources::Load<AudioClip>(data_purr.clip);
    Invoke(clip ? clip->Length() : 0.0, [this] { Purr(); });
}

void VoiceManager_Online::Purr() {
    if (data_purr.clip.empty()) return;
    ExeVoice(data_purr.vol - DECREMENT, Resources::Load<AudioClip>(data_purr.clip));
}

bool VoiceManager_Online::OnNetRpc(int sender, const std::string& method, const std::vector<NetValue>& args) {
    if (method == "PreMeow") {
        bool wait = false;
        // A missing argument, or one that is not a bool, leaves wait false and the meow plays at
        // once.
        if (!args.empty())
            if (const bool* w = std::get_if<bool>(&args[0])) wait = *w;
        PreMeow(sender, wait);
        return true;
    }
    if (method == "PrePurr") {
        PrePurr(sender);
        return true;
    }
    return false;
}

}  // namespace purr
