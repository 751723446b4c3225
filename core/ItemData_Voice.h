// core — a voice a pet can have, and the purr.
#pragma once

#include <string>

#include "core/ItemData.h"

namespace purr {

struct ItemData_Voice : ItemData {
    std::string clip;              // resource path of the sound
    float vol = 1.0f;              // the clip's volume before the player's voice setting
    float lagForCryMotion = 0.0f;  // seconds from a cat's crying motion to the sound
    float lagDog = 0.0f;           // the same for a dog
};

}  // namespace purr
