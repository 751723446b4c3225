/*
 * Each frame the pivot moves to the locked pet, the sticks change the zoom or the angles, and only
 * then is the camera placed, since its place derives from the pivot. The zoom works on a wanted
 * position kept apart from the camera's real one, which scenery may pull nearer; once the way
 * clears, the camera returns to the wanted distance. Last, the player's figure is hidden if it
 * cuts the line of sight from the camera's final place.
 */
#include "play/CatCamParent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "play/LockOnManager.h"

namespace purr {

using platform::Input;
using platform::Stick;

namespace {

// The shortest distance between the segments p0-p1 and q0-q1.
float SegmentDistance(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1) {
    // The closest points are p0 + d1 * s and q0 + d2 * t, with s and t held in 0 .. 1. Segments of
    // almost no length are treated as points, which avoids dividing by zero.
    const glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a < 1e-9f && e < 1e-9f) return glm::length(r);
    if (a < 1e-9f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e < 1e-9f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            // Parallel segments have a denom near zero and no single closest pair, so s starts at
            // 0 and t follows from it.
            s = denom > 1e-9f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its segment it is pinned to that end and s is solved again for that
            // end. For (0,0,0)-(1,0,0) and (2,1,0)-(2,3,0), s clamps to 1 and t comes to -0.5, so
            // t becomes 0, s stays 1 and the distance is about 1.41.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return glm::length((p0 + d1 * s) - (q0 + d2 * t));
}

}  // namespace

void CatCamParent::Start() {
    transform().SetLocalEulerAngles(roteuler);
}

void CatCamParent::LateUpdate() {
    if (!cam || !cam->ActiveInHierarchy()) return;
    if (playerTouch && playerTouch()) return;
    // Taken before the camera is first moved; read later, a place shortened by scenery would
    // become the wanted one.
    if (!wantedKnown_) {
        wanted_ = cam->transform().LocalPosition();
        wantedKnown_ = true;
    }
    if (lockOnManagerScript && lockOnManagerScript->lockedCat) {
        platform::GameObject& pet = *lockOnManagerScript->lockedCat;
        glm::vec3 at = pet.transform().Position();
        if (isFlying && isFlying(pet)) at.y += kFlyingLift;
        transform().SetPosition(at);
    }
    const float dt = engine().Time().deltaTime;
    Input& input = Input::Of(engine());
    const float v = input.StickValue(Stick::Zoom).y;
    Zoom(v, dt);
    if (std::abs(v) <= kStickDeadZone) Rotate(input.StickValue(Stick::Rotate), dt);
    PlaceCamera(dt);
    if (playerFigure) playerFigure->SetActive(!FigureInTheWay());
}

void CatCamParent::Zoom(float v, float dt) {
    if (std::abs(v) <= kStickDeadZone || !cam || !lookPoint) return;
    if (!wantedKnown_) {
        wanted_ = cam->transform().LocalPosition();
        wantedKnown_ = true;
    }
    // The limits are tested before the step, so one step may end slightly beyond a limit; the next
    // push the same way is then refused, while pushing back still works.
    const float z = wanted_.z;
    if (v > 0 && z > minDis) return;
    if (v < 0 && z < maxDis) return;
    const glm::vec3 toLook = transform().InverseTransformPoint(lookPoint->Position()) - wanted_;
    const float distance = glm::length(toLook);
    if (distance < 1e-5f) return;
    float step = v * zoomSpeed * dt;
    step = std::min(step, distance);  // never past the point it looks at
    wanted_ += toLook / distance * step;
}

void CatCamParent::Rotate(glm::vec2 stick, float dt) {
    // The tilt stays within minAngle .. maxAngle while the heading turns freely. With the
    // defaults, a full push up for half a second takes 20 down by 30, which clamps to -5.
    roteuler.x = std::clamp(roteuler.x - stick.y * dt * rotYSpeed, minAngle, maxAngle);
    roteuler.y += stick.x * dt * rotXSpeed;
    roteuler.z = 0.0f;
    transform().SetLocalEulerAngles(roteuler);
}

void CatCamParent::PlaceCamera(float dt) {
    if (!cam) return;
    if (!wantedKnown_) {
        wanted_ = cam->transform().LocalPosition();
        wantedKnown_ = true;
    }
    const glm::vec3 root = lookPoint ? lookPoint->Position() : transform().Position();
    const glm::vec3 want = transform().TransformPoint(wanted_);
    const glm::vec3 arm = want - root;
    const float full = glm::length(arm);
    // With the wanted place on the look point there is no direction to sweep along, and dividing
    // by `full` would fail.
    if (full < 1e-5f) {
        cam->transform().SetPosition(want);
        return;
    }
    const glm::vec3 dir = arm / full;
    float reach = full;
    if (blocksView) {
        // What the pet already stands in (a cat tower it climbed) does not hold the camera at its nose.
        const std::vector<platform::Collider*> around =
            platform::Physics::OverlapSphere(root, camRadius, platform::kAllLayers);
        const platform::ColliderFilter scenery = [&](const platform::Collider& c) {
            return blocksView(c) && std::find(around.begin(), around.end(), &c) == around.end();
        };
        platform::RaycastHit hit;
        if (platform::Physics::SphereCast(root, camRadius, dir, hit, full, platform::kAllLayers,
                                          platform::QueryTriggers::Collide, scenery))
            reach = std::max(0.0f, hit.distance - 0.02f);
    }
    // In at once, out gently, so a post passing behind does not make the view jump back and forth.
    if (arm_ < 0.0f || dt <= 0.0f || reach < arm_)
        arm_ = reach;
    else
        arm_ = std::min(reach, arm_ + armReturnSpeed * dt);
    cam->transform().SetPosition(root + dir * arm_);
}

// Treats the figure as an upright line from its feet to figureHeight and compares its distance to
// the line of sight with figureRadius.
bool CatCamParent::FigureInTheWay() const {
    if (!playerFigure || !cam) return false;
    const glm::vec3 eye = cam->transform().Position();
    const glm::vec3 seen = lookPoint ? lookPoint->Position() : transform().Position();
    const glm::vec3 feet = playerFigure->transform().Position() + figureBase;
    return SegmentDistance(eye, seen, feet, feet + glm::vec3(0.0f, figureHeight, 0.0f)) < figureRadius;
}

}  // namespace purr
