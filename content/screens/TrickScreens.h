// content/screens — the trick menu, the speech lines dialog, the book (trick book and collection)
// with its button, the pets' speech bubbles and the 36 trick pictures.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"

namespace purr {
class AssetContainer_Play;
class LockOnManager;
class UIinPlay;
}  // namespace purr

namespace purr::screens {

// One picture per trick id: the pet in that trick's pose (drawn the first time a list shows it).
const std::vector<platform::TextureRef>& TrickIcons();
// The bubble a pet's line shows in; its root carries a SerifHolder.
const platform::Prefab& SerifBubbleTemplate();

// The node the pets' speech bubbles hang from; made first under the screen's `root` so that the
// bubbles draw under every control and dialog.
void BuildSerifContainer(platform::Engine& e, platform::GameObject& root, AssetContainer_Play& assets);
// Builds the dialogs into `layer` (the screen's dialog layer), the book button into `safe`, and the
// files them with `lock`, `ui` and `assets`.
void BuildTrickScreens(platform::Engine& e, platform::GameObject& root, platform::GameObject& safe,
                       platform::GameObject& layer, UIinPlay& ui, AssetContainer_Play& assets, LockOnManager& lock);

}  // namespace purr::screens
