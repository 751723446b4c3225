/*
 * Carries out a pet's single actions, from sleeping and scratching to riding and flying, by
 * steering its ActionController, which must be set before any call. Walking actions begin in Move,
 * which picks a target and either acts at once when near or starts the walk; Moving then watches
 * for arrival and calls Exe, which ends the walk and sets the motion. Boxing, wandering and flying
 * begin in Exe and go on in Step or Moving. Riding and flying switch the agent off, so their
 * Finish is needed to bring the pet back to the ground and switch it on again.
 */
#include "pet/IndiAction.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/ActionData.h"
#include "core/TransData.h"
#include "core/TransMethod.h"
#include "pet/ActionController.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "pet/CatCtrl_AI.h"
#include "pet/CatParameter.h"
#include "pet/CatSetter_Play.h"
#include "pet/PropellerHat.h"
#include "pet/VoiceManager.h"
#include "platform/nav/NavAgent.h"
#include "play/AssetContainer_Play.h"
#include "play/PlaceItem.h"
#include "play/PlaceItemRefs.h"
#include "play/StrollItem.h"

namespace purr {

namespace {

using Mode = CatCtrl_AI::ReturnStillMode;
constexpr float kNearSpot = 0.18f;   // already lying where the trick would take it
constexpr float kRoombaTop = 0.085f;  // the robot's lid, where a rider sits
constexpr float kClimbSpeed = 0.5f;
constexpr float kClimbTime = 1.0f;

float Flat(const glm::vec3& a, const glm::vec3& b) { return TransMethod::GetDistance_HeightAdjusted_Vector(a, b); }

platform::GameObject* RandomOf(const std::vector<platform::GameObject*>& list) {
    // An empty list gives null instead of a draw, so callers have to check the result.
    if (list.empty()) return nullptr;
    return TransMethod::GetRandomObjFromList(list);
}

}  // namespace

platform::GameObject& IndiAction::Pet() const { return actionCtrl->gameObject(); }
platform::Transform& IndiAction::PetTransform() const { return actionCtrl->transform(); }

// --- to bed, to a rug ---

void Action_SleepSpot::Move() {
    ActionController& c = *actionCtrl;
    // Set ahead of the checks, so the duration is in place even when there is no bed or rug to go
    // to.
    c.SetDuration(20.0f);
    if (!c.placeItemRefs) return;
    platform::GameObject* item = RandomOf(ToRug() ? c.placeItemRefs->rugs : c.placeItemRefs->beds);
    if (!item || !c.catCtrl_AI) return;
    auto* stroll = item->GetComponent<StrollItem>();
    const glm::vec3 spot = stroll ? stroll->GetTargetPosForItemStroll() : item->transform().Position();
    // The waypoint is moved before the walk starts, because Moving tests the distance to it and
    // hands its transform to Exe.
    c.catCtrl_AI->MoveWP(spot);
    // Already within 0.18 of the spot, height included, the pet falls asleep where it is and no
    // walk is started.
    if (glm::distance(PetTransform().Position(), spot) < kNearSpot) {
        if (c.catAnim) c.catAnim->SetAnim(CatAnim::SLEEP);
        return;
    }
    c.StartMove(spot);
}

void Action_SleepSpot::Moving(float /*dt*/) {
    // Standing on the spot counts as arriving, whether or not the waypoint's trigger saw it.
    if (actionCtrl->catCtrl_AI && actionCtrl->catCtrl_AI->IsNearWP())
        if (platform::GameObject* w = actionCtrl->catCtrl_AI->wp.Get()) Exe(w->transform());
}

void Action_SleepSpot::Exe(platform::Transform& /*target*/) {
    actionCtrl->FinishMove();
    if (actionCtrl->catAnim) actionCtrl->catAnim->SetAnim(CatAnim::SLEEP);
}

// --- to the litter box ---

void Action_Litter::Move() {
    ActionController& c = *actionCtrl;
    if (!c.placeItemRefs || !c.catCtrl_AI) return;
    platform::GameObject* box = RandomOf(c.placeItemRefs->litterBoxes);
    if (!box) return;
    const glm::vec3 spot = box->transform().Position();
    c.catCtrl_AI->MoveWP(spot);
    if (glm::distance(PetTransform().Position(), spot) < kNearSpot) {
        // A pet that is already at the box ends the action here instead of sitting down in it.
        c.FinishAction(false, Mode::StandSit);
        return;
    }
    c.StartMove(spot);
}

void Action_Litter::Moving(float /*dt*/) {
    if (actionCtrl->catCtrl_AI && actionCtrl->catCtrl_AI->IsNearWP())
        if (platform::GameObject* w = actionCtrl->catCtrl_AI->wp.Get()) Exe(w->transform());
}

void Action_Litter::Exe(platform::Transform& /*target*/) {
    // Sits in the box; the walk is over but the agent is left as it is.
    actionCtrl->moving = false;
    if (actionCtrl->catAnim) actionCtrl->catAnim->SetAnim(CatAnim::SIT);
    // Cleared when the pet sits down in the box, not when it sets out for it.
    actionCtrl->canLitter = false;
}

// --- the scratch pole ---

glm::vec3 Action_Scratch::ScratchPos(const glm::vec3& target, const glm::vec3& forward, float size, float targetScaleX) {
    // Height is dropped so the pet backs off along the floor; a forward that points straight up or
    // down is left unnormalised, as its length would be near zero.
    glm::vec3 f(forward.x, 0.0f, forward.z);
    if (glm::length(f) > 1e-5f) f = glm::normalize(f);
    // The distance grows with the pet's size and half the target's scale: size 1 and scale 0.2
    // give 0.0696 + 0.1 + 0.08 = 0.2496. At size 0.52 the first part is zero, and below that it
    // brings the pet closer.
    const float back = (size - 0.52f) * 0.145f + targetScaleX * 0.5f + 0.08f;
    return glm::vec3(target.x, 0.0f, target.z) - f * back;
}

platform::Transform& Action_Scratch::ContentOf(platform::GameObject& item) {
    // The content's transform is preferred because its position and scale decide where the pet
    // stands; an item without content stands in for itself.
    if (auto* placed = item.GetComponent<PlaceItem>(); placed && placed->content) return placed->content->transform();
    return item.transform();
}

void Action_Scratch::Move() {
    ActionController& c = *actionCtrl;
    c.SetDuration(15.0f);
    if (!c.placeItemRefs) return;
    platform::GameObject* pole = RandomOf(c.placeItemRefs->scratchPoles);
    if (!pole) return;
    // Kept before the distance test, as Moving looks for this same pole on the way.
    pole_ = pole;
    if (TransMethod::GetDistance_HeightAdjusted(Pet(), *pole) < NEAR_DISTANCE) {
        Exe(ContentOf(*pole));
        return;
    }
    c.StartMove(pole->transform().Position());
}

void Action_Scratch::Moving(float /*dt*/) {
    // The pole stands in the walkable surface's hole: close enough is as good as touching it.
    platform::GameObject* pole = pole_.Get();
    if (pole && TransMethod::GetDistance_HeightAdjusted(Pet(), *pole) < NEAR_DISTANCE) Exe(ContentOf(*pole));
}

void Action_Scratch::Exe(platform::Transform& target) {
    actionCtrl->FinishMove();
    if (actionCtrl->catAnim) actionCtrl->catAnim->SetAnim(CatAnim::SCRATCH);
    // Turning comes before SetPos, which backs away along the pet's forward; the other way round
    // the pet would be offset along its old heading.
    TransMethod::LookAt(PetTransform(), target.Position());
    SetPos(target);
}

void Action_Scratch::SetPos(platform::Transform& target) {
    const float size = actionCtrl->catParameter ? actionCtrl->catParameter->size : 1.0f;
    actionCtrl->DirectMove(ScratchPos(target.Position(), PetTransform().Forward(), size, target.LossyScale().x));
}

// --- the player's leg ---

void Action_ScratchYou::Move() {
    ActionController& c = *actionCtrl;
    // Looked up once and then kept. With no player found, Move sets the duration and does nothing
    // more.
    if (!player && c.catSetter && c.catSetter->assetContainer_Play) player = c.catSetter->assetContainer_Play->player;
    c.SetDuration(15.0f);
    if (!player) return;
    if (!CloseToPlayer()) c.StartMove(player->transform().Position());
}

void Action_ScratchYou::Moving(float /*dt*/) {
    if (!player) return;
    // The player may walk on, so the destination is renewed on each call, not just at the start.
    if (actionCtrl->agent && actionCtrl->agent->Enabled()) actionCtrl->agent->SetDestination(player->transform().Position());
    CloseToPlayer();
}

bool Action_ScratchYou::CloseToPlayer() {
    // True means Exe has already run, which is how Move knows that no walk is needed.
    if (!player || TransMethod::GetDistance_HeightAdjusted(Pet(), *player) >= EXE_DISTANCE) return false;
    Exe();
    return true;
}

void Action_ScratchYou::Exe() {
    actionCtrl->FinishMove();
    if (actionCtrl->catAnim) actionCtrl->catAnim->SetAnim(CatAnim::SCRATCH);
    TransMethod::LookAt(PetTransform(), player->transform().Position());
    SetPos();
}

void Action_ScratchYou::SetPos() {
    const glm::vec3 p = player->transform().Position();
    glm::vec3 f = PetTransform().Forward();
    f.y = 0;
    if (glm::length(f) > 1e-5f) f = glm::normalize(f);
    // Stands EXE_DISTANCE short of the player, on the line the pet faces, and keeps its own
    // height, where the pole version puts it at zero.
    actionCtrl->DirectMove(glm::vec3(p.x, PetTransform().Position().y, p.z) - f * EXE_DISTANCE);
}

// --- riding the robot cleaner ---

void Action_Roomba::Move() {
    ActionController& c = *actionCtrl;
    c.SetDuration(30.0f);
    if (!c.placeItemRefs) return;
    platform::GameObject* robot = RandomOf(c.placeItemRefs->roombas);
    if (!robot) return;
    roomba = robot;
    if (TransMethod::GetDistance_HeightAdjusted(Pet(), *robot) < NEAR_DISTANCE) {
        Exe(robot->transform());
        return;
    }
    c.StartMove(robot->transform().Position());
}

void Action_Roomba::Moving(float /*dt*/) {
    platform::GameObject* robot = roomba.Get();
    if (!robot) return;
    if (actionCtrl->agent && actionCtrl->agent->Enabled()) actionCtrl->agent->SetDestination(robot->transform().Position());
    if (TransMethod::GetDistance_HeightAdjusted(Pet(), *robot) < NEAR_DISTANCE) Exe(robot->transform());
}

void Action_Roomba::Exe(platform::Transform& target) {
    // Once the walk is over and the climb has begun, another call is ignored, so no second marker
    // is created.
    if (!actionCtrl->moving && climbing_) return;
    actionCtrl->FinishMove();
    actionCtrl->SwitchNMA(false);
    roomba = &target.Owner();
    // As a child of the robot the pet is carried along when the robot drives; Finish takes it off
    // again.
    PetTransform().SetParent(&target, true);
    GoUp();
}

glm::vec3 Action_Roomba::GetRandomPosOnRoomba() {
    auto& rand = platform::Engine::Current().Rand();
    // Local to the robot: up to 0.06 to either side, 0.01 forward or back, at the height of the
    // lid.
    return {rand.Range(-0.06f, 0.06f), kRoombaTop, rand.Range(-0.01f, 0.01f)};
}

void Action_Roomba::GoUp() {
    platform::GameObject* robot = roomba.Get();
    if (!robot) return;
    // The marker hangs under the robot, so the goal keeps moving with it while the pet is still
    // climbing.
    platform::GameObject& marker = robot->engine().CreateGameObject("TargetPos", &robot->transform());
    marker.transform().SetLocalPosition(GetRandomPosOnRoomba());
    targetPos_ = &marker;
    movingTime = 0;
    climbing_ = true;
}

void Action_Roomba::Step(float dt) {
    if (!climbing_) return;
    platform::GameObject* marker = targetPos_.Get();
    // A lost marker or a pet that has left the Action state cancels the climb. The pet stays where
    // it got to, still under the robot until Finish.
    if (!marker || !actionCtrl->catCtrl_AI || actionCtrl->catCtrl_AI->state != CatCtrl_AI::State::Action) {
        movingTime = 0;
        if (marker) actionCtrl->engine().Destroy(marker);
        climbing_ = false;
        return;
    }
    const glm::vec3 goal = marker->transform().Position();
    const glm::vec3 at = PetTransform().Position();
    if (glm::distance(at, goal) > 0.01f) {
        const glm::vec3 d = goal - at;
        // Capped at the distance left so the pet can't overshoot: a frame of 0.016 s moves it
        // 0.008 at most.
        const float step = std::min(kClimbSpeed * dt, glm::length(d));
        PetTransform().SetPosition(at + glm::normalize(d) * step);
        movingTime += dt;
        // After more than a second the pet is put on the goal directly, so a spot further off than
        // about 0.5 can't keep it climbing.
        if (movingTime <= kClimbTime) return;
    }
    FinishGoUpRoomba(goal);
}

void Action_Roomba::FinishGoUpRoomba(const glm::vec3& targetPos) {
    movingTime = 0;
    climbing_ = false;
    PetTransform().SetPosition(targetPos);
    if (platform::GameObject* marker = targetPos_.Get()) actionCtrl->engine().Destroy(marker);
    targetPos_.Reset();
    if (actionCtrl->catCtrl_AI) actionCtrl->catCtrl_AI->ChangePosture();
}

void Action_Roomba::Finish() {
    // A marker is still there if the action ends in the middle of the climb.
    if (platform::GameObject* marker = targetPos_.Get()) actionCtrl->engine().Destroy(marker);
    climbing_ = false;
    platform::Transform& pet = PetTransform();
    // Without a parent the pet isn't on the robot, so it is left where it stands.
    if (!pet.Parent()) return;
    // Taken before the pet is detached, because the place to put it down is worked out from the
    // robot afterwards.
    platform::Transform& robot = *pet.Parent();
    pet.SetParent(nullptr, true);
    glm::vec3 back = robot.Forward();
    back.y = 0;
    if (glm::length(back) > 1e-5f) back = glm::normalize(back);
    // Behind the robot, against its forward direction, so the pet isn't set down in its path.
    const glm::vec3 p = robot.Position() - back * PUT_DOWN_BEHIND;
    // Upright again, whatever the ride did to its tilt.
    const glm::vec3 f = pet.Forward();
    pet.SetRotation(glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0, 1, 0)));
    pet.SetPosition({p.x, 0.0f, p.z});
    actionCtrl->SwitchNMA(true);
    actionCtrl->DirectMove({p.x, 0.0f, p.z});
}

