/*
 * Puts up a job spot as a child of this point and hands it the pet, the camera, the job kind and,
 * when there is one, the target.
 */
#include "economy/WorkPoint.h"

#include "economy/WorkHolder.h"

namespace purr {

using namespace platform;

WorkHolder* WorkPoint::GenerateWorkHolder(const std::string& catName, GameObject* mainCam) {
    if (!workHolderTemplate) return nullptr;
    GameObject& spot = engine().Instantiate(*workHolderTemplate, transform().Position(), transform().Rotation());
    spot.transform().SetParent(&transform(), true);
    auto* holder = spot.GetComponent<WorkHolder>();
    if (!holder) return nullptr;
    holder->Init(catName, mainCam, type);
    // With no target to give, the holder keeps whatever Init left in targetObj.
    if (GameObject* target = targetObj.Get()) holder->targetObj = target;
    return holder;
}

bool WorkPoint::DogCannotDo() const {
    return type == Work::Type::Scratch || type == Work::Type::Dog || type == Work::Type::Massage ||
           type == Work::Type::Pound;
}

}  // namespace purr
