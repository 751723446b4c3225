// sound — the effects of the furniture editor.
#pragma once

#include <array>
#include <string_view>

#include "sound/SE_Common.h"

namespace purr {

struct SE_LocationEditNames {
    static constexpr std::array<std::string_view, 4> names = {"Set", "Remove", "DeleteAll", "TouchSlot"};
};

class SE_LocationEdit : public SE_Table<SE_LocationEditNames> {};

}  // namespace purr
