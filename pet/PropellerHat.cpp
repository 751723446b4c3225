/*
 * Scales the turn by frame time: 1440 over a 1/60 s frame gives 24 degrees.
 */
#include "pet/PropellerHat.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace purr {

void PropellerHat::Update() {
    if (!flying || !propeller) return;
    propeller->Rotate({0.0f, speed * engine().Time().deltaTime, 0.0f});
}

}  // namespace purr
