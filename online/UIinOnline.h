// online — the player's screen in the room: the own pet's status line, the jump and home
// buttons, the controls that step aside while the pet works, the toast of a heart that arrived,
// and the plates over the other players' pets.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/Widget.h"

namespace purr {

class CatCtrl_Online;
class EmojiBG;
class TransitToPlay;

class UIinOnline : public platform::Component {
public:
    platform::GameObject* safeAreaPanel = nullptr;
    CatCtrl_Online* catCtrl_Online = nullptr;
    platform::GameObject* connectingPanel = nullptr;
    platform::Label* playerNameTxt = nullptr;
    platform::Label* playerSexLevelTxt = nullptr;
    TransitToPlay* transitToPlay = nullptr;
    // The first keeps showing and only stops taking touches; the others hide.
    std::vector<platform::GameObject*> operateObjs;
    const platform::Prefab* heartToast = nullptr;

    void HideConnectingPanel();
    void JumpBtn();
    void HomeBtn();
    void DispOperateObjs(bool on);
    bool OperateObjsShown() const { return operateShown_; }
    void ShowHeartSender(const std::string& senderName, const platform::Color& color);

protected:
    void Start() override;

private:
    bool operateShown_ = true;
};

// The toast of a heart that arrived: the sender's name rising for two seconds.
class GetToast : public platform::Component {
public:
    static constexpr float DUR = 2.0f;
    platform::Label* toastTxt = nullptr;
    float upSpeed = 15.0f;
    platform::Widget* rt = nullptr;

    void Init(const std::string& text, const platform::Color& color);

protected:
    void Start() override;
    void Update() override;
};

// The plate over another player's pet: name, level, sex and the two emoji balloons. It hangs
// under the screen's plate layer and follows its pet; it goes when the pet goes.
class UIinCatOnline : public platform::Component {
public:
    static constexpr float ABOVE = 0.12f;  // over the top of the pet, for a grown one
    // The top of a pet's ears at this scale.
    static float TopOf(float size) { return 0.2f * size; }
    platform::GameObject* mainCam = nullptr;
    platform::Label* nameTxt = nullptr;
    platform::Label* levelTxt = nullptr;
    platform::Label* sexTxt = nullptr;
    EmojiBG* emojiIcon = nullptr;
    EmojiBG* emojiWord = nullptr;
    platform::WeakRef<platform::GameObject> pet;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Place();
};

}  // namespace purr
