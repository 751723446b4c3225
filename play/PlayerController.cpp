/*
 * Walks the player by the move stick in their own frame, through the character controller or,
 * without one, by setting the position.
 */
#include "play/PlayerController.h"

#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Engine.h"
#include "play/PlayerTouch.h"

namespace purr {

void PlayerController::Start() {
    if (!controller) controller = GetComponent<platform::CharacterController>();
}

void PlayerController::Update() {
    if (playerTouch && playerTouch->patting) return;
    // The keys feed the same stick, so switching the stick off stills them too.
    glm::vec2 stick(0.0f);
    // A null moveStick counts as switched on.
    if (!moveStick || moveStick->ActiveInHierarchy())
        stick = platform::Input::Of(engine()).StickValue(platform::Stick::Move);
    // The stick is not normalised here, so half a push walks at half speed.
    moveDirection = transform().TransformDirection(glm::vec3(stick.x, 0.0f, stick.y));
    const glm::vec3 motion = moveDirection * moveSpeed * engine().Time().deltaTime;
    if (controller)
        controller->Move(motion);
    else
        transform().SetPosition(transform().Position() + motion);
    // Read again after the move, so x and z keep what the controller allowed.
    const glm::vec3 at = transform().Position();
    if (at.y != 0.0f) transform().SetPosition({at.x, 0.0f, at.z});
}

}  // namespace purr
