// play — where to go: the room or the yard (whichever this is not), the online room, and the
// region the online room is looked for in.
#pragma once

#include "core/DialogCommon.h"
#include "platform/ui/Widget.h"

namespace purr {

class UIinPlay;
class Connect;
class FailToConnect;

class MoveDialog : public DialogCommon {
  public:
    platform::GameObject* toRoomBtn = nullptr;
    platform::GameObject* toYardBtn = nullptr;
    platform::Label* regionTxt = nullptr;  // on the region button
    UIinPlay* uiInPlay = nullptr;
    Connect* connect = nullptr;
    FailToConnect* failToConnect = nullptr;
    float lagToChangeLocation = 0.6f;  // lets the door sound play over the cover before the load
    bool hereIsYard = true;

    void SwitchLocation();
    void OnlineBtn();
    // The region button's label, after a change of region.
    void ShowRegion(int region);

  protected:
    void Start() override;
};

}  // namespace purr
