#include "pet/StackBox.h"

#include <memory>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace purr {

void StackBox::Start() {
    auto* r = gameObject().GetComponentInChildren<platform::MeshRenderer>();
    if (!r) return;
    // Its own copy: boxes share their material, and each one is to get a colour of its own.
    auto own = r->material ? std::make_shared<platform::Material>(*r->material)
                           : std::make_shared<platform::Material>();
    auto& rand = engine().Rand();
    const float red = rand.Range(0.0f, 1.0f);
    const float green = rand.Range(0.0f, 1.0f);
    const float blue = rand.Range(0.0f, 1.0f);
    own->color = platform::Color{red, green, blue, 1.0f};
    own->blend = platform::BlendMode::Opaque;
    r->material = std::move(own);
}

}  // namespace purr
