// play — a pet's speech bubble: hangs over the pet on the screen, seen through whichever camera is
// on, hidden while the pet is behind the viewer, and closes with a shrink after four seconds. The
// pet's own plate steps aside while it shows.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr {

namespace platform {
class Camera;
class GameObject;
class Label;
class WorldAnchor;
}  // namespace platform

class SerifHolder : public platform::Component {
  public:
    static constexpr double LIFE = 4.0;         // seconds before it closes
    static constexpr double CLOSE_TIME = 0.5;   // the closing animation
    static constexpr float VISIBLE_ANGLE = 60.0f;

    platform::WeakRef<platform::GameObject> cat;
    platform::Camera* playerCam = nullptr;
    platform::Camera* catCam = nullptr;
    platform::GameObject* background = nullptr;  // the bubble's body
    platform::Label* serif = nullptr;            // its text, shown as typed
    platform::WorldAnchor* anchor = nullptr;

    void SetSerif(const std::string& line);
    void Set();
    // Whether the pet is in front of `cam` (horizontally within VISIBLE_ANGLE of its view).
    bool SetVisibility(platform::Camera& cam);
    void SetPos(platform::Camera& cam);
    void End();
    bool Ending() const { return ending_; }

  protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    platform::Camera* ActiveCam() const;
    bool ending_ = false;
    float closing_ = 0.0f;
};

}  // namespace purr
