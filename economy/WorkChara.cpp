#include "economy/WorkChara.h"

#include "core/LocalizeGeneral.h"
#include "economy/AppearHuman.h"
#include "economy/UIinWorkChara.h"
#include "online/CustomPropMethods.h"
#include "pet/AnimCommon.h"
#include "pet/HumanAnim.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleEffect.h"
#include "sound/SoundPrefs.h"

namespace purr {

using namespace platform;
using L = LocalizeGeneral;

int WorkChara::Weather() {
    const NetIntArray general = CustomPropMethods::GetStageParams_General();
    return general.empty() ? 0 : general[0];
}

void WorkChara::Start() {
    Random& rand = engine().Rand();
    if (tablet) tablet->SetActive(rand.Range(0, 3) == 0);
    if (umbrella) umbrella->SetActive(Weather() == 1);
    if (type == Type::Human) {
        if (appearHuman) appearHuman->SetFigure(rand.Range(2, 5));
        if (animCommon && rand.Range(0, 1) == 0) animCommon->SetAnim(HumanAnim::SIT2);
    } else if (aud) {
        aud->volume = barkVolume * SoundPrefs::Voice();
    }
}

void WorkChara::PrePreShowEmoji(int id) {
    if (uiInWorkChara) uiInWorkChara->PreShowEmoji(id);
}

void WorkChara::PreBark() {
    if (type != Type::Dog) return;
    Invoke(BARK_DELAY, [this] { Bark(); });
}

void WorkChara::Bark() {
    if (aud && barkClip) aud->PlayOneShot(barkClip, 1.0f, "voice");
}

void WorkChara::FinishWork() {
    if (type == Type::Dog && animCommon) animCommon->SetAnim("Huse");
    if (!heartEffect) return;
    // Hearts rise from where the visitor sits.
    GameObject& hearts = engine().Instantiate(*heartEffect, transform().Position(), glm::quat(1, 0, 0, 0));
    hearts.transform().SetLocalScale(glm::vec3(1.0f));
    if (auto* fx = hearts.GetComponent<ParticleEffect>()) {
        fx->duration = HEART_DURATION;
        fx->Play();
    }
    engine().Destroy(&hearts, HEART_DURATION + 2.0);
}

std::string WorkChara::GetRandomSerif() {
    switch (engine().Rand().Range(0, 2)) {
        case 0: return L::DynamicLocalize("Hi!", "やあ！", "¡Hola!", "Привет!");
        case 1: return L::DynamicLocalize("So cute!", "かわいい！", "", "");
        default:
            if (tablet) tablet->SetActive(true);
            return L::DynamicLocalize("Purrloft is very fun!", "Purrloft おもしろすぎる！",
                                      "¡Purrloft es muy divertido!", "Purrloft очень классная игра!");
    }
}

}  // namespace purr
