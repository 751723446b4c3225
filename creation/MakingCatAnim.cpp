/*
 * Counts frame time and plays STAND_CRY once more than kCryInterval seconds have passed, then
 * counts from zero again.
 */
#include "creation/MakingCatAnim.h"

#include "platform/scene/Engine.h"

namespace purr {

void MakingCatAnim::Start() {
    if (!catAnim) catAnim = GetComponent<CatAnim>();
}

void MakingCatAnim::Update() {
    passedTime += engine().Time().deltaTime;
    if (passedTime > kCryInterval) {
        passedTime = 0;
        if (catAnim) catAnim->SetAnim(CatAnim::STAND_CRY);
    }
}

}  // namespace purr
