// content/scenes — what the shop, the dress-up editor and the furniture editor build alike: the
// canvas, small widgets, a modal card, the way home behind the loading cover.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"

namespace purr {
class TransitToPlay;
}

namespace purr::scenes::shop {

inline constexpr platform::Color kDim{0.10f, 0.07f, 0.06f, 0.45f};
inline constexpr platform::Color kGrey{0.62f, 0.62f, 0.62f, 1.0f};

platform::GameObject& Node(platform::Engine& e, platform::GameObject& parent, const std::string& name);
platform::Label& Text(platform::Engine& e, platform::GameObject& parent, const std::string& name,
                      const std::string& text, const platform::RectLayout& rect, int fontSize);
platform::Button& Btn(platform::Engine& e, platform::GameObject& parent, const std::string& name,
                      const std::string& label, const platform::RectLayout& rect, platform::Color color,
                      std::function<void()> onClick);
// The gold coin of the coin counts.
platform::TextureRef CoinPicture();
// A dimmed backdrop that takes every touch, with a card on it; returns the card. The backdrop is
// `root`, hidden until opened.
platform::GameObject& ModalCard(platform::Engine& e, platform::GameObject& root, glm::vec2 size);
// The "Home" button at the bottom left, the transit it releases and the loading cover; the cover
// is returned so that other ways out (a new pet) can show it too.
platform::GameObject& AddWayHome(platform::Engine& e, platform::GameObject& canvas, platform::GameObject& buttonParent,
                                 TransitToPlay*& transitOut);

}  // namespace purr::scenes::shop
