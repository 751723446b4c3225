// play — the two views of the play scene: through the player's eyes, or the orbit camera round
// the locked pet. The view outlives the scene, so a reload opens where the player left.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace purr {

class SE_Common;
class DialogCommon;

class SwitchCam : public platform::Component {
  public:
    enum class View { Player = 0, Cam = 1 };
    static inline View view = View::Player;

    platform::GameObject* catCam = nullptr;     // the pet camera rig
    platform::GameObject* playerCam = nullptr;  // carries the player's listener
    platform::GameObject* camIcon = nullptr;    // on the view button in the pet view
    platform::GameObject* manIcon = nullptr;    // on the view button in the player view
    platform::GameObject* zoomStick = nullptr;
    platform::GameObject* zoomBtn = nullptr;
    platform::GameObject* moveStick = nullptr;
    platform::GameObject* lookAtCatBtn = nullptr;
    platform::GameObject* playerControls = nullptr;  // the player view's own buttons
    platform::GameObject* playerFigure = nullptr;    // seen only from the pet camera: our eyes sit inside it
    DialogCommon* controlsDialog = nullptr;
    SE_Common* generalSE = nullptr;

    // Bound to the view button.
    void SwitchBtn();
    void SetView(View next);

  protected:
    void Start() override;
};

}  // namespace purr
