/*
 * On start, destroys its own object if TRANPOLINE_POS is above 1.
 */
#include "online/Penki.h"

#include "online/StageGenerator_Online.h"
#include "platform/scene/Engine.h"

namespace purr {

void PenkiYellowSet::Start() {
    if (StageGenerator_Online::TRANPOLINE_POS > 1) engine().Destroy(&gameObject());
}

}  // namespace purr
