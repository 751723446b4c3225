// play — a marker in a stage that puts its prop there when the stage starts.
#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace purr {

class GimmickPoint : public platform::Component {
  public:
    std::shared_ptr<const platform::Prefab> gimmick;

  protected:
    void Start() override;
};

}  // namespace purr
