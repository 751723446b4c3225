/*
 * Schedules the level-up sound so that it plays kLevelUpDelay seconds after the request.
 */
#include "sound/GeneralSE.h"

namespace purr {

void GeneralSE::PreLevelUp() {
    Invoke(kLevelUpDelay, [this] { PlayLevelUp(); });
}

}  // namespace purr
