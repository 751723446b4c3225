// sound — the effects of the mission.
#pragma once

#include <array>
#include <string_view>

#include "sound/SE_Common.h"

namespace purr {

struct SE_MissionNames {
    static constexpr std::array<std::string_view, 3> names = {"GetItem", "Clear", "ShowTarget"};
};

class SE_Mission : public SE_Table<SE_MissionNames> {};

}  // namespace purr
