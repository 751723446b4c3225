#include "pet/AnimCommon.h"

namespace purr {

// A pet whose body is not built yet has no controller; asking it anything is then harmless.
void AnimCommon::SetAnim(std::string_view motion) {
    if (anim) anim->SetTrigger(motion);
}
void AnimCommon::SetAnimSpeed(float speed) {
    if (anim) anim->SetFloat("AnimSpeed", speed);
}
void AnimCommon::ResetAnimSpeed() { SetAnimSpeed(1.0f); }
bool AnimCommon::CurrentAnimIs(std::string_view motion) const { return anim && anim->CurrentStateIs(motion); }
bool AnimCommon::IsOffLookIKMotion() const { return anim && anim->CurrentStateHasTag("OffLookIK"); }
bool AnimCommon::Transiting() const { return anim && anim->IsInTransition(); }

}  // namespace purr
