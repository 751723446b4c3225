/*
 * Swaps a slot marker's material to show its state, with a timer that runs only while the slot is
 * being edited.
 */
#include "economy/SlotAura.h"

#include "platform/scene/Engine.h"

namespace purr {

void SlotAura::SetColor(ColorState color) {
    matColor = color;
    if (mr) mr->material = color == ColorState::Red ? editing : normal;
}

void SlotAura::ChangeState(State next) {
    state = next;
    elapsedTime = 0;
    SetColor(next == State::Editing ? ColorState::Red : ColorState::Blue);
}

void SlotAura::Update() {
    if (state != State::Editing) return;
    elapsedTime += engine().Time().deltaTime;
    // With frames of 0.2 s the sum goes 0.2, 0.4, 0.6, so the colour flips on the third frame and
    // the extra 0.1 is dropped.
    if (elapsedTime <= kBlinkSeconds) return;
    elapsedTime = 0;
    SetColor(matColor == ColorState::Red ? ColorState::Blue : ColorState::Red);
}

}  // namespace purr
