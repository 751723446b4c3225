// pet — a visiting dog that picks one of its coats at random when it appears.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

namespace purr {

class DogBody : public platform::Component {
public:
    std::vector<platform::MeshRenderer*> smr;  // the fur surfaces
    std::vector<platform::MaterialRef> mats;

protected:
    void Start() override;
};

}  // namespace purr
