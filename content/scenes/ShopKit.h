// content/scenes — what the shop, the dress-up editor and the furniture editor build alike: the
// canvas, small widgets, a modal card, the way home behind the loading cover.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/Engine.h"
#include "content/screens/WidgetKit.h"
#include "platform/ui/Widget.h"

namespace purr {
class TransitToPlay;
}

namespace purr::scenes::shop {

using kit::Btn;
using kit::CoinPicture;
using kit::kDim;
using kit::kGrey;
using kit::Node;
using kit::Text;
// A dimmed backdrop that takes every touch, with a card on it; returns the card. The backdrop is
// `root`, hidden until opened.
platform::GameObject& ModalCard(platform::Engine& e, platform::GameObject& root, glm::vec2 size);
// The "Home" button at the bottom left, the transit it releases and the loading cover; the cover
// is returned so that other ways out (a new pet) can show it too.
platform::GameObject& AddWayHome(platform::Engine& e, platform::GameObject& canvas, platform::GameObject& buttonParent,
                                 TransitToPlay*& transitOut);

}  // namespace purr::scenes::shop
