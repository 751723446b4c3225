// platform/diag — the few debug lines the game writes, tagged by module, to standard error.
#pragma once

#include <string_view>

namespace purr::platform {

void LogLine(std::string_view tag, std::string_view message);

}  // namespace purr::platform
