/*
 * Picks a random stopping point on a rotated rectangle by stepping from its centre along its own
 * right and forward axes.
 */
#include "play/StrollItem.h"

#include "platform/scene/Engine.h"

namespace purr {

glm::vec3 StrollItem::GetTargetPosForItemStroll() const {
    if (!strollSpace) return transform().Position();
    const glm::vec3 size = strollSpace->LocalScale();
    auto& rand = engine().Rand();
    // Half the scale to either side of the centre: a width of 2 gives offsets from -1 to 1.
    const float across = rand.Range(-size.x * 0.5f, size.x * 0.5f);
    const float along = rand.Range(-size.z * 0.5f, size.z * 0.5f);
    return strollSpace->Position() + strollSpace->Right() * across + strollSpace->Forward() * along;
}

}  // namespace purr
