/*
 * Shows one button for the door or stair zone the pet stands in and moves the pet when it is
 * pressed. Show records the zone, and OnClick reads it back through a weak reference, so a zone
 * destroyed meanwhile does nothing.
 */
#include "online/ActBtn_Online.h"

#include "online/AssetContainer_Online.h"
#include "online/CatSetter_Online.h"

namespace purr {

using namespace platform;

void ActBtn_Online::Show(ActAura_Online& aura) {
    currentAura = &aura;
    if (icon) icon->sprite = aura.type == ActAura_Online::Type::Stair ? sp_stair : sp_door;
    gameObject().SetActive(true);
}

void ActBtn_Online::Hide() { gameObject().SetActive(false); }

void ActBtn_Online::OnClick() {
    ActAura_Online* aura = currentAura.Get();
    if (!container) container = AssetContainer_Online::Find(engine());
    if (!aura || !aura->destination || !container || !container->player) return;
    const glm::vec3 to = aura->destination->Position();
    if (auto* ctrl = container->player->GetComponent<CatCtrl_Online>())
        ctrl->Warp(to);
    else
        container->player->transform().SetPosition(to);
}

}  // namespace purr
