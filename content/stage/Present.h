// content/stage — the daily present's box: a wrapped gift with a ribbon and a bow that hops now
// and then under a twinkling star, tagged "Present" with a collider for the player's tap.
#pragma once

namespace purr::platform {
class Engine;
class GameObject;
}  // namespace purr::platform

namespace purr::stage {

platform::GameObject& BuildPresentBox(platform::Engine& engine);

}  // namespace purr::stage
