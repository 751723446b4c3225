/*
 * Sets two animator parameters by name, and does nothing without a controller.
 */
#include "pet/CatAnim.h"

namespace purr {

void CatAnim::SwitchChodai(bool state) {
    if (anim) anim->SetBool("Chodai_Chodai", state);
}
void CatAnim::SetMoveSpeed(float speed) {
    if (anim) anim->SetFloat("MoveSpeed", speed);
}

}  // namespace purr
