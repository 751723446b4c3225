// online — the dice step of the room's stage: stepped on, it rolls for 3 seconds, flickering
// numbers, and stops on the result that came with the "StartRoll" call, the same on every client.
// A roll that arrives while it is rolling is refused.
#pragma once

#include <array>
#include <string_view>

#include "platform/render/MeshRenderer.h"
#include "platform/ui/Widget.h"
#include "sound/SE_Common.h"

namespace purr {

struct DiceStepSENames {
    static constexpr std::array<std::string_view, 4> names = {"Roll", "ResultNomal", "ResultHigh", "ResultLow"};
};

class DiceStepSE : public SE_Table<DiceStepSENames> {
public:
    static constexpr const char* ROLL = "Roll";
    static constexpr const char* RESULT_NORMAL = "ResultNomal";
    static constexpr const char* RESULT_HIGH = "ResultHigh";
    static constexpr const char* RESULT_LOW = "ResultLow";
};

class DiceStep : public platform::Component {
public:
    platform::MeshRenderer* mr_step = nullptr;
    std::shared_ptr<platform::Material> mat_stepOriginal;
    std::shared_ptr<platform::Material> mat_rolling;
    bool rolling = false;
    int result = 0;
    platform::Label* resultTxt = nullptr;
    float elapsedTime = 0;
    float intervalRollingDisp = 0.1f;
    float rollSeconds = 3.0f;
    DiceStepSE* diceStepSE = nullptr;
    platform::Transform* dice = nullptr;  // the big die, which tumbles while it rolls
    float diceSpinDegrees = 540.0f;       // per second
    int refusedRolls = 0;  // rolls that came while rolling

    // False when refused (already rolling).
    bool StartRoll(int result);
    bool Rolling() const { return rolling; }
    void FinishRoll();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace purr
