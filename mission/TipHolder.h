// mission — a tile set: the stage tile templates one course draws from.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Engine.h"

namespace purr {

struct TipHolder {
    std::vector<std::shared_ptr<const platform::Prefab>> ramdomTips;
};

}  // namespace purr
