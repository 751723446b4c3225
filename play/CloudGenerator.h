// play — the sky's clouds: a first sky full at once, then one more every `interval` seconds from
// the generator's side, drifting across to the other side. The generator's y and z scale give
// the band the clouds fly in.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace purr {

class CloudGenerator : public platform::Component {
  public:
    static constexpr int kFirstClouds = 10;

    std::vector<std::shared_ptr<const platform::Prefab>> clouds;
    float speed = 0.75f;  // drawn in 0.5 .. 1 on start
    float interval = 12.0f;
    float elapsedTime = 0.0f;

    platform::GameObject* Generate(float x);

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace purr
