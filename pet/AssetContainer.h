// pet — the shared references of a scene; the base holds the body templates by shape.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace purr {

class AssetContainer : public platform::Component {
public:
    // Index = body shape: cats 0 .. 5, dogs 6 .. 11.
    std::vector<std::shared_ptr<const platform::Prefab>> catBodies;

    // The template of a shape, or nothing for a shape the scene does not have.
    const platform::Prefab* BodyOf(int shape) const {
        if (shape < 0 || shape >= static_cast<int>(catBodies.size())) return nullptr;
        return catBodies[static_cast<size_t>(shape)].get();
    }
};

}  // namespace purr
