// mission — the course's screen: the pre-start card, the play controls (sticks, jump, hint,
// pause, home, the score and the radar), the pause card and the result.
#pragma once

#include <memory>

#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widget.h"

namespace purr {

class CatCtrl_TP;
class MissionManager;

class UIinMission : public platform::Component {
public:
    CatCtrl_TP* catController = nullptr;
    platform::Label* directionTxt = nullptr;
    platform::Label* dispScore = nullptr;
    platform::Label* dispMissionName = nullptr;
    platform::Image* targetImage_direction = nullptr;
    platform::Image* targetImage_score = nullptr;
    platform::GameObject* clearTxt = nullptr;
    platform::GameObject* pauseBtn = nullptr;
    platform::GameObject* homeBtn = nullptr;  // the play screen's own; the pause card has one too
    platform::GameObject* preStartUIHolder = nullptr;
    platform::GameObject* playUIHolder = nullptr;
    platform::GameObject* pauseUIHolder = nullptr;
    platform::GameObject* resultUIHolder = nullptr;
    platform::Label* resultCoinTxt = nullptr;
    MissionManager* missionManager = nullptr;
    platform::GameObject* loadingPanel = nullptr;
    std::shared_ptr<platform::AsyncOperation> async;  // the play scene, held until home

    void StartBtn();
    void JumpBtn();
    void HomeBtn();
    void PauseBtn();
    void ResumeBtn();
    void SetTargetImage(platform::TextureRef picture);
    void SetMissionName(const std::string& name);
    void SetScore(int score, int goal);
    void ShowClearText();
    void ShowResult(int resultCoin);
    bool Paused() const { return paused_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetPaused(bool paused);
    bool paused_ = false;
};

}  // namespace purr
