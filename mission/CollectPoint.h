// mission — a place on a stage tile where an item may lie, used from course `level` on.
#pragma once

#include "platform/scene/Component.h"
#include "platform/storage/Value.h"

namespace purr {

class CollectPoint : public platform::Component {
public:
    int level = 1;
    platform::Color gizmoColor{1, 0.8f, 0.2f, 1};  // how the point shows in a tool view
};

}  // namespace purr
