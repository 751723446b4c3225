// economy — a place in the online room where a job can be offered: its kind, what the job is done
// on (a visitor, a post), and the spot it puts up.
#pragma once

#include <string>

#include "economy/Work.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/WeakRef.h"
#include "platform/storage/Value.h"

namespace purr {

class WorkHolder;

class WorkPoint : public platform::Component {
public:
    Work::Type type = Work::Type::NotSpec;
    platform::WeakRef<platform::GameObject> targetObj;  // a visitor or a post; may be none
    const platform::Prefab* workHolderTemplate = nullptr;  // the spot
    // Only for laying the room out.
    platform::Color color{0.15f, 0.65f, 0.6f, 1.0f};
    bool gizmoOn = false;

    // Puts a spot here for the pet `catName`, under this point, facing `mainCam`.
    WorkHolder* GenerateWorkHolder(const std::string& catName, platform::GameObject* mainCam);
    // Jobs a dog does not do: a post, and the visitors.
    bool DogCannotDo() const;
};

}  // namespace purr
