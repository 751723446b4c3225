// platform/net — MessagePack as the room service and its clients speak it: a writer, and a reader
// that takes nothing on trust (every length is checked against the bytes that are there, nesting
// and element counts are bounded), so that a hostile packet costs a parse error and nothing else.
//
// Positions travel as extension 1 (three little-endian floats), rotations as extension 2 (x, y, z,
// w), so that they never read as an integer array.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/NetValue.h"

namespace purr::platform {

inline constexpr std::int8_t kNetExtPosition = 1;
inline constexpr std::int8_t kNetExtRotation = 2;

class MsgWriter {
public:
    void Nil();
    void Bool(bool v);
    void Int(std::int64_t v);
    void Float(float v);
    void Str(std::string_view v);
    void Array(std::uint32_t count);
    void Map(std::uint32_t count);
    void Ext(std::int8_t type, std::string_view payload);
    void Value(const NetValue& v);
    void Table(const NetTable& t);
    void Values(const std::vector<NetValue>& list);

    const std::string& Bytes() const { return out_; }
    void Clear() { out_.clear(); }

private:
    void Be(std::uint64_t v, int bytes);
    std::string out_;
};

// One parsed MessagePack object. Strings, binaries and extension payloads point into the parsed
// buffer, which must outlive the node.
struct MsgNode {
    enum class Kind : std::uint8_t { Nil, Bool, Int, Float, Str, Bin, Array, Map, Ext };
    Kind kind = Kind::Nil;
    bool boolean = false;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;
    std::int8_t extType = 0;
    std::vector<MsgNode> items;  // array items; for a map, keys and values in turn

    bool IsArray(std::size_t size) const { return kind == Kind::Array && items.size() == size; }
    std::optional<std::int32_t> AsInt32() const;
    std::optional<std::string> AsString() const;
    std::optional<bool> AsBool() const;
    std::optional<glm::vec3> AsPosition() const;
    std::optional<glm::quat> AsRotation() const;
    std::optional<NetValue> AsValue() const;
    std::optional<NetTable> AsTable() const;
    std::optional<std::vector<NetValue>> AsValues() const;
};

struct MsgLimits {
    std::size_t maxDepth = 8;
    std::size_t maxElements = 4096;  // items of all arrays and maps together
};

// Parses exactly one object that fills `bytes`; nothing, with the reason in `why`, for anything else.
std::optional<MsgNode> MsgParse(std::string_view bytes, std::string* why = nullptr, MsgLimits limits = {});

}  // namespace purr::platform
