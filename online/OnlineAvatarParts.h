// online — what every avatar copy gets beyond its body once it is set up: its voice, its motion
// state, its sight of the other heads, and on the other players' copies the plate over it; the
// room's screen learns of the player (the list, the join line).
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/scene/Engine.h"

namespace purr {

class CatSetter_Online;

struct OnlineAvatarParts {
    // A work character near the pet answers its emoji; the work system sets this.
    inline static std::function<void(platform::Engine&, const glm::vec3&, int id)> workCharaEmoji;

    static void SetUp(CatSetter_Online& avatar, bool mine);
    // An emoji from another player over this copy (unless the sender is muted here).
    static void ShowEmoji_Others(CatSetter_Online& avatar, int sender, int id);
    static void BootWorkCharaEmoji(CatSetter_Online& avatar, int id);
};

}  // namespace purr
