// play — the screen node that holds the pets' speech bubbles (under the dialogs, over the plates).
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class SerifContainer : public platform::Component {};

}  // namespace purr
