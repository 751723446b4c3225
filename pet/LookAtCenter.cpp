#include "pet/LookAtCenter.h"

#include "core/TransMethod.h"

namespace purr {

// Only the turn about the vertical: a tall piece must not lean over towards the middle.
void LookAtCenter::Start() {
    TransMethod::LookAt(transform(), glm::vec3(0.0f));
}

}  // namespace purr
