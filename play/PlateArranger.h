// play — keeps the pets' name plates readable with several pets about: a plate shrinks with the
// pet's distance from the camera, the nearer plate draws over the farther, a plate that would
// cover another fades so the one under it still reads, and no plate sits over a button or a
// stick of the screen (it moves up or aside a little, else it fades away while it would).
// Hints pinned over a pet ("Stroke me!") are kept inside the screen, above the bottom row of
// controls and off the plates; the plates keep off hints fixed on the screen (the finger).
// Lives on the object that holds every plate; the plates are its children.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/UiLayout.h"
#include "play/PlateShift.h"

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
    // A hint on a WorldAnchor, placed by this from now on (its own offset is where it wants to be).
    void AddHint(platform::GameObject& hint);
    // A hint that stays where the screen puts it; plates keep off it while it shows.
    void AddFixedHint(platform::GameObject& hint);
    // Arranges at once, alphas set to where they are heading (for a frame drawn right now).
    void Arrange(float dt);

  protected:
    void LateUpdate() override;

  private:
    struct Hint {
        platform::WeakRef<platform::GameObject> object;
        glm::vec2 wanted{0.0f};  // its own offset
    };
    void PlaceHints(const std::vector<platform::UiRect>& obstacles, const std::vector<platform::UiRect>& fixedHints,
                    glm::vec2 screen, float k);

    std::vector<Placed> placed_;
    std::vector<Hint> hints_;
    PlateShift search_;
    std::vector<platform::UiRect> obstacles_, fixedHintRects_, plateObstacles_, blockers_;
    std::vector<platform::WeakRef<platform::GameObject>> fixedHints_;
};

}  // namespace purr
