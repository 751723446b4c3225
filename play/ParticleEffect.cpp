/*
 * Plays the particle system if it is idle, then destroys the object once that is finished or
 * missing.
 */
#include "play/ParticleEffect.h"

#include "platform/scene/Engine.h"

namespace purr {

void ParticleEffect::Start() {
    if (!ps) ps = GetComponent<platform::ParticleEffect>();
    if (ps && !ps->IsEmitting()) ps->Play();
}

void ParticleEffect::Update() {
    if (!ps || !ps->IsAlive()) engine().Destroy(&gameObject());
}

}  // namespace purr