// --- shadow boxing ---

void Action_Boxing::Exe() {
    actionCtrl->SetDuration(15.0f);
    Punch();
    if (auto* voice = actionCtrl->GetComponent<VoiceManager>()) voice->PreMeow(false);
    // The first interval counts from the punch just thrown.
    timer_ = 0;
}

void Action_Boxing::Punch() {
    auto& rand = actionCtrl->engine().Rand();
    // Boxing2 draws a paw for each punch, while the other form uses PUNCH_L throughout. Both draw
    // a new interval every time, 1.0 or 0.4 against 1.3 or 0.5, which keeps the rhythm uneven.
    const bool second = actionCtrl->currentId == ActionData::Boxing2;
    const char* paw = CatAnim::PUNCH_L;
    if (second) {
        paw = rand.Range(0, 1) == 0 ? CatAnim::PUNCH_R : CatAnim::PUNCH_L;
        interval = rand.Range(0, 1) == 0 ? 1.0f : 0.4f;
    } else {
        interval = rand.Range(0, 1) == 0 ? 1.3f : 0.5f;
    }
    if (actionCtrl->catAnim) actionCtrl->catAnim->SetAnim(paw);
}

void Action_Boxing::Step(float dt) {
    timer_ += dt;
    if (timer_ <= interval) return;
    // The excess over the interval is dropped, so a long frame brings one punch and not several.
    timer_ = 0;
    Punch();
}

