// economy — runs a job: the pet is placed at what it works on and plays the job's motion while the
// bar fills; then the pay is added, the spot goes and one job of the half-day is used.
#pragma once

#include <string_view>

#include "economy/Work.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr {

class AssetContainer_Online;
class CatCtrl_Online;
class CatSetter_Online;
class SE_Online;
class UIinOnline;
class WorkBar;
class WorkBtn;
class WorkCoinTxt;
class WorkHolder;

class WorkManager : public platform::Component {
public:
    static constexpr float SLEEP_DURATION = 3.0f;
    static constexpr float WORK_DURATION = 5.0f;

    AssetContainer_Online* container = nullptr;
    WorkBtn* workBtn = nullptr;
    platform::WeakRef<platform::GameObject> targetObj;  // the dish being eaten
    bool working = false;
    WorkCoinTxt* workCoinTxt = nullptr;
    SE_Online* se_Online = nullptr;
    WorkBar* workBar = nullptr;
    UIinOnline* uiInOnline = nullptr;

    // The job running now (its kind and pay are kept: the spot may go before the end).
    Work::Type currentType = Work::Type::NotSpec;
    int currentReward = 0;

    void StartWork();
    void FinishWork();
    void StartSleep();
    void StartEat();
    void StartScratch();
    void StartMassage();
    void StartPound();
    void FinishEat();
    void FinishChara();
    void ProcessGetCoin(int amount);
    void DecrementWorkCount();
    void SetMotionOnline();
    // Jumping, or the move stick pushed.
    bool Moving() const;

protected:
    void Update() override;

private:
    void ExeManual(std::string_view motion);
    platform::Transform* Player() const;
    float PlayerScale() const;
    void PlacePlayer(const glm::vec3& position, const glm::quat& rotation);

    CatSetter_Online* catSetter_ = nullptr;
    CatCtrl_Online* catCtrl_ = nullptr;
    platform::WeakRef<WorkHolder> holder_;
    platform::WeakRef<platform::GameObject> chara_;
    bool manualPose_ = false;  // a job's motion holds until the stick moves the pet again
};

}  // namespace purr
