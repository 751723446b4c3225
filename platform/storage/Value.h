// platform/storage — the typed values the stores keep.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/time/DateTime.h"

namespace purr::platform {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// Order matters: the index is the type code written to disk.
using StoredValue = std::variant<std::int32_t, float, std::string, bool, Color, DateTime, std::vector<std::int32_t>,
                                 std::vector<std::string>>;

enum class ValueType : int { Int = 0, Float = 1, String = 2, Bool = 3, Color = 4, DateTime = 5, IntList = 6, StringList = 7 };

inline ValueType TypeOf(const StoredValue& v) { return static_cast<ValueType>(v.index()); }

}  // namespace purr::platform
