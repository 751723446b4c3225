// sound — the effects of the online room ("Get" also ends a work in the play scene).
#pragma once

#include <array>
#include <string_view>

#include "sound/SE_Common.h"

namespace purr {

struct SE_OnlineNames {
    static constexpr std::array<std::string_view, 10> names = {"Join",       "Leave",     "Zoom",      "Get",
                                                               "Boyon",      "Boyoyon",   "PaintColor", "PaintWater",
                                                               "GiveHeart",  "Teleport"};
};

class SE_Online : public SE_Table<SE_OnlineNames> {};

}  // namespace purr