// --- wandering ---

void Action_Wander::SetTarget() {
    // Stored even when the agent is off, since Moving measures against it.
    target = TransMethod::GetRandomPosOnStage();
    if (actionCtrl->agent && actionCtrl->agent->Enabled()) actionCtrl->agent->SetDestination(target);
}

void Action_Wander::Exe() {
    ActionController& c = *actionCtrl;
    SetTarget();
    c.moving = true;
    if (c.agent) c.agent->SetStopped(false);
    auto speed = [&c](float s) {
        if (c.agent) c.agent->SetSpeed(s);
    };
    switch (c.currentId) {
        case ActionData::BadSleepMove:
            speed(0.14f);
            if (c.catAnim) c.catAnim->SetAnim(CatAnim::SLEEP);
            c.SetDuration(15.0f);
            break;
        case ActionData::Moonwalk:
            speed(0.2f);
            if (c.catAnim) c.catAnim->SetAnim(CatAnim::WALK);
            c.SetDuration(10.0f);
            break;
        case ActionData::Slide:
            speed(0.4f);
            if (c.catAnim) c.catAnim->SetAnim(CatAnim::STAND);
            c.SetDuration(10.0f);
            break;
        default:  // Dash
            if (c.catCtrl_AI) c.catCtrl_AI->StartMoving(0.5f);
            // Scales the speed the agent has at this point, 0.5 becoming 0.85, so it has to stay
            // after StartMoving.
            if (c.agent) c.agent->SetSpeed(c.agent->Speed() * 1.7f);
            if (c.catAnim) c.catAnim->SetAnim(CatAnim::RUSH);
            c.SetDuration(10.0f);
            break;
    }
}

