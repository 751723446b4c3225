// online — the online scene's one registry of shared references; the objects the service spawns
// (every avatar, every player's sender) find it when they start.
#pragma once

#include "platform/resources/Resources.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Joystick.h"

namespace purr {

class ActBtn_Online;
class ChatManager;
class DiceStep;
class EmojiContainer;
class MotionDialog;
class PlayerListDialog;
class MainCamParent_TP;
class RPCSender;
class SE_Online;
class UIinOnline;
class WorkBtn;
class WorkManager;

class AssetContainer_Online : public platform::Component {
public:
    platform::GameObject* player = nullptr;  // the local player's avatar
    MainCamParent_TP* mcp = nullptr;
    platform::Joystick* leftStick = nullptr;
    platform::GameObject* mainCam = nullptr;
    platform::GameObject* mainCamParent = nullptr;
    UIinOnline* uiInOnline = nullptr;
    SE_Online* se_Online = nullptr;
    RPCSender* rpcSender = nullptr;
    DiceStep* diceStep = nullptr;  // when the stage has one
    WorkManager* workManager = nullptr;
    WorkBtn* workBtn = nullptr;
    const platform::Prefab* actionEffect = nullptr;  // the burst of a transformation
    const platform::Prefab* bowl = nullptr;          // what the food transformation turns into
    ChatManager* chatManager = nullptr;
    PlayerListDialog* playerListDialog = nullptr;
    EmojiContainer* emojiContainer = nullptr;
    ActBtn_Online* actBtn = nullptr;
    MotionDialog* motionDialog = nullptr;
    const platform::Prefab* namePlate = nullptr;         // over the other players' pets
    platform::GameObject* namePlateRoot = nullptr;       // the screen layer the plates hang in
    const platform::Prefab* perceptionCollider = nullptr;  // every avatar's sight of the others' heads

    void SetPlayerRefs(platform::GameObject& avatar) { player = &avatar; }

    static AssetContainer_Online* Find(platform::Engine& e) { return e.FindObjectOfType<AssetContainer_Online>(); }
};

}  // namespace purr
