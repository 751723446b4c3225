/*
 * Builds each widget by hanging a new child object under the caller's parent, adding one component
 * and copying the arguments onto it. Text and Btn get their object from Node and return the
 * component by reference, so a caller can go on adjusting it.
 */
#include "content/screens/WidgetKit.h"

#include <algorithm>
#include <cmath>

namespace purr::kit {

using namespace platform;

GameObject& Node(Engine& e, GameObject& parent, const std::string& name) {
    return e.CreateGameObject(name, &parent.transform());
}

Label& Text(Engine& e, GameObject& parent, const std::string& name, const std::string& text, const RectLayout& rect,
            int fontSize) {
    auto& l = Node(e, parent, name).AddComponent<Label>();
    l.text = text;
    l.rect = rect;
    l.fontSize = fontSize;
    l.interactable = false;
    return l;
}

Button& Btn(Engine& e, GameObject& parent, const std::string& name, const std::string& label, const RectLayout& rect,
            Color color, std::function<void()> onClick) {
    auto& b = Node(e, parent, name).AddComponent<Button>();
    b.label = label;
    b.rect = rect;
    b.color = color;
    b.onClick = std::move(onClick);
    return b;
}

// A round gold coin with a rim, a shine and a mark.
TextureRef CoinPicture() {
    // The static is filled on the first call, and later calls return the same texture.
    static const TextureRef coin = Texture::Generate(96, 96, [](float u, float v) {
        const float x = u - 0.5f, y = v - 0.5f, r = std::sqrt(x * x + y * y);
        if (r > 0.48f) return glm::vec4(0.0f);
        // Alpha climbs from 0 at radius 0.48 to 1 over 1/60 of the width, so r = 0.47 gives 0.6.
        const float edge = std::clamp((0.48f - r) * 60.0f, 0.0f, 1.0f);  // soft outer edge
        glm::vec3 c(1.0f, 0.78f, 0.22f);
        if (r > 0.36f) c = glm::vec3(0.90f, 0.62f, 0.12f);                                     // the rim
        if (r < 0.30f && x + y < -0.12f) c = glm::mix(c, glm::vec3(1.0f, 0.95f, 0.7f), 0.6f);  // shine
        // Tested last so that it covers the shine.
        if (std::abs(x) < 0.05f && std::abs(y) < 0.2f) c = glm::vec3(0.90f, 0.62f, 0.12f);     // the mark
        return glm::vec4(c, edge);
    });
    return coin;
}

}  // namespace purr::kit