void Action_Wander::Moving(float dt) {
    // A new point is drawn within 0.3 of the old one, so the pet goes on wandering instead of
    // stopping at the first.
    if (Flat(PetTransform().Position(), target) < 0.3f) SetTarget();
    actionCtrl->TimeCount(dt);
}

// --- flying ---

void Action_Fly::Exe() {
    ActionController& c = *actionCtrl;
    c.SetDuration(30.0f);
    c.moving = true;
    c.flying = true;
    c.SwitchNMA(false);
    SwitchEquipment(true);
    SetMotion();
    // Not a fixed speed but the share of the remaining way covered per second; wings are half as
    // quick as the propeller.
    speed_move = IsWingFly() ? 0.15f : 0.3f;
    SetDestination();
}

void Action_Fly::SwitchEquipment(bool on) {
    CatBody* body = actionCtrl->catBody;
    if (!body) return;
    if (IsWingFly()) {
        body->SwitchWingAnim(on);
    } else if (body->hatParent) {
        TransMethod::SwitchPropeller<PropellerHat>(*body->hatParent, on);
    }
}

void Action_Fly::SetMotion() {
    CatAnim* anim = actionCtrl->catAnim;
    if (!anim) return;
    std::string motion = CatAnim::FLOATING;
    // Wings keep the floating motion; with the propeller it depends on the actions the pet has
    // got.
    if (!IsWingFly()) motion = TransMethod::GetNekopterMotion(actionCtrl->GetGotActionList());
    if (motion == CatAnim::HANG) anim->ResetAnimSpeed();
    anim->SetAnim(motion);
}

