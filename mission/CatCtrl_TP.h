// mission — the pet steered directly in third person: the move stick relative to the camera's
// view, a jump, gravity and the trampoline bounces. The online room derives its own from this.
#pragma once

#include <glm/glm.hpp>

#include "pet/CatAnim.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Component.h"
#include "platform/ui/Joystick.h"

namespace purr {

class CatCtrl_TP : public platform::Component {
public:
    float speed = 1.4f;      // horizontal units per second at full stick
    float jumpSpeed = 3.1f;  // upward speed a jump gives
    float gravity = 6.0f;    // downward units per second squared
    platform::CharacterController* cc = nullptr;
    // The move stick. One that feeds the input's move stick (the usual kind) is read through the
    // input, so the keys, a game controller and scripts steer too.
    platform::Joystick* leftStick = nullptr;
    platform::GameObject* mainCam = nullptr;  // whose view directions steer
    glm::vec3 movePower{0.0f};
    CatAnim* catAnim = nullptr;
    bool jumping = false;
    int trampolineCount = 0;
    bool spaceJumps = true;  // the desktop's space bar (and a controller's A) press Jump
    bool controllable = true;  // off: the pet only falls and lands (before the start, say)

    virtual void Setup();
    void Jump();
    void Jump_Trampoline();
    void SetGravity(float value) { gravity = value; }
    void SetMovePowerY(float value) { movePower.y = value; }
    bool Jumping() const { return jumping; }
    void ResetTrampolineCount() {
        if (!jumping) trampolineCount = 0;
    }

    // The stick as it stands this frame, each axis -1 .. 1.
    glm::vec2 StickValue() const;
    // The world direction the stick asks for, from the camera's view (steps 1 and 2 of a frame).
    glm::vec3 InputVector(glm::vec2 stick) const;
    // One frame of movement with this stick; Update calls it with StickValue().
    void Step(glm::vec2 stick, float dt);

protected:
    void Start() override;
    void Update() override;
    void Fire(const char* trigger);
};

}  // namespace purr
