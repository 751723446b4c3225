// play — the mission courses: course i opens once the player has cleared the one before it.
#pragma once

#include <string>
#include <vector>

#include "core/DialogCommon.h"

namespace purr::platform {
class Button;
}

namespace purr {

class UIinPlay;

class MissionDialog : public DialogCommon {
  public:
    std::vector<platform::Button*> col_F_Btns;  // course 1 first
    UIinPlay* uiInPlay = nullptr;               // whose loading panel covers the load
    // The course handed to the mission scene; held here until the course builder arrives to own it.
    inline static std::string shareLvName;

    void ToMissionBtn(const std::string& lvName);

  protected:
    void Start() override;
};

}  // namespace purr
