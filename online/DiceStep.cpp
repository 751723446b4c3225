/*
 * Rolls in three phases: StartRoll stores the result and swaps the material, Update animates, and
 * a timer calls FinishRoll to show the stored number. The flickering numbers are random on each
 * client and have no effect on the result.
 */
#include "online/DiceStep.h"

#include "platform/scene/Engine.h"

namespace purr {

void DiceStep::Start() {
    if (mr_step) mat_stepOriginal = mr_step->material;
}

bool DiceStep::StartRoll(int r) {
    if (rolling) {
        ++refusedRolls;
        return false;
    }
    rolling = true;
    if (mr_step && mat_rolling) mr_step->material = mat_rolling;
    if (diceStepSE) diceStepSE->Play(DiceStepSE::ROLL);
    result = r;
    elapsedTime = 0;
    Invoke(rollSeconds, [this] { FinishRoll(); });
    return true;
}

void DiceStep::Update() {
    if (!rolling) return;
    // At 60 frames a second this turns the die 9 degrees on x and 6.3 on y per frame.
    if (dice) dice->Rotate({diceSpinDegrees * engine().Time().deltaTime, diceSpinDegrees * 0.7f * engine().Time().deltaTime, 0.0f});
    elapsedTime += engine().Time().deltaTime;
    if (elapsedTime <= intervalRollingDisp) return;
    elapsedTime = 0;
    if (resultTxt) resultTxt->text = std::to_string(engine().Rand().Range(0, 99));
}

void DiceStep::FinishRoll() {
    rolling = false;
    if (dice) dice->SetLocalRotation(glm::quat(1, 0, 0, 0));  // it lands square
    if (resultTxt) resultTxt->text = std::to_string(result);
    if (diceStepSE) {
        if (diceStepSE->aud) diceStepSE->aud->Stop();
        // 0 to 9 plays the low sound and 10 to 89 the normal one; from 90 the high sound plays on
        // top of the normal one.
        if (result < 10) {
            diceStepSE->Play(DiceStepSE::RESULT_LOW);
        } else {
            diceStepSE->Play(DiceStepSE::RESULT_NORMAL);
            if (result >= 90) diceStepSE->Play(DiceStepSE::RESULT_HIGH);
        }
    }
    if (mr_step && mat_stepOriginal) mr_step->material = mat_stepOriginal;
}

}  // namespace purr
