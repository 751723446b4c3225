/*
 * Sums frame time until the current span is over, then sets a random idle and draws the next span,
 * so the waits vary in length.
 */
#include "creation/DispCatAnim.h"

#include "platform/scene/Engine.h"

namespace purr {

void DispCatAnim::Start() {
    if (!catAnim) catAnim = GetComponent<CatAnim>();
}

void DispCatAnim::Update() {
    passedTime += engine().Time().deltaTime;
    if (passedTime < transitionSpan) return;
    static constexpr const char* kIdle[] = {CatAnim::PICK, CatAnim::SIT_CRY, CatAnim::WASH};
    if (catAnim) catAnim->SetAnim(kIdle[engine().Rand().Range(0, 2)]);
    transitionSpan = engine().Rand().Range(5.0f, 7.0f);
    passedTime = 0;
}

}  // namespace purr
