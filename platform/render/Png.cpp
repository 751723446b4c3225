/*
 * Writes RGBA pixels to a PNG through stb_image_write, packing them to three channels first unless
 * the alpha is kept. Sizes of zero or less and buffers too short for the picture return false
 * before anything is written.
 */
#include <stb_image_write.h>

#include "platform/render/Renderer.h"

namespace purr::platform {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, bool keepAlpha) {
    // The cast makes the product a size_t, so it is not computed in int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    if (keepAlpha) return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0, j = 0; i < rgba.size() && j < rgb.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace purr::platform
