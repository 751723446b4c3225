// play — one drifting cloud: forward at `speed` until it passes `destroyPosX`.
#pragma once

#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

namespace purr {

class CloudCtrl : public platform::Component {
  public:
    float speed = 1.0f;
    float destroyPosX = 10.0f;
    std::vector<platform::MeshRenderer*> cloudMeshes;

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace purr
