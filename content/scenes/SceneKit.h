// content/scenes — small helpers the scene builders share: labels, buttons, the 3D set.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widget.h"

namespace purr::scenes {

platform::Label& AddLabel(platform::Engine& e, platform::GameObject& parent, const std::string& name,
                          const std::string& text, const platform::RectLayout& rect, int fontSize);
platform::Button& AddButton(platform::Engine& e, platform::GameObject& parent, const std::string& name,
                            const std::string& label, const platform::RectLayout& rect, std::function<void()> onClick);
// A camera tagged "MainCamera" at `position` looking at `target`, and the sun.
platform::Camera& AddCameraAndSun(platform::Engine& e, glm::vec3 position, glm::vec3 target, float fieldOfView);
// A soft indoor floor of `size` metres with the room's walls behind it.
void AddRoomFloor(platform::Engine& e, float size);

}  // namespace purr::scenes
