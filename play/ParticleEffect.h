// play — a one-off effect (a star burst, a puff): plays as it starts and takes its object away
// once the last particle is gone.
#pragma once

#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"

namespace purr {

class ParticleEffect : public platform::Component {
  public:
    platform::ParticleEffect* ps = nullptr;  // the one on this object when unset

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace purr
