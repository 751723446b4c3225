/*
 * Fills one row of the trick book and reads from the text itself whether the trick is learned, so
 * the "?" here must match ActionBook::NOT_LEARNED_LABEL. Both badges are switched off first and
 * turned on only for a learned trick.
 */
#include "play/ActionBookItem.h"

#include "core/ActionData.h"
#include "core/TransMethod.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widget.h"

namespace purr {

void ActionBookItem::Initialize(int actionId, const std::string& dispName, platform::TextureRef sprite) {
    // Stored before SetSign, which picks the badge by this id.
    id = actionId;
    if (nameTxt) nameTxt->text = dispName;
    if (speciesSign) speciesSign->gameObject().SetActive(false);
    if (fastIcon) fastIcon->SetActive(false);
    const bool learned = dispName != "?";
    if (icon) {
        icon->sprite = std::move(sprite);
        icon->gameObject().SetActive(learned && icon->sprite);
    }
    if (!learned) return;
    if (fastIcon) fastIcon->SetActive(actionId == ActionData::FastAirKnead || actionId == ActionData::FastSwing);
    SetSign();
}

// Only ever shows the badge; for a trick of neither kind it stays as Initialize left it, hidden.
void ActionBookItem::SetSign() {
    if (!speciesSign) return;
    if (TransMethod::IsActionForCat(id)) {
        speciesSign->sprite = sign_cat;
        speciesSign->gameObject().SetActive(true);
    } else if (TransMethod::IsActionForDog(id)) {
        speciesSign->sprite = sign_dog;
        speciesSign->gameObject().SetActive(true);
    }
}

}  // namespace purr
