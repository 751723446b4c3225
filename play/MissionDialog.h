// play — the mission courses: course i opens once the player has cleared the one before it.
#pragma once

#include <string>
#include <vector>

#include "core/DialogCommon.h"
#include "mission/MissionStageGenerator.h"

namespace purr::platform {
class Button;
}

namespace purr {

class UIinPlay;

class MissionDialog : public DialogCommon {
  public:
    std::vector<platform::Button*> col_F_Btns;  // course 1 first
    UIinPlay* uiInPlay = nullptr;               // whose loading panel covers the load
    // The course handed to the mission scene (the stage generator's own).
    inline static std::string& shareLvName = MissionStageGenerator::shareLvName;

    void ToMissionBtn(const std::string& lvName);

  protected:
    void Start() override;
};

}  // namespace purr
