/*
 * Runs a pet as a state machine: Update passes each frame to the step of the current state, then
 * lets MatchGaitToPace correct the animation. A rest ends in StillStep, which begs, jumps, punches
 * or draws a random behaviour, while care and toys come in through methods such as OnCall and
 * OnFeed. For strolls and tricks this class sets the state and leaves the work to CatAI_Stroll and
 * ActionController. The states share one clock, elapsedTime, so a timed excursion has to start it
 * from 0. ReturnStill is the usual way back to rest.
 */
#include "pet/CatCtrl_AI.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/ActionData.h"
#include "core/TransMethod.h"
#include "pet/ActionController.h"
#include "pet/CatAI_Stroll.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "pet/CatParameter.h"
#include "pet/CatSetter_Play.h"
#include "pet/PunchNearObj.h"
#include "pet/SerifGenerator.h"
#include "pet/VoiceManager.h"
#include "pet/Waypoint.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "play/AssetContainer_Play.h"
#include "storage/SaveMethodCat.h"

namespace purr {

namespace {

// PreEnter_Stroll and CallStep add the same slack, so a pet that CallStep would count as arrived
// is not sent to the player by itself.
constexpr float kCallNearMargin = 0.02f;
constexpr float kComeSpread = 0.6f;  // radians either side of straight ahead
constexpr float kBegNearMargin = 0.025f;
constexpr float kDroneJumpDistance = 0.1f;
constexpr float kNearWP = 0.18f;
constexpr double kEatingTime = 10.0;
constexpr double kWashTime = 3.5;
constexpr double kSleepLookPause = 1.0;

const std::shared_ptr<const platform::Prefab>& BareWaypoint() {
    static const auto wp = std::make_shared<const platform::Prefab>(platform::Prefab{
        "Waypoint", [](platform::GameObject& o) {
            // Arrived recognises a waypoint by this tag, so a prefab given as waypointTemplate
            // needs it too.
            o.SetTag("Waypoint");
            o.SetLayer(platform::kIgnoreRaycastLayer);
            auto& col = o.AddComponent<platform::SphereCollider>();
            col.SetRadius(0.05f);
            // A trigger reports the touch without pushing the pet off the spot it is walking to.
            col.SetTrigger(true);
            o.AddComponent<Waypoint>();
        }});
    return wp;
}

}  // namespace

std::string_view CatCtrl_AI::StateName(State s) {
    switch (s) {
        case State::Still: return "Still";
        case State::Stroll: return "Stroll";
        case State::Action: return "Action";
        case State::Call: return "Call";
        case State::Feed: return "Feed";
        case State::Pat: return "Pat";
        case State::Chodai: return "Chodai";
    }
    return "Still";
}

// Fills in the links nobody has set yet. The player is reached through catSetter, so catSetter has
// to be found first. The first rest lasts 2 to 4 seconds, shorter than the 5 to 7 that
// GenerateStillWaitTime draws later.
void CatCtrl_AI::Start() {
    if (!catAI_Stroll) catAI_Stroll = GetComponent<CatAI_Stroll>();
    if (!catSetter) catSetter = GetComponent<CatSetter_Play>();
    if (!catAnim) catAnim = GetComponent<CatAnim>();
    if (!voiceManagerScript) voiceManagerScript = GetComponent<VoiceManager>();
    if (!agent) agent = GetComponent<platform::NavAgent>();
    if (!catParameter) catParameter = GetComponent<CatParameter>();
    if (!actionController) actionController = GetComponent<ActionController>();
    if (!punchNearCat) punchNearCat = GetComponent<PunchNearObj>();
    if (!serifGenerator) serifGenerator = GetComponent<SerifGenerator>();
    if (catAI_Stroll && !catAI_Stroll->catCtrl) catAI_Stroll->catCtrl = this;
    MakeWP();
    if (catAI_Stroll) catAI_Stroll->type = CatAI_Stroll::Type::None;
    state = State::Still;
    if (!player && catSetter && catSetter->assetContainer_Play) player = catSetter->assetContainer_Play->player;
    stillWaitTime = engine().Rand().Range(2.0f, 4.0f);
    SetIgnoreMovingItem();
}

void CatCtrl_AI::OnDestroy() {
    // The waypoint lives in the world, not under the pet; it goes with it.
    if (wp) engine().Destroy(wp.Get());
}

void CatCtrl_AI::MakeWP() {
    const auto& prefab = waypointTemplate ? waypointTemplate : BareWaypoint();
    platform::GameObject& o = engine().Instantiate(*prefab, transform().Position(), glm::quat(1, 0, 0, 0));
    wp = &o;
    moveTarget = &o;
}

void CatCtrl_AI::Update() {
    const float dt = engine().Time().deltaTime;
    switch (state) {
        case State::Still: StillStep(dt); break;
        case State::Stroll:
            if (catAI_Stroll) catAI_Stroll->InUpdate(dt);
            break;
        case State::Action: break;  // the trick runs itself
        case State::Call: CallStep(dt); break;
        case State::Feed: FeedStep(dt); break;
        case State::Pat: PatStep(dt); break;
        case State::Chodai: ChodaiStep(); break;
    }
    // Comes after the step, so a state the step has just changed is already seen and the old gait
    // is dropped in the same frame.
    MatchGaitToPace(dt);
}

void CatCtrl_AI::MatchGaitToPace(float dt) {
    // The gap between the two paces prevents flicker: at 0.05 a running pet goes on running and a
    // pet already made to stand goes on standing. It takes half a second below 0.03 to make it
    // stand, and a pace above 0.08 to set it off again.
    constexpr float kHeldUpPace = 0.03f, kGoingPace = 0.08f, kHeldUpFor = 0.5f;
    // A begging cat is left out because ChodaiStep switches its animation by distance.
    const bool onTheWay = agent && catAnim && !agent->IsStopped() && agent->Speed() > 0.0f &&
                          ((state == State::Stroll && catAI_Stroll && !catAI_Stroll->onBallPause) ||
                           state == State::Call || (state == State::Feed && movingToEat) ||
                           (state == State::Chodai && IsDog()));
    const int strollType = catAI_Stroll ? static_cast<int>(catAI_Stroll->type) : 0;
    if (!onTheWay || state != gaitState_ || strollType != gaitStroll_) {
        standingIn_ = false;
        heldUpTime_ = 0;
        gaitState_ = state;
        gaitStroll_ = strollType;
        if (!onTheWay) return;
    }
    glm::vec3 v = agent->Velocity();
    v.y = 0;
    const float pace = glm::length(v);
    if (standingIn_) {
        if (pace <= kGoingPace) return;
        standingIn_ = false;
        heldUpTime_ = 0;
        SetMotion(gait_);
        return;
    }
    // Held-up time counts only while the pet is shown running, rushing or walking. Any other
    // motion, or one frame at 0.03 or faster, sets it back to 0, so short hold-ups do not add up.
    const bool inGait = catAnim->CurrentAnimIs(CatAnim::RUN) || catAnim->CurrentAnimIs(CatAnim::RUSH) ||
                        catAnim->CurrentAnimIs(CatAnim::WALK);
    if (pace >= kHeldUpPace || !inGait) {
        heldUpTime_ = 0;
        return;
    }
    heldUpTime_ += dt;
    if (heldUpTime_ < kHeldUpFor) return;
    // Has to be read before STAND replaces it; this is the gait the standing branch above gives
    // back.
    gait_ = catAnim->anim->CurrentStateName();
    standingIn_ = true;
    SetMotion(CatAnim::STAND);
}

// --- rest ---

void CatCtrl_AI::StillStep(float dt) {
    if (elapsedTime < stillWaitTime) {
        elapsedTime += dt;
        return;
    }
    // The next wait is drawn before a behaviour is chosen, because a posture change or a jump
    // leaves the state Still and the new rest begins at once. It also serves the rest after a walk
    // or trick, since ReturnStill restarts the clock but keeps the length.
    elapsedTime = 0;
    stillWaitTimeProlonged = false;
    stillWaitTime = GenerateStillWaitTime();
    if (CanChodai()) {
        Start_Chodai();
        return;
    }
    if (JumpedToDrone()) return;
    if (IsDog()) {
        EnterRandomBehavior();
        return;
    }
    // Draws 1 and 2 lead a cat straight to a random behaviour. On 0 Punched() is tried first, and
    // the random behaviour follows only if that gives false.
    if (engine().Rand().Range(0, 2) != 0) {
        EnterRandomBehavior();
        return;
    }
    if (!punchNearCat || !punchNearCat->Punched()) EnterRandomBehavior();
}

// One gauge at 0 is enough, up to and including level 14. A dog already near the player is refused
// because ChodaiStep would end its begging on the first frame; a cat may start there, since it
// stays and begs.
bool CatCtrl_AI::CanChodai() const {
    if (!catParameter) return false;
    const bool empty = catParameter->stomachLevel == 0 || catParameter->emotionLevel == 0;
    return empty && catParameter->level <= 14 && !(IsDog() && IsNearPlayer());
}

bool CatCtrl_AI::IsNearPlayer() const {
    if (!player) return false;
    // Measures against the nearDistance that Start_Chodai stored last, so a level gained since
    // then does not count until the next begging.
    return TransMethod::GetDistance_HeightAdjusted(gameObject(), *player) <= nearDistance + kBegNearMargin;
}

// True means the jump takes the place of this rest's behaviour. The state stays Still, so the next
// wait is already running.
bool CatCtrl_AI::JumpedToDrone() {
    platform::GameObject* drone = lockedDrone.Get();
    if (!drone || !catParameter) return false;
    if (TransMethod::GetDistance_HeightAdjusted(gameObject(), *drone) >= kDroneJumpDistance)
        return false;
    if (!SaveMethodCat::IsLearnedAction(catParameter->catIndex, ActionData::Jump)) return false;
    JumpMotion(false);
    return true;
}

void CatCtrl_AI::EnterRandomBehavior() {
    // A newly raised first pet only changes posture: no walks or tricks of its own yet.
    if (catParameter && catParameter->Is1stCatLevel1()) {
        if (serifGenerator) serifGenerator->PreGenerate();
        ChangePosture();
        return;
    }
    // Of the draws 0 to 5, two change the posture, one adds a motion to it, one starts a trick,
    // and 4 and 5 both fall through to a stroll.
    switch (engine().Rand().Range(0, 5)) {
        case 0:
        case 1:
            if (serifGenerator) serifGenerator->PreGenerate();
            ChangePosture();
            break;
        case 2:
            if (serifGenerator) serifGenerator->PreGenerate();
            ChangeMotion();
            break;
        case 3:
            if (catAI_Stroll) catAI_Stroll->type = CatAI_Stroll::Type::None;
            // Set before AutoAction runs, so that a ReturnStill called from inside it is not
            // overwritten.
            state = State::Action;
            elapsedTime = 0;
            if (actionController)
                actionController->AutoAction();
            else
                ReturnStill(ReturnStillMode::NoMotionChange);
            break;
        default: PreEnter_Stroll(); break;
    }
}

// The draw counts on Range including its upper end: a cat's top of 5 reaches the default case,
// ERECT. A dog has 0 to 2, which is stand, sit or sleep, and HUSE joins them once it has learned
// LieDown.
void CatCtrl_AI::ChangePosture() {
    const bool dog = IsDog();
    int top = 5;
    if (dog) {
        const bool lieDown = catParameter && SaveMethodCat::IsLearnedAction(catParameter->catIndex,
                                                                           ActionData::LieDown);
        top = lieDown ? 3 : 2;
    }
    switch (engine().Rand().Range(0, top)) {
        case 0: SetMotion(CatAnim::STAND); break;
        case 1: SetMotion(CatAnim::SIT); break;
        case 2:
            SetMotion(CatAnim::SLEEP);
            // Falling asleep: the head stays put a moment instead of snapping to whatever is in view.
            temporalStopLookIK = true;
            Invoke(kSleepLookPause, [this] { temporalStopLookIK = false; });
            break;
        case 3: SetMotion(CatAnim::HUSE); break;
        case 4: SetMotion(CatAnim::LIE); break;
        default: SetMotion(CatAnim::ERECT); break;
    }
}

// Builds on the posture already shown: standing leads to a cry in one draw of two, sitting to a
// cry, PICK or WASH, with the cry alone for a dog. In any other posture nothing happens and the
// rest simply goes on.
void CatCtrl_AI::ChangeMotion() {
    if (!catAnim) return;
    auto& rand = engine().Rand();
    if (catAnim->CurrentAnimIs(CatAnim::STAND)) {
        if (rand.Range(0, 1) == 0) return;
        SetMotion(CatAnim::STAND_CRY);
        if (voiceManagerScript) voiceManagerScript->PreMeow(true);
    } else if (catAnim->CurrentAnimIs(CatAnim::SIT)) {
        switch (IsDog() ? 0 : rand.Range(0, 2)) {
            case 0:
                SetMotion(CatAnim::SIT_CRY);
                if (voiceManagerScript) voiceManagerScript->PreMeow(true);
                break;
            case 1: SetMotion(CatAnim::PICK); break;
            default: SetMotion(CatAnim::WASH); break;
        }
    }
}

void CatCtrl_AI::PreEnter_Stroll() {
    if (catAnim && (catAnim->CurrentAnimIs(CatAnim::LIE) || catAnim->CurrentAnimIs(CatAnim::SLEEP))) {
        SetMotion(CatAnim::SIT);  // gets up first; the walk waits for another rest
        return;
    }
    // The random draw stands last, so it is made only for a pet that is lonely enough and too far
    // away; one in four of those then comes to the player.
    if (catParameter && player && catParameter->emotionLevel <= 74 &&
        TransMethod::GetDistance_HeightAdjusted(gameObject(), *player) >
            TransMethod::GetNearDistance(catParameter->level) + kCallNearMargin &&
        engine().Rand().Range(0, 3) == 0) {
        OnCall();  // a lonely pet comes to the player by itself
        return;
    }
    if (catAI_Stroll) catAI_Stroll->type = CatAI_Stroll::Type::None;
    state = State::Stroll;
    if (catAI_Stroll)
        catAI_Stroll->Enter();
    else
        ReturnStill(ReturnStillMode::StandSit);
}

float CatCtrl_AI::GenerateStillWaitTime() { return engine().Rand().Range(5.0f, 7.0f); }

// One draw in four makes the pet ignore balls offered through LookingAtBall. ReturnStill draws
// again, so the mood lasts until the next return to rest.
void CatCtrl_AI::SetIgnoreMovingItem() { ignoreMovingItem = engine().Rand().Range(0, 3) == 0; }

void CatCtrl_AI::RandomStandSit() { SetMotion(engine().Rand().Range(0, 1) == 0 ? CatAnim::SIT : CatAnim::STAND); }

void CatCtrl_AI::JumpMotion(bool cry) {
    SetMotion(CatAnim::PLAY_JUMP);
    if (cry && voiceManagerScript) voiceManagerScript->PreMeow(true);
}

// --- begging ---

void CatCtrl_AI::Start_Chodai() {
    state = State::Chodai;
    if (catAI_Stroll) catAI_Stroll->type = CatAI_Stroll::Type::None;
    criedInChodai = false;
    SetSpeed(0.7f);
    if (agent) agent->SetStopped(false);
    nearDistance = TransMethod::GetNearDistance(catParameter ? catParameter->level : 1);
    if (IsDog()) {
        SetMotion(CatAnim::RUN);
    } else {
        SetMotion(CatAnim::CHODAI_ENTRY);
        if (catAnim) catAnim->SwitchChodai(false);
    }
}

// Nothing in this step ends a cat's begging: it follows the player and switches between coming and
// begging by distance until another method changes the state. A dog barks once on arrival and goes
// back to rest.
void CatCtrl_AI::ChodaiStep() {
    if (!player) return;
    SmoothLookAt(player->transform().Position());
    if (agent) agent->SetDestination(ComeToSpot());
    const bool dog = IsDog();
    if (!dog && catAnim) catAnim->SwitchChodai(false);
    if (!IsNearPlayer()) return;
    // Replaces the goal set a few lines above; with its own position as destination the pet stays
    // where it is.
    if (agent) agent->SetDestination(transform().Position());
    if (dog) {
        if (voiceManagerScript) voiceManagerScript->PreMeow(true);
        ReturnStill(ReturnStillMode::StandSit);
        return;
    }
    if (agent) agent->SetSpeed(std::clamp(agent->Speed(), 0.2f, 0.4f));
    if (catAnim) catAnim->SwitchChodai(true);
    if (!criedInChodai) {
        criedInChodai = true;
        if (voiceManagerScript) voiceManagerScript->PreMeow(true);
    }
}

// --- care ---

void CatCtrl_AI::OnCall() {
    if (catAI_Stroll) catAI_Stroll->type = CatAI_Stroll::Type::None;
    state = State::Call;
    elapsedTime = 0;
    SetMotion(CatAnim::RUN);
    StartMoving(0.5f);
    if (agent && player) agent->SetDestination(ComeToSpot());
}

// Dereferences player, so callers must have checked it.
glm::vec3 CatCtrl_AI::ComeToSpot() const {
    // A point at the near distance before the player, on the pet's side of the view but within
    // kComeSpread of straight ahead: a pet that comes stops low in the middle of the view instead
    // of at the player's feet under the buttons, and two pets that come do not aim at one spot.
    const glm::vec3 at = player->transform().Position();
    glm::vec3 ahead = player->transform().Forward();
    ahead.y = 0.0f;
    // A player looking straight up or down leaves no level direction to normalise, so the pet
    // heads for the player instead.
    if (glm::dot(ahead, ahead) < 1e-6f) return at;
    ahead = glm::normalize(ahead);
    const glm::vec3 side(ahead.z, 0.0f, -ahead.x);
    const glm::vec3 toPet = transform().Position() - at;
    // The angle of the pet as seen from the player, 0 being straight ahead. A pet exactly to the
    // side is at 1.57 and is held to 0.6, so its spot lies 0.83 of the near distance ahead and
    // 0.56 to that side.
    float angle = std::atan2(glm::dot(toPet, side), glm::dot(toPet, ahead));
    angle = std::clamp(angle, -kComeSpread, kComeSpread);
    const float near = TransMethod::GetNearDistance(catParameter ? catParameter->level : 1);
    return at + (ahead * std::cos(angle) + side * std::sin(angle)) * near;
}

void CatCtrl_AI::CallStep(float dt) {
    elapsedTime += dt;
    // The player test belongs here because the lines below dereference it.
    if (elapsedTime >= TRY_REACH_TIME || !player) {
        ReturnStill(ReturnStillMode::StandSit);
        return;
    }
    const int level = catParameter ? catParameter->level : 1;
    if (TransMethod::GetDistance_HeightAdjusted(gameObject(), *player) <=
        TransMethod::GetNearDistance(level) + kCallNearMargin) {
        if (voiceManagerScript) voiceManagerScript->PreMeow(false);
        ReturnStill(ReturnStillMode::StandSit);
        return;
    }
    if (agent) agent->SetDestination(ComeToSpot());
    SmoothLookAt(player->transform().Position());
}

void CatCtrl_AI::OnFeed(platform::GameObject& f) {
    if (catAI_Stroll) catAI_Stroll->type = CatAI_Stroll::Type::None;
    state = State::Feed;
    food = &f;
    elapsedTime = 0;
    if (agent) agent->SetDestination(f.transform().Position());
    SetMotion(CatAnim::RUN);
    StartMoving(0.7f);
    movingToEat = true;
}

void CatCtrl_AI::FeedStep(float dt) {
    // Once the bowl is reached the timers of StartEating take over. Without this return the
    // 12-second limit could cut off a meal, as the 10 seconds of eating come on top of the walk.
    if (!movingToEat) return;
    elapsedTime += dt;
    platform::GameObject* bowl = food.Get();
    if (elapsedTime >= TRY_REACH_TIME || !bowl) {
        movingToEat = false;
        // A bowl the pet failed to reach is removed as well, so none is left behind by a feeding
        // that was given up.
        if (bowl) engine().Destroy(bowl);
        ReturnStill(ReturnStillMode::StandSit);
        return;
    }
    const glm::vec3 bowlPos = bowl->transform().Position();
    SmoothLookAt(bowlPos);
    const float size = catParameter ? catParameter->size : 1.0f;
    // A cat of size 1 stops 0.14 from the bowl. With the bowl at (1, 0, 2) and the pet facing
    // along z, it is then placed at (1, 0, 1.86).
    const float eatDistance = (IsDog() ? 0.095f : 0.14f) * size;
    if (TransMethod::GetDistance_HeightAdjusted(gameObject(), *bowl) > eatDistance) return;
    movingToEat = false;
    StopAgent();
    // Mouth over the bowl: stand on it, then step back along the pet's own facing.
    transform().SetPosition(glm::vec3(bowlPos.x, 0.0f, bowlPos.z) - transform().Forward() * eatDistance);
    StartEating();
}

void CatCtrl_AI::StartEating() {
    SetMotion(CatAnim::EAT);
    if (voiceManagerScript) voiceManagerScript->PlayDrink();
    Invoke(kEatingTime, [this] {
        if (platform::GameObject* bowl = food.Get()) engine().Destroy(bowl);
        food.Reset();
        if (catParameter) catParameter->FinishEating();
        if (actionController) actionController->canLitter = true;
        if (voiceManagerScript) {
            voiceManagerScript->Stop();
            voiceManagerScript->PreMeow(false);
        }
        if (IsDog()) {
            ReturnStill(ReturnStillMode::StandSit);
        } else {
            SetMotion(CatAnim::EAT_WASH);
            // The state stays Feed while the cat washes, so StillStep cannot choose something new.
            // From the first bite to rest a cat takes 10 + 3.5 = 13.5 seconds.
            Invoke(kWashTime, [this] { EatToStill(); });
        }
    });
}

// Lighter than ReturnStill: it leaves the motion and the agent alone. After a meal that is enough,
// because FeedStep has already stopped the agent.
void CatCtrl_AI::EatToStill() {
    state = State::Still;
    elapsedTime = 0;
    if (catAI_Stroll) catAI_Stroll->type = CatAI_Stroll::Type::None;
}

void CatCtrl_AI::OnPat() {
    if (catAI_Stroll) catAI_Stroll->type = CatAI_Stroll::Type::None;
    state = State::Pat;
    elapsedTime = 0;
    StopAgent();
    SetMotion(IsDog() ? CatAnim::STAND : CatAnim::PAT_ENTRY);
}

// The clock runs from OnPat, and neither LieAtPat nor StandAtPat restarts it, so 12 seconds is the
// limit for the whole pat.
void CatCtrl_AI::PatStep(float dt) {
    elapsedTime += dt;
    if (elapsedTime >= TRY_REACH_TIME) ReturnStill(ReturnStillMode::StandSit);
}

void CatCtrl_AI::LieAtPat() {
    if (IsDog()) {
        RandomStandSit();
        return;
    }
    SetMotion(CatAnim::PAT_LIE);
    TransMethod::RandomRotate(transform());
}

void CatCtrl_AI::StandAtPat() {
    if (!IsDog()) SetMotion(CatAnim::PAT_STAND);
}

void CatCtrl_AI::LookingAtBall(platform::GameObject& ball) {
    // Only a resting pet takes up a ball; one that is eating, called or doing a trick is not
    // interrupted.
    if (state != State::Still || ignoreMovingItem) return;
    if (catAI_Stroll) catAI_Stroll->type = CatAI_Stroll::Type::None;
    state = State::Stroll;
    if (catAI_Stroll) catAI_Stroll->Start_Ball_Thrown(ball);
}

// --- state changes ---

void CatCtrl_AI::PreAction() {
    if (catAI_Stroll) catAI_Stroll->type = CatAI_Stroll::Type::None;
    state = State::Action;
    elapsedTime = 0;
}

// Unlike PreAction this leaves elapsedTime running, so a caller that wants a fresh time limit has
// to reset it.
void CatCtrl_AI::UpdateState(State s) {
    state = s;
    if (catAI_Stroll) catAI_Stroll->type = CatAI_Stroll::Type::None;
}

// Leaves the agent stopped and at speed 0, so the next excursion must release it and set a speed,
// as StartMoving and Start_Chodai do. A caller that has already chosen the animation passes
// NoMotionChange to keep it.
void CatCtrl_AI::ReturnStill(ReturnStillMode mode) {
    if (catAI_Stroll) catAI_Stroll->type = CatAI_Stroll::Type::None;
    state = State::Still;
    elapsedTime = 0;
    StopAgent();
    if (agent) agent->SetSpeed(0.0f);
    SetIgnoreMovingItem();
    switch (mode) {
        case ReturnStillMode::NoMotionChange: break;
        case ReturnStillMode::ChangePosture: ChangePosture(); break;
        case ReturnStillMode::StandSit:
            if (IsDog())
                SetMotion(CatAnim::STAND);
            else
                RandomStandSit();
            break;
    }
}

bool CatCtrl_AI::IsStateStroll_Ball() const {
    return state == State::Stroll && catAI_Stroll && catAI_Stroll->type == CatAI_Stroll::Type::Ball;
}

// A pet whose setter or body is not there yet counts as a cat.
bool CatCtrl_AI::IsDog() const { return catSetter && catSetter->catBody && catSetter->catBody->IsDog(); }

// --- moving ---

void CatCtrl_AI::MoveWP(const glm::vec3& pos) {
    if (platform::GameObject* w = wp.Get()) {
        w->transform().SetPosition(pos);
        moveTarget = w;
    }
}

void CatCtrl_AI::StartMoving(float speed) {
    if (agent) agent->SetStopped(false);
    SetSpeed(speed);
}

// The level caps the requested speed at 0.1 per level plus 0.1. A call asks for 0.5: at level 1
// the pet comes at 0.2, and from level 4 on at the full 0.5.
void CatCtrl_AI::SetSpeed(float max) {
    if (!agent) return;
    const int level = catParameter ? catParameter->level : 1;
    agent->SetSpeed(std::min(max, 0.1f * static_cast<float>(level) + 0.1f));
}

// MatchGaitToPace reads a stopped agent as not under way, so a pet halted here is not taken for
// one that is held up.
void CatCtrl_AI::StopAgent() {
    if (!agent) return;
    agent->SetVelocity(glm::vec3(0.0f));
    agent->SetStopped(true);
}

// Plain distance, height included, unlike the height-adjusted one used towards the player and the
// bowl. A waypoint that is gone is never near.
bool CatCtrl_AI::IsNearWP() const {
    const platform::GameObject* w = wp.Get();
    return w && glm::distance(transform().Position(), w->transform().Position()) < kNearWP;
}

// Not a plain query: on true the pet has already been sent back to rest, so the caller must leave
// its own step. The clock is not advanced here; the caller has to add to elapsedTime.
bool CatCtrl_AI::IsOverReachTime() {
    if (elapsedTime < TRY_REACH_TIME) return false;
    ReturnStill(ReturnStillMode::StandSit);
    return true;
}

void CatCtrl_AI::ProlongStillWaitTime_SelfAndOther(CatCtrl_AI& otherCatCtrl) {
    auto& rand = engine().Rand();
    stillWaitTime = rand.Range(10.0f, 14.0f);
    // If the other pet makes the same call in return, the flag set here keeps this pet's wait from
    // being drawn a second time. StillStep clears it when the rest ends.
    if (!otherCatCtrl.stillWaitTimeProlonged) {
        otherCatCtrl.stillWaitTime = rand.Range(10.0f, 14.0f);
        stillWaitTimeProlonged = true;
    }
}

void CatCtrl_AI::SmoothLookAt(const glm::vec3& target) {
    glm::vec3 dir = target - transform().Position();
    dir.y = 0;
    // Standing on the target there is no way to face; keep the current heading.
    if (glm::length(dir) < 0.00001f) return;
    const glm::quat look = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
    // Turns by a share of the angle still left: at a frame of 0.02 seconds that is a tenth. The
    // upper limit matters from 0.2 seconds on, where the turn would otherwise overshoot.
    const float t = std::clamp(5.0f * engine().Time().deltaTime, 0.0f, 1.0f);
    transform().SetRotation(glm::slerp(transform().Rotation(), look, t));
}

// --- head turning ---

bool CatCtrl_AI::NotUseLookIK() const {
    // True means the head must not follow anything. A size-change action and the moment of falling
    // asleep override whatever the state would allow.
    if ((actionController && actionController->onSizeChangeAction) || temporalStopLookIK) return true;
    switch (state) {
        case State::Still:
        case State::Pat: return IsNotUseLookIKMotion();
        // Of the strolls, only one after a ball lets the head follow.
        case State::Stroll: return !(catAI_Stroll && catAI_Stroll->type == CatAI_Stroll::Type::Ball);
        default: return true;
    }
}

bool CatCtrl_AI::IsNotUseLookIKMotion() const { return catAnim && catAnim->IsOffLookIKMotion(); }

// --- contacts ---

void CatCtrl_AI::OnTriggerEnter(platform::Collider& other) { Arrived(other.gameObject()); }

void CatCtrl_AI::OnCollisionEnter(platform::Collision& collision) { Arrived(collision.gameObject()); }

void CatCtrl_AI::Arrived(platform::GameObject& other) {
    if (other.CompareTag("Waypoint")) {
        // Pets can cross each other's waypoints; only the pet's own one counts as an arrival.
        if (wp.Get() != &other) return;
        if (state == State::Action) {
            // The same waypoint serves tricks and strolls, so the state decides which of the two
            // is told.
            if (actionController) actionController->Collided_WPinAction();
        } else if (state == State::Stroll && catAI_Stroll && catAI_Stroll->type == CatAI_Stroll::Type::NoSpecific) {
            catAI_Stroll->Collided_WP_NoSpecific();
        }
    } else if (other.CompareTag("Ball")) {
        if (catAI_Stroll) catAI_Stroll->Collided_Ball(other);
    }
}

void CatCtrl_AI::SetMotion(std::string_view motion) {
    if (catAnim) catAnim->SetAnim(motion);
}

}  // namespace purr
