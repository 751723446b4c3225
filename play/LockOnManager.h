// play — which pet the player looks after now (the locked pet), and the care panel that goes with
// it: each frame the call, feed, pat and trick buttons follow the locked pet's state and distance;
// the buttons call, feed, pat, stop patting, start or end a trick and change the locked pet.
#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace purr {

namespace platform {
class Camera;
class Label;
class Slider;
}  // namespace platform
class CatGenerator;
class CatParameter;
class DialogCommon;
class PlayerTouch;
class SE_Common;
class SelectActionDialog;

class LockOnManager : public platform::Component {
  public:
    static constexpr float kNearMargin = 0.025f;  // over the level's near distance, still "near"
    static constexpr int kDryFoodLevel = 7;       // from here a pet gets dry food instead of milk
    static constexpr float kBowlAhead = 0.357f;   // where the bowl lands in front of the player

    platform::GameObject* player = nullptr;
    std::shared_ptr<const platform::Prefab> milkBowlTemplate;     // root carries a Food
    std::shared_ptr<const platform::Prefab> dryFoodBowlTemplate;  // root carries a Food
    platform::GameObject* changeBtn = nullptr;
    platform::GameObject* callBtn = nullptr;
    platform::GameObject* feedBtn = nullptr;
    platform::GameObject* patBtn = nullptr;
    platform::GameObject* finishPatBtn = nullptr;
    platform::GameObject* touchMeTxt = nullptr;  // sits over the pet while it waits to be stroked
    platform::GameObject* actionBtn = nullptr;
    platform::GameObject* actionStartTxt = nullptr;
    platform::GameObject* actionEndTxt = nullptr;
    SelectActionDialog* selectActionDialog = nullptr;
    platform::Slider* missionSlider = nullptr;
    DialogCommon* missionDialog = nullptr;  // closed when another pet is locked
    CatGenerator* catGenerator = nullptr;
    platform::GameObject* lockedCat = nullptr;  // the locked pet's holder
    platform::Label* nameTxt = nullptr;
    SE_Common* generalSE = nullptr;
    platform::Camera* playerCam = nullptr;
    platform::Camera* catCam = nullptr;
    PlayerTouch* playerTouch = nullptr;
    DialogCommon* serifManageDialog = nullptr;  // the speech lines dialog, reached from the trick rows

    void SetName(const CatParameter& catParameter);
    // Locks the next pet in spawn order (the first after the last) and turns to it.
    void ChangeBtn();
    void ChangeCat(platform::GameObject& nextCat);
    // Turns the player to face the locked pet, about the vertical axis only.
    void LookAtCat();
    void CallBtn();
    void FeedBtn();
    void PatBtn();
    void FinishPatBtn();
    void ActionBtn();
    void ShowPatBtn();
    // The call, feed and pat part of the panel for a resting or walking pet of `level`.
    void CommonPartStillStroll(int level);

    // Whether the locked pet stands within the near distance of its level (+ kNearMargin).
    bool IsNear(int level) const;
    // The camera the player sees through now: the pet camera while it is on.
    platform::Camera* ActiveCamera() const;
    // The panel from the locked pet's state, as each frame does.
    void RefreshPanel();

  protected:
    void Start() override;
    void Update() override;

  private:
    bool namePending_ = false;  // the locked pet had not read its record yet when we started
};

}  // namespace purr
