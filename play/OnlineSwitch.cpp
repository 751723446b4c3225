/*
 * Keeps a toggle's mark in step with the stored online setting, which is read again at each
 * enable.
 */
#include "play/OnlineSwitch.h"

#include "platform/storage/Stores.h"
#include "platform/ui/Toggle.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethod.h"

namespace purr {

void OnlineSwitch::Awake() {
    if (!checkMark) checkMark = GetComponent<platform::Toggle>();
    // The toggle's own press flips the mark; the store follows it.
    if (checkMark && !checkMark->onValueChanged) checkMark->onValueChanged = [this](bool) { Switch(); };
}

void OnlineSwitch::OnEnable() {
    if (checkMark) checkMark->SetIsOn(SaveMethod::EnableOnline(), false);
}

void OnlineSwitch::Switch() {
    // The new state comes from the store, not from the mark, and is written inverted: 0 for on, 1
    // for off.
    const bool on = !SaveMethod::EnableOnline();
    platform::Stores::Current().SetInt(SaveKey::EnableOnline, on ? 0 : 1);
    if (checkMark) checkMark->SetIsOn(on, false);
}

}  // namespace purr
