// server — SHA-256, for remembering the device secrets that user ids are bound to without keeping
// the secrets themselves.
#pragma once

#include <string>
#include <string_view>

namespace purr::server {

// The digest of `data` as 64 lowercase hexadecimal digits.
std::string Sha256Hex(std::string_view data);

}  // namespace purr::server
