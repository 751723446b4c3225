/*
 * Makes icon textures by asking the platform for one and replacing its icon source with an
 * adjusted copy. The factory overload starts from the model overload with an empty model, then
 * adds the callback, and registering also files the finished texture under a path.
 */
#include "content/models/Icons.h"

#include "platform/resources/Resources.h"

namespace purr::models {

std::shared_ptr<platform::Texture> MakeIcon(platform::ModelRef model, int size, const glm::vec3& viewDirection) {
    auto texture = platform::Texture::Icon(std::move(model), size);
    // The edit goes into a copy, so the source the texture came with stays as it was.
    auto source = std::make_shared<platform::IconSource>(*texture->icon);
    source->viewDirection = viewDirection;
    texture->icon = std::move(source);
    return texture;
}

std::shared_ptr<platform::Texture> MakeIcon(std::function<platform::ModelRef()> make, int size,
                                            const glm::vec3& viewDirection) {
    auto texture = MakeIcon(platform::ModelRef{}, size, viewDirection);
    auto source = std::make_shared<platform::IconSource>(*texture->icon);
    source->make = std::move(make);
    texture->icon = std::move(source);
    return texture;
}

std::shared_ptr<platform::Texture> RegisterIcon(const std::string& path, platform::ModelRef model, int size) {
    auto texture = MakeIcon(std::move(model), size);
    platform::Resources::Register<platform::Texture>(path, texture);
    return texture;
}

}  // namespace purr::models
