/*
 * Sets the directional light's angle by location and its intensity by location and hour, and at
 * night replaces the sky and, in the yard, the ambient light.
 */
#include "play/SkyLight.h"

#include "core/DateTimeMethod.h"
#include "core/TransMethod.h"

namespace purr {

void SkyLight::Apply() {
    const bool yard = TransMethod::IsInYard();
    const bool night = DateTimeMethod::IsAtNight();
    if (dirLight) {
        dirLight->transform().SetEulerAngles(yard ? lightRot_yard : lightRot_room);
        dirLight->intensity = yard ? (night ? kYardNight : kYardDay) : (night ? kRoomNight : kRoomDay);
    }
    // By day the scene keeps the sky and ambient light it already has.
    if (!night) return;
    auto& look = platform::RenderSettings::Of(engine());
    if (nightSkybox) look.sky = nightSkybox;
    if (yard) look.ambient = nightAmbient_yard;
}

}  // namespace purr
