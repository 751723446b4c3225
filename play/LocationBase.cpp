/*
 * Bakes the walkable surface on the holder, adding a NavSurface if it has none; without a holder
 * it returns false.
 */
#include "play/LocationBase.h"

#include "platform/nav/NavSurface.h"

namespace purr {

bool LocationBase::Bake() {
    if (!bakeObjHolder) return false;
    auto* surface = bakeObjHolder->GetComponent<platform::NavSurface>();
    if (!surface) surface = &bakeObjHolder->AddComponent<platform::NavSurface>();
    return surface->Bake();
}

}  // namespace purr
