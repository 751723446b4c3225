// content/online — the sounds of the stage's toys: the dice's roll and its three results, and the
// eight tones of the sound blocks (a major scale from C5 to C6 on a marimba).
#pragma once

namespace purr {
class DiceStepSE;
class SoundBlockTone;
}  // namespace purr

namespace purr::online_stage {

void Author(DiceStepSE& se);
void Author(SoundBlockTone& tone);

}  // namespace purr::online_stage
