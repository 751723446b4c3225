/*
 * Sets up a visitor and plays its reactions to pets. Start draws a person's body and pose at
 * random or seats a dog, so the two kinds share the component but branch on type. Emoji pass
 * straight to the bubble component, a bark follows its call after a delay, and FinishWork gives
 * the closing reaction once a job on the visitor is done.
 */
#include "economy/WorkChara.h"

#include "core/LocalizeGeneral.h"
#include "economy/AppearHuman.h"
#include "economy/UIinWorkChara.h"
#include "online/CustomPropMethods.h"
#include "pet/AnimCommon.h"
#include "pet/HumanAnim.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleEffect.h"
#include "sound/SoundPrefs.h"

namespace purr {

using namespace platform;
using L = LocalizeGeneral;

int WorkChara::Weather() {
    const NetIntArray general = CustomPropMethods::GetStageParams_General();
    // An empty list of stage parameters reads as 0, so no umbrella; WorkGenerator sets the
    // umbrellas again when it generates.
    return general.empty() ? 0 : general[0];
}

void WorkChara::Start() {
    Random& rand = engine().Rand();
    if (tablet) tablet->SetActive(rand.Range(0, 3) == 0);
    if (umbrella) umbrella->SetActive(Weather() == 1);
    if (type == Type::Human) {
        if (appearHuman) {
            const int figure = rand.Range(2, 5);
            appearHuman->SetFigure(figure);
            // The motions play on the body that shows.
            if (animCommon && figure < static_cast<int>(appearHuman->figures.size()) && appearHuman->figures[figure])
                animCommon->anim = appearHuman->figures[static_cast<size_t>(figure)]->GetComponent<Animator>();
        }
        // Comes after the animator is swapped, so that the sitting motion goes to the body drawn
        // above.
        if (animCommon && rand.Range(0, 1) == 0) animCommon->SetAnim(HumanAnim::SIT2);
    } else {
        if (aud) aud->volume = barkVolume * SoundPrefs::Voice();
        // A visiting dog sits and waits for the pets.
        if (animCommon) animCommon->SetAnim("Sit");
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

// A person in the middle of an emoji exchange says no line, and as GetRandomSerif is then not run,
// its tablet stays as it was.
void WorkChara::FinishWork() {
    if (type == Type::Dog && animCommon) animCommon->SetAnim("Huse");
    // A person thanks the pet with one of its lines.
    if (type == Type::Human && uiInWorkChara && !uiInWorkChara->showing) uiInWorkChara->ShowLine(GetRandomSerif());
    if (!heartEffect) return;
    // Hearts rise from where the visitor sits.
    GameObject& hearts = engine().Instantiate(*heartEffect, transform().Position(), glm::quat(1, 0, 0, 0));
    hearts.transform().SetLocalScale(glm::vec3(1.0f));
    if (auto* fx = hearts.GetComponent<ParticleEffect>()) {
        fx->duration = HEART_DURATION;
        fx->Play();
    }
    // 3.5 + 2 = 5.5 seconds: the object outlives the effect's set duration by two.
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
