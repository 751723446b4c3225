// pet — a pet's own life: rests, picks something to do, comes when called, eats, is patted, begs.
// Strolls and tricks run in their own components and hand control back through ReturnStill.
// Every excursion gives up after TRY_REACH_TIME seconds and the pet rests where it is.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/WeakRef.h"

namespace purr {

namespace platform {
class NavAgent;
}
class ActionController;
class CatAI_Stroll;
class CatAnim;
class CatParameter;
class CatSetter_Play;
class PunchNearObj;
class SerifGenerator;
class VoiceManager;

class CatCtrl_AI : public platform::Component {
  public:
    enum class State { Still = 0, Stroll = 1, Action = 2, Call = 3, Feed = 4, Pat = 5, Chodai = 6 };
    enum class ReturnStillMode { StandSit = 0, NoMotionChange = 1, ChangePosture = 2 };

    CatAI_Stroll* catAI_Stroll = nullptr;
    platform::WeakRef<platform::GameObject> moveTarget;  // own waypoint, another pet's front point, a ball
    std::shared_ptr<const platform::Prefab> waypointTemplate;  // tagged "Waypoint"; a bare trigger when unset
    platform::WeakRef<platform::GameObject> wp;                // this pet's own waypoint
    CatSetter_Play* catSetter = nullptr;
    CatAnim* catAnim = nullptr;
    platform::GameObject* player = nullptr;
    VoiceManager* voiceManagerScript = nullptr;
    bool movingToEat = false;
    platform::WeakRef<platform::GameObject> food;
    platform::NavAgent* agent = nullptr;
    CatParameter* catParameter = nullptr;
    bool criedInChodai = false;
    float nearDistance = 0.0f;  // set from the level whenever begging starts
    platform::WeakRef<platform::GameObject> lockedDrone;  // written by the drone that chose this pet
    ActionController* actionController = nullptr;
    PunchNearObj* punchNearCat = nullptr;
    SerifGenerator* serifGenerator = nullptr;
    static constexpr float TRY_REACH_TIME = 12.0f;
    State state = State::Still;
    float elapsedTime = 0.0f;
    float stillWaitTime = 0.0f;
    bool ignoreMovingItem = false;
    bool stillWaitTimeProlonged = false;
    bool temporalStopLookIK = false;

    // --- entry points for the player's care, toys and other behaviours ---
    void OnCall();
    void OnFeed(platform::GameObject& f);
    void OnPat();
    void LieAtPat();
    void StandAtPat();
    void LookingAtBall(platform::GameObject& ball);
    void SetDrone(platform::GameObject* drone) { lockedDrone = drone; }
    void PreAction();
    void UpdateState(State s);
    void ReturnStill(ReturnStillMode mode);
    void EatToStill();

    bool IsStateStill() const { return state == State::Still; }
    bool IsStateStroll() const { return state == State::Stroll; }
    bool IsStateAction() const { return state == State::Action; }
    bool IsStateStroll_Ball() const;
    bool IsDog() const;

    void MoveWP(const glm::vec3& pos);
    void SetMoveTarget(platform::GameObject* t) { moveTarget = t; }
    void StartMoving(float speed);
    void SetSpeed(float max);
    bool IsNearWP() const;
    bool IsOverReachTime();
    bool IsNearPlayer() const;
    void ProlongStillWaitTime_SelfAndOther(CatCtrl_AI& otherCatCtrl);
    void SmoothLookAt(const glm::vec3& target);
    void JumpMotion(bool cry);
    bool NotUseLookIK() const;
    bool IsNotUseLookIKMotion() const;
    float GenerateStillWaitTime();
    void SetIgnoreMovingItem();

    // The random choices of a rest, reachable on their own for the play scene's tools.
    bool CanChodai() const;
    bool JumpedToDrone();
    void EnterRandomBehavior();
    void ChangePosture();
    void ChangeMotion();
    void PreEnter_Stroll();
    void Start_Chodai();
    void RandomStandSit();

    // The state's member name ("Still", "Stroll", ...), for dumps and logs.
    static std::string_view StateName(State s);

  protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnCollisionEnter(platform::Collision& collision) override;
    void OnDestroy() override;

  private:
    glm::vec3 ComeToSpot() const;  // where a called or begging pet heads: just before the player
    void MakeWP();
    void StillStep(float dt);
    void CallStep(float dt);
    void FeedStep(float dt);
    void PatStep(float dt);
    void ChodaiStep();
    void StartEating();
    void Arrived(platform::GameObject& other);
    void StopAgent();
    void SetMotion(std::string_view motion);
    void MatchGaitToPace(float dt);
    // A pet held up on its way (a ball against the fence, a crowd) stands instead of running on
    // the spot, and takes up its gait again once it gets going.
    // The gait belongs to the excursion it was taken from: a new state (a call, a meal) or a new
    // kind of walk sets its own and must not get the old one back.
    bool standingIn_ = false;
    float heldUpTime_ = 0.0f;
    std::string gait_;
    State gaitState_ = State::Still;
    int gaitStroll_ = 0;
};

}  // namespace purr
