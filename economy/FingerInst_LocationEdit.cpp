/*
 * Bobs a pointer about its starting height until Hide is called. Hide stores a flag that Start
 * reads, so the hint stays off in later sessions.
 */
#include "economy/FingerInst_LocationEdit.h"

#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/storage/Stores.h"
#include "storage/SaveKey.h"

namespace purr {

void FingerInst_LocationEdit::Start() {
    if (finger) baseY_ = finger->rect.offset.y;
    if (platform::Stores::Current().GetInt(SaveKey::showedInstructionlocationEdit, 0) == 1) gameObject().SetActive(false);
}

void FingerInst_LocationEdit::Update() {
    if (!finger) return;
    t_ += engine().Time().deltaTime;
    // With the default speed of 3 the angle grows by 6 radians a second: a full bob takes about
    // 1.05 seconds and reaches 14 units either way.
    finger->rect.offset.y = baseY_ + range * std::sin(t_ * speed * 2.0f);
}

void FingerInst_LocationEdit::Hide() {
    if (!gameObject().ActiveSelf()) return;
    gameObject().SetActive(false);
    auto& store = platform::Stores::Current();
    if (store.GetInt(SaveKey::showedInstructionlocationEdit, 0) != 1) store.SetInt(SaveKey::showedInstructionlocationEdit, 1);
}

}  // namespace purr
