// platform/render — a soft dark disc on the ground under an object: cheap contact shadows for pets
// and toys, which the shadow map alone draws too thin at phone size. It fades as the object rises.
#pragma once

#include "platform/scene/Component.h"

namespace purr::platform {

class BlobShadow : public Component {
public:
    float radius = 0.12f;       // metres
    float opacity = 0.35f;      // darkness right under the object
    float groundHeight = 0.0f;  // world y of the floor it falls on
    float fadeHeight = 1.0f;    // gone when the object is this far above the floor

    // The darkness now, from the object's height above the floor.
    float CurrentOpacity() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace purr::platform
