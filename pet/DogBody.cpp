/*
 * Gives all listed renderers the same randomly drawn material at start, so the surfaces match.
 */
#include "pet/DogBody.h"

#include "platform/scene/Engine.h"

namespace purr {

void DogBody::Start() {
    if (mats.empty()) return;
    const auto& mat = mats[static_cast<size_t>(engine().Rand().Index(static_cast<int>(mats.size())))];
    for (auto* r : smr)
        if (r) r->material = mat;
}

}  // namespace purr
