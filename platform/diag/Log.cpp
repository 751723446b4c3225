/*
 * Writes tagged lines to stderr; the explicit lengths matter because a string_view need not end in
 * a null.
 */
#include "platform/diag/Log.h"

#include <cstdio>

namespace purr::platform {

void LogLine(std::string_view tag, std::string_view message) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(tag.size()), tag.data(), static_cast<int>(message.size()),
                 message.data());
}

}  // namespace purr::platform
