// online — what every avatar copy gets beyond its body once it is set up: its voice, its motion
// state, its sight of the other heads, and on the other players' copies the plate over it; the
// room's screen learns of the player (the list, the join line).
#pragma once

#include "platform/scene/Engine.h"

namespace purr {

class CatSetter_Online;

struct OnlineAvatarParts {
    static void SetUp(CatSetter_Online& avatar, bool mine);
    // An emoji from another player over this copy (unless the sender is muted here).
    static void ShowEmoji_Others(CatSetter_Online& avatar, int sender, int id);
};

}  // namespace purr
