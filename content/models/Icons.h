// content/models — item icons: pictures of models for the shop and the lists, drawn by the
// renderer the first time a widget shows them (so a headless run never draws one).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Model.h"
#include "platform/render/Texture.h"

namespace purr::models {

// A square icon of `model` on a see-through background, seen from the front, a little above and to the left.
std::shared_ptr<platform::Texture> MakeIcon(platform::ModelRef model, int size = 256,
                                            const glm::vec3& viewDirection = glm::vec3(-0.55f, -0.5f, 1.0f));
// The same, with the model made only while the icon is drawn (see IconSource::make).
std::shared_ptr<platform::Texture> MakeIcon(std::function<platform::ModelRef()> make, int size,
                                            const glm::vec3& viewDirection);
// Registers the icon as the texture at `path` (for Resources::Load<Texture>).
std::shared_ptr<platform::Texture> RegisterIcon(const std::string& path, platform::ModelRef model, int size = 256);

}  // namespace purr::models
