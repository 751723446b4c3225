// economy — the button that shows while the pet stands in a job spot, with the job's picture and
// its pay; pressing it starts the job.
#pragma once

#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr {

namespace platform {
class Button;
class Label;
}  // namespace platform
class WorkHolder;
class WorkManager;

class WorkBtn : public platform::Component {
public:
    platform::WeakRef<WorkHolder> currentWorkHolder;
    platform::Button* icon = nullptr;        // the button; its picture is the job's
    platform::Label* rewardTxt = nullptr;    // "+ 10" under the picture
    platform::TextureRef sp_sleep, sp_eat, sp_scratch, sp_massage, sp_pound;
    WorkManager* workManager = nullptr;

    void Show(WorkHolder& workHolder);
    void Hide();
    void OnClick();
    bool Showing() const;
};

}  // namespace purr
