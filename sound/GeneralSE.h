// sound — the effects of the play scene and the dress-up editor.
#pragma once

#include <array>
#include <string_view>

#include "sound/SE_Common.h"

namespace purr {

struct GeneralSENames {
    static constexpr std::array<std::string_view, 11> names = {
        "LevelUp", "LearnAction", "ChangeBtn", "SwitchCamBtn", "Bonus",      "Door",
        "HoldItem", "Throw",      "SerifAdd",  "SerifDelete",  "SerifEdit"};
};

class GeneralSE : public SE_Table<GeneralSENames> {
public:
    static constexpr double kLevelUpDelay = 0.7;  // seconds after the level changes
    // "LevelUp" a little later, once the level-up message is up.
    void PreLevelUp();
    void PlayLevelUp() { Play("LevelUp"); }
};

}  // namespace purr
