// content/screens — the small widget builders every screen of the game uses, and the colours and
// pictures they share.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"

namespace purr::kit {

inline constexpr platform::Color kDim{0.10f, 0.07f, 0.06f, 0.45f};   // behind a dialog
inline constexpr platform::Color kGrey{0.62f, 0.62f, 0.62f, 1.0f};
inline constexpr platform::Color kGold{1.0f, 0.80f, 0.25f, 1.0f};

// An empty object under `parent`.
platform::GameObject& Node(platform::Engine& e, platform::GameObject& parent, const std::string& name);
// A label that takes no touch.
platform::Label& Text(platform::Engine& e, platform::GameObject& parent, const std::string& name,
                      const std::string& text, const platform::RectLayout& rect, int fontSize);
platform::Button& Btn(platform::Engine& e, platform::GameObject& parent, const std::string& name,
                      const std::string& label, const platform::RectLayout& rect, platform::Color color,
                      std::function<void()> onClick);
// The gold coin of the coin counts.
platform::TextureRef CoinPicture();

}  // namespace purr::kit
