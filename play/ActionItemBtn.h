// play — a row of the trick menu: the trick's name and icon (and the fast badge for the two fast
// tricks). Pressed, it starts the trick on the locked pet, or ends the one it is doing; the row of
// "Learn words" opens the pet's speech lines instead.
#pragma once

#include <string>

#include "core/ListItem.h"
#include "platform/render/Texture.h"

namespace purr {

namespace platform {
class Image;
class Label;
class GameObject;
}  // namespace platform
class LockOnManager;

class ActionItemBtn : public ListItem {
  public:
    platform::Label* nameTxt = nullptr;
    platform::Image* icon = nullptr;
    platform::GameObject* fastIcon = nullptr;
    LockOnManager* lockOnManagerScript = nullptr;

    void Initialize(int actionId, const std::string& dispName, platform::TextureRef sprite);
    void OnClick() override;
    void OpenSerifManagerDialog();
    void ExeAction();
};

}  // namespace purr
