// play — keeps the pets' name plates readable with several pets about: a plate shrinks with the
// pet's distance from the camera, the nearer plate draws over the farther, a plate that would
// cover another fades so the one under it still reads, and no plate sits over a button or a
// stick of the screen (it moves up or aside a little, else it fades away while it would).
// Lives on the object that holds every plate; the plates are its children.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/UiLayout.h"

namespace purr {

class PlateArranger : public platform::Component {
  public:
    float fullSizeDistance = 1.3f;  // metres from the camera up to which a plate has its full size
    float minScale = 0.5f;
    float coverFade = 0.45f;        // the alpha of a plate over another
    float overlapShare = 0.12f;     // of the smaller plate's area, from which two plates overlap
    float maxShift = 150.0f;        // reference units a plate may move to clear the buttons
    float fadeSpeed = 6.0f;         // alpha per second

    // One plate as this frame arranges it (screen points), nearest first.
    struct Placed {
        platform::GameObject* plate = nullptr;
        float distance = 0.0f;
        float scale = 1.0f;
        platform::UiRect rect;
        float targetAlpha = 1.0f;
        bool shown = false;
    };
    const std::vector<Placed>& LastArrangement() const { return placed_; }
    // Arranges at once, alphas set to where they are heading (for a frame drawn right now).
    void Arrange(float dt);

  protected:
    void LateUpdate() override;

  private:
    std::vector<Placed> placed_;
};

}  // namespace purr
