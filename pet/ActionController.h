// pet — runs a pet's tricks. For now a pet that picks a trick on its own only settles back to
// rest; the trick book and the tricks themselves come in with their own work.
#pragma once

#include "pet/CatCtrl_AI.h"
#include "platform/scene/Component.h"

namespace purr {

class ActionController : public platform::Component {
  public:
    CatCtrl_AI* catCtrl = nullptr;
    bool canLitter = false;           // a meal was eaten: the litter trick may run by itself
    bool onSizeChangeAction = false;  // a trick that changes the body's size is on
    int runningActionId = -1;         // the trick being performed, or -1

    // The pet's own choice of a trick while resting.
    void AutoAction();
    // A trick picked from the trick menu.
    void ExeAction(int actionId);
    // Ends the running trick (by the trick button when `manual`) and returns the pet to rest.
    void FinishAction(bool manual, CatCtrl_AI::ReturnStillMode stillMode);
    // The pet reached its own waypoint during a walking trick.
    void Collided_WPinAction() {}

  protected:
    void Start() override;
};

}  // namespace purr
