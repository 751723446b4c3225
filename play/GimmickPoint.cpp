/*
 * Spawns the assigned prefab at this marker's own position and rotation.
 */
#include "play/GimmickPoint.h"

namespace purr {

void GimmickPoint::Start() {
    if (gimmick) engine().Instantiate(*gimmick, transform().Position(), transform().Rotation(), &transform());
}

}  // namespace purr
