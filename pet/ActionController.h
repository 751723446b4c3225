// pet — a pet's tricks: learning a new one as it grows, picking one by itself, the one the player
// asks for from the trick menu, timing it and ending it. Simple tricks are a motion, a spin or a
// change of size or looks (which stays until the next trick starts); tricks that walk somewhere
// or run a little program of their own are handed to a trick behaviour (IndiAction).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "pet/CatCtrl_AI.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/WeakRef.h"

namespace purr {

namespace platform {
class MeshRenderer;
class NavAgent;
}  // namespace platform
class CatAnim;
class CatBody;
class CatParameter;
class CatSetter_Play;
class IndiAction;
class PlaceItemRefs;

class ActionController : public platform::Component {
  public:
    CatSetter_Play* catSetter = nullptr;
    CatBody* catBody = nullptr;
    CatCtrl_AI* catCtrl_AI = nullptr;
    CatParameter* catParameter = nullptr;
    platform::NavAgent* agent = nullptr;
    CatAnim* catAnim = nullptr;
    platform::GameObject* exclamation = nullptr;
    float rotateSpeed = 0.0f;  // degrees a second about the vertical while a trick spins the pet
    std::shared_ptr<const platform::Prefab> actionEffect;  // the puff of a change of form; a plain one when unset
    PlaceItemRefs* placeItemRefs = nullptr;
    std::vector<int> gotActions;  // working copy of the learned list
    bool moving = false;          // a trick behaviour is walking the pet somewhere
    bool canLitter = false;       // a meal was eaten: the litter trick may run by itself
    platform::WeakRef<platform::GameObject> food;           // the decoy bowl of ChangeFood
    std::shared_ptr<const platform::Prefab> foodTemplate;   // its model; the milk bowl when unset
    bool hairChanged = false;
    int currentId = -1;
    float duration = 10.0f;
    bool onSizeChangeAction = false;
    std::unique_ptr<IndiAction> indiAction;
    bool flying = false;

    // How long a walking trick may take to reach its target before the pet gives up (the walks
    // that do not count the trick's own time would otherwise go on for ever against a wall).
    static constexpr float REACH_TIME = CatCtrl_AI::TRY_REACH_TIME;

    ActionController();
    ~ActionController() override;

    // The pet's own choice when its rest picks a trick: learn one if it may, else perform one.
    void AutoAction();
    // Starts trick `id`; `isAuto` when the pet chose it itself.
    void ExeAction(int id, bool isAuto);
    // Ends the running trick and returns to rest; `manual` when the player ended it.
    void FinishAction(bool manual, CatCtrl_AI::ReturnStillMode stillMode);

    std::vector<int> GetGotActionList() const;
    bool CannotLearn();
    std::vector<int> GetCanLearnList() const;
    bool CannotLearnForSpecies(int num) const;
    void LearnNewAction(int newAction);
    std::string GetLearnMes(int newAction) const;
    void ExeAction_Random();
    void HideExclamation();

    // --- form changes ---
    void RestoreForm();
    void ChangeSize(bool changeOnlyBody, float size);
    void Paper();
    void Floating();
    void Teleport();
    void EmitActionParticle();

    // --- for the trick behaviours ---
    void StartMove(const glm::vec3& target);
    void FinishMove();
    void DirectMove(const glm::vec3& pos);
    void SetDuration(float d) { duration = d; }
    void SwitchNMA(bool state);
    // The trick's own clock: FinishAction (not manual, StandSit) once `duration` has passed.
    void TimeCount(float dt);
    // The pet reached its own waypoint during a walking trick.
    void Collided_WPinAction();

    // Whether the place item registry holds at least one of each.
    bool HasScratchPole() const;
    bool HasLitterBox() const;
    bool HasBed() const;
    bool HasRug() const;
    bool HasRoomba() const;
    int CatIndex() const;
    bool IsDog() const;

  protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnCollisionEnter(platform::Collision& collision) override;
    void OnDestroy() override;

  private:
    void Touched(platform::GameObject& other);
    // Drops the running behaviour after its Finish; the pet left the trick some other way.
    void DropIndiAction();
    bool FurHidden() const;
    void SetFurShown(bool shown);
    void SetMotion(const char* motion);
    float reachTime_ = 0.0f;  // seconds of the current walk to a target
    std::vector<platform::WeakRef<platform::MeshRenderer>> hiddenParts_;  // while invisible
};

}  // namespace purr
