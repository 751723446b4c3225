// platform/net — the typed values that player and room property tables, spawns and remote calls
// carry: integers, integer arrays, strings, integer-to-integer dictionaries, booleans, floats,
// positions and rotations. A reader takes a value only when it has the type it expects.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace purr::platform {

using NetIntArray = std::vector<std::int32_t>;
using NetIntDict = std::map<std::int32_t, std::int32_t>;

using NetValue =
    std::variant<std::int32_t, bool, float, std::string, NetIntArray, NetIntDict, glm::vec3, glm::quat>;

// A property table, or the changed keys of one update.
using NetTable = std::map<std::string, NetValue>;

// The value under `key` when it is there and a T, else nothing.
template <typename T>
std::optional<T> NetGet(const NetTable& table, const std::string& key) {
    const auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

// Writes every key of `update` into `table`; keys it does not carry keep their values.
inline void NetMerge(NetTable& table, const NetTable& update) {
    for (const auto& [k, v] : update) table[k] = v;
}

}  // namespace purr::platform
