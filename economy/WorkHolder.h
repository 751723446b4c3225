// economy — a job spot: a ring on the floor with the pet's name over it. Walking into its trigger
// (tagged "WorkHolder") shows the work button; the job pays `rewardAmount` coin units.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/Work.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/WeakRef.h"

namespace purr {

namespace platform {
class Label;
}

class WorkHolder : public platform::Component {
public:
    static constexpr int BASE_REWARD = 100;     // coin units: 10 shown coins
    static constexpr int SCRATCH_REWARD = 300;
    static constexpr int CHARA_REWARD = 400;    // a massage or a pounding of a visitor

    platform::GameObject* canvas = nullptr;  // what floats over the spot, turned to the camera
    platform::WeakRef<platform::GameObject> cam;
    platform::Label* nameTxt = nullptr;
    Work::Type type = Work::Type::NotSpec;
    std::vector<std::shared_ptr<const platform::Prefab>> dishes;  // in order; the index sets the pay
    platform::WeakRef<platform::GameObject> targetObj;  // a visitor, a post, or the dish to eat
    int rewardAmount = BASE_REWARD;
    int dishIndex = -1;

    void Init(const std::string& name, platform::GameObject* camera, Work::Type workType);
    // The kind and the pay, drawn once (the start step runs it; safe to call again).
    void Decide();
    bool Decided() const { return decided_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool decided_ = false;
};

}  // namespace purr
