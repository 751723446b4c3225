/*
 * Runs one walk of a pet from start to finish. Enter draws a kind of walk, and the matching Start_
 * method sets the type, the motion and the target held by CatCtrl_AI; a kind whose conditions fail
 * falls back to Start_NoSpecific. InUpdate then steers the agent and ends the walk on arrival, on
 * timeout or when the target is gone, while the Collided_ methods handle waypoints and balls. The
 * type field decides which of these reacts, and delayed calls test the state again because the
 * walk may have ended meanwhile.
 */
#include "pet/CatAI_Stroll.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/vector_angle.hpp>

#include "core/ActionData.h"
#include "core/TransMethod.h"
#include "pet/BallController.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "pet/CatCtrl_AI.h"
#include "pet/CatGenerator.h"
#include "pet/CatParameter.h"
#include "pet/CatSetter_Play.h"
#include "pet/Turning.h"
#include "platform/nav/NavAgent.h"
#include "play/AssetContainer_Play.h"
#include "play/PlaceItemRefs.h"
#include "play/StrollItem.h"
#include "play/SwitchCam.h"
#include "storage/SaveMethodCat.h"

namespace purr {

namespace {

using Mode = CatCtrl_AI::ReturnStillMode;

// Both ends are accepted: a pet exactly 0.34 or 4.0 away is still visited, and one outside that
// range gives a random walk instead.
constexpr float kOtherCatMin = 0.34f;
constexpr float kOtherCatMax = 4.0f;
// A furnishing closer than 0.2 is not worth a walk. Once a walk is under way it ends only within
// 0.02 of the spot, so the start limit has to stay the larger of the two.
constexpr float kItemMin = 0.2f;
constexpr float kItemArrive = 0.02f;
constexpr float kBallMin = 0.2f;
constexpr float kBallMax = 3.2f;
constexpr float kRushFactor = 1.7f;

}  // namespace

// The views point at string literals, so they stay valid for the whole run. A value outside the
// enum falls out of the switch and gives "None".
std::string_view CatAI_Stroll::TypeName(Type t) {
    switch (t) {
        case Type::None: return "None";
        case Type::NoSpecific: return "NoSpecific";
        case Type::PlaceItem: return "PlaceItem";
        case Type::Ball: return "Ball";
        case Type::OtherCat: return "OtherCat";
    }
    return "None";
}

// Fills only the references that are still null, so one assigned beforehand is kept. Without a
// generator or item references the walks that need them turn into random ones.
void CatAI_Stroll::Start() {
    if (!catSetter) catSetter = GetComponent<CatSetter_Play>();
    if (!agent) agent = GetComponent<platform::NavAgent>();
    if (!catParameter) catParameter = GetComponent<CatParameter>();
    if (!catAnim) catAnim = GetComponent<CatAnim>();
    if (!catCtrl) catCtrl = GetComponent<CatCtrl_AI>();
    if (catSetter && catSetter->assetContainer_Play) {
        if (!catGenerator) catGenerator = catSetter->assetContainer_Play->catGenerator;
        if (!placeItemRefs) placeItemRefs = catSetter->assetContainer_Play->placeItemRefs;
    }
}

// The Start_ methods use catCtrl without testing it, so the test here covers them. They also scale
// the agent's speed as they find it, so StartMoving has to stay ahead of the draw, the same order
// as in Start_Ball_Thrown.
void CatAI_Stroll::Enter() {
    otherCatDistanceToStop = 0;
    rushingInStroll = false;
    if (!catCtrl) return;
    catCtrl->StartMoving(catCtrl->IsDog() ? 0.7f : 0.5f);
    switch (engine().Rand().Range(0, 5)) {
        case 0:
        case 1: Start_NoSpecific(); break;
        case 2:
        case 3: Start_OtherCat(); break;
        case 4: Start_PlaceItem(); break;
        default: Start_Ball(); break;
    }
}

// The fallback of the other kinds, so it must not depend on anything but catCtrl. It has no
// arrival test in InUpdate; Collided_WP_NoSpecific decides what follows each waypoint.
void CatAI_Stroll::Start_NoSpecific() {
    type = Type::NoSpecific;
    collidedWPCount = 0;
    catCtrl->MoveWP(TransMethod::GetRandomPosOnStage());
    if (engine().Rand().Range(0, 1) == 0) {
        SetRushOrRun();
    } else {
        // Walking takes a third of the present speed, so 0.6 becomes 0.2. Later legs of the same
        // walk keep it, because MoveWP is called again without choosing a motion.
        if (agent) agent->SetSpeed(agent->Speed() / 3.0f);
        if (catAnim) catAnim->SetAnim(CatAnim::WALK);
    }
}

// Only a pet that has learned Dash can rush. The factor multiplies the present speed, 0.5 becoming
// 0.85, so a second rush without a fresh speed in between would compound to 2.89 times. The flag
// is kept so that ResumeBallStroll can pick the same motion again.
void CatAI_Stroll::SetRushOrRun() {
    const bool dash = catParameter && SaveMethodCat::IsLearnedAction(catParameter->catIndex, ActionData::Dash);
    if (dash && engine().Rand().Range(0, 6) == 0) {
        rushingInStroll = true;
        if (agent) agent->SetSpeed(agent->Speed() * kRushFactor);
        if (catAnim) catAnim->SetAnim(CatAnim::RUSH);
    } else {
        rushingInStroll = false;
        if (catAnim) catAnim->SetAnim(CatAnim::RUN);
    }
}

// Compares squared distances, which give the same order without a square root. Returns null when
// no other pet qualifies.
platform::GameObject* CatAI_Stroll::GetClosestCat() const {
    if (!catGenerator) return nullptr;
    platform::GameObject* best = nullptr;
    float bestSq = 0;
    const glm::vec3 self = transform().Position();
    for (platform::GameObject* cat : catGenerator->cats) {
        if (!cat || cat->Destroying()) continue;
        const glm::vec3 d = cat->transform().Position() - self;
        const float sq = glm::dot(d, d);
        // The limit is on the squared distance, so it means 0.0001 units.
        if (sq < 1e-8f) continue;  // this pet itself
        if (!best || sq < bestSq) {
            best = cat;
            bestSq = sq;
        }
    }
    return best;
}

// Everything is checked before the type is set, so a failed check leaves no half-started visit.
// The target is the other pet's front point, which moves along with that pet.
void CatAI_Stroll::Start_OtherCat() {
    if (!catGenerator || catGenerator->cats.size() <= 1) return Start_NoSpecific();
    platform::GameObject* other = GetClosestCat();
    if (!other) return Start_NoSpecific();
    auto* otherSetter = other->GetComponent<CatSetter_Play>();
    auto* otherParam = other->GetComponent<CatParameter>();
    platform::Transform* front = otherSetter && otherSetter->catBody ? otherSetter->catBody->frontPoint : nullptr;
    if (!front || !otherParam) return Start_NoSpecific();
    const float d = TransMethod::GetDistance_HeightAdjusted(gameObject(), *other);
    // Bigger pets stop further apart: sizes 1.0 and 1.5 give 2.5 * 0.1 = 0.25. A missing parameter
    // component on this pet counts as size 1.
    otherCatDistanceToStop = ((catParameter ? catParameter->size : 1.0f) + otherParam->size) * 0.1f;
    if (d < kOtherCatMin || d > kOtherCatMax) return Start_NoSpecific();
    if (catAnim) catAnim->SetAnim(CatAnim::RUN);
    type = Type::OtherCat;
    otherFront_ = &front->Owner();
    catCtrl->SetMoveTarget(&front->Owner());
}

// Picks one furnishing at random and does not try another if it is unsuitable; the pet then takes
// a random walk.
void CatAI_Stroll::Start_PlaceItem() {
    if (!placeItemRefs || placeItemRefs->specificStrollTargets.empty()) return Start_NoSpecific();
    platform::GameObject* item = TransMethod::GetRandomObjFromList(placeItemRefs->specificStrollTargets);
    auto* stroll = item ? item->GetComponent<StrollItem>() : nullptr;
    if (!stroll) return Start_NoSpecific();
    // A box is a cat's place.
    if (catCtrl->IsDog() && item->Name().find("CardboardBox") != std::string::npos) return Start_NoSpecific();
    const glm::vec3 target = stroll->GetTargetPosForItemStroll();
    if (TransMethod::GetDistance_HeightAdjusted_Vector(transform().Position(), target) < kItemMin)
        return Start_NoSpecific();
    type = Type::PlaceItem;
    if (catAnim) catAnim->SetAnim(CatAnim::RUN);
    // Assigned on each visit, so a turn wanted at an earlier furnishing does not carry over. The
    // whole name must match here, while the box test above accepts any name containing its text.
    rotateOnArrive = item->Name() == "DogHouse(Clone)";
    catCtrl->MoveWP(target);
}

// A ball in the player's hand is refused here, and InUpdate gives up the chase if it is picked up
// later.
void CatAI_Stroll::Start_Ball() {
    if (!placeItemRefs || placeItemRefs->balls.empty()) return Start_NoSpecific();
    platform::GameObject* picked = TransMethod::GetRandomObjFromList(placeItemRefs->balls);
    auto* controller = picked ? picked->GetComponent<BallController>() : nullptr;
    if (!controller || controller->IsHeld()) return Start_NoSpecific();
    const float d = TransMethod::GetDistance_HeightAdjusted(gameObject(), *picked);
    if (d < kBallMin || d > kBallMax) return Start_NoSpecific();
    ballCollideCount = 0;
    SetRushOrRun();
    type = Type::Ball;
    ball = picked;
    catCtrl->SetMoveTarget(picked);
}

// Unlike Start_Ball this has no distance limits. It may be called outside Enter, so it tests
// catCtrl itself.
void CatAI_Stroll::Start_Ball_Thrown(platform::GameObject& thrown) {
    ballCollideCount = 0;
    type = Type::Ball;
    ball = &thrown;
    if (agent) agent->SetStopped(true);
    if (catCtrl) catCtrl->SetMoveTarget(&thrown);
    // The pet watches the ball fly for a moment, then runs after it, unless it has been called off
    // meanwhile (it would otherwise run on in the middle of a rest).
    Invoke(1.0, [this] {
        if (!catCtrl || !catCtrl->IsStateStroll_Ball()) return;
        catCtrl->StartMoving(0.5f);
        SetRushOrRun();
    });
}

// The timeout comes first, so a pet that cannot reach its target still stops. elapsedTime is
// shared with CatCtrl_AI and is set back to zero at waypoints and ball touches, so the limit
// applies to each stretch, not to the whole walk.
void CatAI_Stroll::InUpdate(float dt) {
    if (!catCtrl) return;
    catCtrl->elapsedTime += dt;
    if (catCtrl->elapsedTime >= CatCtrl_AI::TRY_REACH_TIME) {
        catCtrl->ReturnStill(Mode::StandSit);
        return;
    }
    platform::GameObject* targetObject = catCtrl->moveTarget.Get();
    if (!targetObject) {
        catCtrl->ReturnStill(Mode::StandSit);
        return;
    }
    platform::Transform* target = &targetObject->transform();
    // Set again on each update because pets and balls move while they are being followed.
    if (agent) agent->SetDestination(target->Position());
    switch (type) {
        case Type::OtherCat:
            if (TransMethod::GetDistance_HeightAdjusted_Vector(transform().Position(), target->Position()) <=
                otherCatDistanceToStop)
                ReachedOtherCat();
            break;
        case Type::PlaceItem:
            if (TransMethod::GetDistance_HeightAdjusted_Vector(transform().Position(), target->Position()) <=
                kItemArrive) {
                // Read before ReturnStill, so the decision rests on this walk whatever ending it
                // changes.
                const bool turn = rotateOnArrive;
                catCtrl->ReturnStill(Mode::ChangePosture);
                if (turn) RotateOnArrive();
            }
            break;
        // There is no arrival test for a ball: touching it leads to Collided_Ball, and here the
        // pet only keeps facing it.
        case Type::Ball: {
            platform::GameObject* b = ball.Get();
            auto* controller = b ? b->GetComponent<BallController>() : nullptr;
            if (!b || (controller && controller->IsHeld()))
                catCtrl->ReturnStill(Mode::StandSit);
            else
                catCtrl->SmoothLookAt(b->transform().Position());
            break;
        }
        case Type::NoSpecific:
        case Type::None: break;
    }
}

void CatAI_Stroll::Collided_WPinStroll() {
    if (type == Type::NoSpecific) Collided_WP_NoSpecific();
}

// Through the pet camera the second waypoint ends the walk. Otherwise a draw decides at each one
// between another leg and a rest, so the number of legs has no fixed limit.
void CatAI_Stroll::Collided_WP_NoSpecific() {
    if (!catCtrl) return;
    ++collidedWPCount;
    catCtrl->elapsedTime = 0;
    // While the player watches through the pet camera the walk stays short.
    if (SwitchCam::view == SwitchCam::View::Cam && collidedWPCount > 1) {
        catCtrl->ReturnStill(Mode::StandSit);
        return;
    }
    if (engine().Rand().Range(0, 2) != 0)
        catCtrl->MoveWP(TransMethod::GetRandomPosOnStage());
    else
        catCtrl->ReturnStill(Mode::StandSit);
}

// Touches during a pause are ignored, or one contact could kick and pause again and again. The pet
// can lose interest from the sixth counted touch on.
void CatAI_Stroll::Collided_Ball(platform::GameObject& obj) {
    if (!catCtrl || catCtrl->state != CatCtrl_AI::State::Stroll || type != Type::Ball || onBallPause) return;
    ++ballCollideCount;
    if (ballCollideCount > 5 && engine().Rand().Range(0, 4) == 0) {
        catCtrl->ReturnStill(Mode::StandSit);  // had enough of it
        return;
    }
    catCtrl->elapsedTime = 0;
    BlowBall(obj);
    if (engine().Rand().Range(0, 2) == 0) PauseBallStroll();
}

void CatAI_Stroll::BlowBall(platform::GameObject& target) {
    auto* controller = target.GetComponent<BallController>();
    if (!controller) return;
    // Scales with the pet: size 2 turns the range 1 to 3 into 2 to 6. Blown then turns the
    // direction at random.
    const float power = engine().Rand().Range(1.0f, 3.0f) * (catParameter ? catParameter->size : 1.0f);
    controller->Blown(transform().Forward(), power);
}

void CatAI_Stroll::PauseBallStroll() {
    onBallPause = true;
    if (agent) {
        agent->SetVelocity(glm::vec3(0.0f));
        agent->SetStopped(true);
    }
    // Scheduled before the test for catAnim, so a pet without motions still resumes.
    Invoke(engine().Rand().Range(1.0f, 3.0f), [this] { ResumeBallStroll(); });
    if (!catAnim) return;
    if (catCtrl && catCtrl->IsDog())
        catAnim->SetAnim(CatAnim::STAND);
    else
        catAnim->SetAnim(engine().Rand().Range(0, 3) != 0 ? CatAnim::PUNCH_L : CatAnim::KUNE);
}

void CatAI_Stroll::ResumeBallStroll() {
    // Cleared even when the walk is over; otherwise Collided_Ball would ignore the ball on the
    // next chase.
    onBallPause = false;
    if (!catCtrl || !catCtrl->IsStateStroll_Ball()) return;
    if (agent) agent->SetStopped(false);
    if (catAnim) catAnim->SetAnim(rushingInStroll ? CatAnim::RUSH : CatAnim::RUN);
}

// This pet's walk ends first, whatever became of the other. The other's controller is found by
// climbing two parents from the front point, so a change in that hierarchy breaks the meeting.
void CatAI_Stroll::ReachedOtherCat() {
    platform::GameObject* front = otherFront_.Get();
    catCtrl->ReturnStill(Mode::StandSit);
    // front point → body → holder
    platform::Transform* body = front ? front->transform().Parent() : nullptr;
    platform::Transform* holder = body ? body->Parent() : nullptr;
    auto* other = holder ? holder->Owner().GetComponent<CatCtrl_AI>() : nullptr;
    if (!other) return;
    if (other->state == CatCtrl_AI::State::Stroll) {
        const float yaw = turning::SignedYawDegrees(other->transform().Forward(), transform().Position() - other->transform().Position());
        // A walking pet joins in only if this one is less than 45 degrees off its nose: 30 passes,
        // 45 does not. A pet already still is accepted from any side.
        if (!(yaw > -45.0f && yaw < 45.0f)) return;
        other->ReturnStill(Mode::StandSit);  // it meets this pet face to face and stops too
    } else if (other->state != CatCtrl_AI::State::Still) {
        return;
    }
    catCtrl->ProlongStillWaitTime_SelfAndOther(*other);
}

// Turns the pet around to within 30 degrees of straight behind it. Height is dropped first to keep
// the turn level, and a forward direction that is nearly vertical leaves nothing to normalize, so
// no turn starts.
void CatAI_Stroll::RotateOnArrive() {
    const float yaw = glm::radians(engine().Rand().Range(-30.0f, 30.0f));
    glm::vec3 back = -transform().Forward();
    back.y = 0;
    if (glm::length(back) < 1e-5f) return;
    const glm::vec3 goal = glm::normalize(glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::normalize(back));
    // The lambda captures nothing and takes its values as parameters, because those are copied
    // into the coroutine frame, while captures would be gone with the temporary lambda after the
    // first suspension.
    StartCoroutine([](CatAI_Stroll* self, glm::vec3 g) -> platform::Coroutine {
        while (!turning::TurnTowards(self->transform(), g, 4.0f * self->engine().Time().deltaTime, 3.0f))
            co_await platform::NextFrame{};
    }(this, goal));
}

}  // namespace purr
