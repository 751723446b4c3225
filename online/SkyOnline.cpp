/*
 * Turns a weather number and the clock into the room's sky, sun, ambient light, fog and rain, and
 * leaves the result in roomIsDark for the lamps. A lamp reads that flag a single time, when it
 * starts, so Set has to run before the buildings are spawned. The flag is static and goes back to
 * false with the process state.
 */
#include "online/SkyOnline.h"

#include "core/DateTimeMethod.h"
#include "core/ProcessState.h"
#include "sound/SE_Rain.h"

namespace purr {

using namespace platform;

namespace {
const bool g_registered = [] {
    RegisterProcessStateReset([] { SkyOnline::roomIsDark = false; });
    return true;
}();
}  // namespace

void SkyOnline::Set(int weather) {
    const bool night = DateTimeMethod::IsAtNight();
    RenderSettings& look = RenderSettings::Of(engine());
    SetLook(weather, night, look);
    // The haze far off takes the sky's own colour at the horizon.
    if (look.sky) look.fogColor = look.sky->horizon;
}

void SkyOnline::SetLook(int weather, bool night, RenderSettings& look) {
    if (weather == 1) {
        if (night) {
            if (skybox_nightCloud) look.sky = skybox_nightCloud;
            if (dirLight) {
                dirLight->intensity = 0.2f;
                glm::vec3 e = dirLight->transform().EulerAngles();
                // Only the pitch is replaced; the sun keeps its heading and roll.
                dirLight->transform().SetEulerAngles({120.0f, e.y, e.z});
            }
            look.ambient = ambientRainNight;
        } else {
            if (skybox_dayCloud) look.sky = skybox_dayCloud;
            if (dirLight) dirLight->intensity = 0.3f;
            look.ambient = ambientRainDay;
        }
        roomIsDark = true;
        // The check on rain keeps a repeated call from stacking a second effect.
        if (rainEffect && !rain) rain = &engine().Instantiate(*rainEffect, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        if (se_Rain) se_Rain->Init();
        if (cloudGenerator) {
            engine().Destroy(cloudGenerator);
            // Cleared so that a later rain call does not destroy it twice.
            cloudGenerator = nullptr;
        }
        return;
    }
    if (night) {
        if (skybox_night) look.sky = skybox_night;
        if (dirLight) dirLight->intensity = 0.5f;
        look.ambient = ambientNight;
        roomIsDark = true;
    } else {
        roomIsDark = false;  // the scene's own sky and sun
    }
}

void OnlineRoomLight::Start() {
    GameObject& glow = lightObj ? *lightObj : gameObject();
    glow.SetActive(SkyOnline::roomIsDark);
}

}  // namespace purr