void Action_Fly::SetDestination() {
    auto& rand = actionCtrl->engine().Rand();
    // A floor point raised by 0.2 to 0.4, so the height changes from one destination to the next.
    moveTarget = TransMethod::GetRandomPosOnStage() + glm::vec3(0.0f, rand.Range(0.2f, 0.4f), 0.0f);
}

void Action_Fly::Moving(float dt) {
    Flying(dt);
    actionCtrl->TimeCount(dt);
}

void Action_Fly::Flying(float dt) {
    platform::Transform& t = PetTransform();
    const glm::vec3 at = t.Position();
    // At 0.3 and a frame of 0.02 s the pet covers 0.6 percent of what is left, slowing as it
    // nears. That is why a new destination is drawn at 0.2 and not on arrival.
    const float k = std::clamp(speed_move * dt, 0.0f, 1.0f);
    t.SetPosition(at + (moveTarget - at) * k);
    glm::vec3 dir = moveTarget - at;
    dir.y = 0;
    // With the target almost straight above or below there is no heading to turn to, and
    // normalising would divide by nearly zero.
    if (glm::length(dir) > 1e-4f) {
        const glm::quat look = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
        t.SetRotation(glm::slerp(t.Rotation(), look, std::clamp(2.0f * dt, 0.0f, 1.0f)));
    }
    if (glm::distance(t.Position(), moveTarget) < 0.2f) SetDestination();
}

void Action_Fly::Finish() {
    SwitchEquipment(false);
    actionCtrl->flying = false;
    // Down to the ground where it is, then the walkable surface takes the pet back.
    platform::Transform& t = PetTransform();
    const glm::vec3 p = t.Position();
    // Set on the ground before the agent is switched on, the same order as when getting off the
    // robot.
    t.SetPosition({p.x, 0.0f, p.z});
    actionCtrl->SwitchNMA(true);
    actionCtrl->DirectMove({p.x, 0.0f, p.z});
}

}  // namespace purr
