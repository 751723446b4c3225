/*
 * Turns typed net values into MessagePack bytes and received bytes back into typed values. Writing
 * appends to one string; an array or map header holds only a count, so the caller must then write
 * exactly that many items. Reading takes two steps: MsgParse runs a Parser that builds a tree of
 * MsgNode while checking lengths and limits, then the As... methods check each node's kind and
 * convert it, returning nothing on a mismatch. The tree's strings and payloads are views into the
 * input, so conversion has to happen while that buffer is alive.
 */
#include "platform/net/Wire.h"

// GCC 12 sees uninitialised members in optional<variant> moves that cannot happen.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace purr::platform {

// --- writing ---

void MsgWriter::Be(std::uint64_t v, int bytes) {
    // Most significant byte first, the order MessagePack uses: 0x0102 in 2 bytes goes out as 01
    // 02. Bits above the given width are cut off, so callers pick a width that holds the value.
    for (int i = bytes - 1; i >= 0; --i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void MsgWriter::Nil() { out_.push_back(static_cast<char>(0xc0)); }
void MsgWriter::Bool(bool v) { out_.push_back(static_cast<char>(v ? 0xc3 : 0xc2)); }

// Takes the shortest signed form that holds the value: 5 is the single byte 05, while 200 needs d1
// 00 c8 because int8 ends at 127. The unsigned forms are never written, though the Parser accepts
// them.
void MsgWriter::Int(std::int64_t v) {
    if (v >= 0 && v <= 0x7f) {
        out_.push_back(static_cast<char>(v));
    } else if (v < 0 && v >= -32) {
        // The low byte of -32..-1 is e0..ff, which is both tag and value: -5 goes out as fb.
        out_.push_back(static_cast<char>(v));
    } else if (v >= std::numeric_limits<std::int8_t>::min() && v <= std::numeric_limits<std::int8_t>::max()) {
        out_.push_back(static_cast<char>(0xd0));
        // Only -128..-33 get here, the rest of the int8 range being taken above. -100 is sent as
        // 9c, and the Parser's cast back to int8_t restores the sign.
        Be(static_cast<std::uint8_t>(v), 1);
    } else if (v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max()) {
        out_.push_back(static_cast<char>(0xd1));
        Be(static_cast<std::uint16_t>(v), 2);
    } else if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
        out_.push_back(static_cast<char>(0xd2));
        Be(static_cast<std::uint32_t>(v), 4);
    } else {
        out_.push_back(static_cast<char>(0xd3));
        Be(static_cast<std::uint64_t>(v), 8);
    }
}

void MsgWriter::Float(float v) {
    out_.push_back(static_cast<char>(0xca));
    // The float's bit pattern goes out big-endian here, unlike the floats inside position and
    // rotation payloads, which are little-endian.
    Be(std::bit_cast<std::uint32_t>(v), 4);
}

// The length counts bytes, not characters. Up to 31 fits in the tag's low five bits; a 32-byte
// string starts with d9 20.
void MsgWriter::Str(std::string_view v) {
    const std::size_t n = v.size();
    if (n <= 31) {
        out_.push_back(static_cast<char>(0xa0 | n));
    } else if (n <= 0xff) {
        out_.push_back(static_cast<char>(0xd9));
        Be(n, 1);
    } else if (n <= 0xffff) {
        out_.push_back(static_cast<char>(0xda));
        Be(n, 2);
    } else {
        out_.push_back(static_cast<char>(0xdb));
        Be(n, 4);
    }
    out_.append(v);
}

void MsgWriter::Array(std::uint32_t count) {
    if (count <= 15) {
        out_.push_back(static_cast<char>(0x90 | count));
    } else if (count <= 0xffff) {
        out_.push_back(static_cast<char>(0xdc));
        Be(count, 2);
    } else {
        out_.push_back(static_cast<char>(0xdd));
        Be(count, 4);
    }
}

// The count is of pairs, so twice as many objects must follow, key before value. Two pairs give
// the header 82 and then four objects.
void MsgWriter::Map(std::uint32_t count) {
    if (count <= 15) {
        out_.push_back(static_cast<char>(0x80 | count));
    } else if (count <= 0xffff) {
        out_.push_back(static_cast<char>(0xde));
        Be(count, 2);
    } else {
        out_.push_back(static_cast<char>(0xdf));
        Be(count, 4);
    }
}

// Payloads of 1, 2, 4, 8 or 16 bytes have tags that imply the length; other sizes, zero included,
// spell it out before the type. A rotation (16 bytes) starts d8 02, a position (12 bytes) starts
// c7 0c 01.
void MsgWriter::Ext(std::int8_t type, std::string_view payload) {
    const std::size_t n = payload.size();
    switch (n) {
        case 1: out_.push_back(static_cast<char>(0xd4)); break;
        case 2: out_.push_back(static_cast<char>(0xd5)); break;
        case 4: out_.push_back(static_cast<char>(0xd6)); break;
        case 8: out_.push_back(static_cast<char>(0xd7)); break;
        case 16: out_.push_back(static_cast<char>(0xd8)); break;
        default:
            if (n <= 0xff) {
                out_.push_back(static_cast<char>(0xc7));
                Be(n, 1);
            } else if (n <= 0xffff) {
                out_.push_back(static_cast<char>(0xc8));
                Be(n, 2);
            } else {
                out_.push_back(static_cast<char>(0xc9));
                Be(n, 4);
            }
    }
    out_.push_back(static_cast<char>(type));
    out_.append(payload);
}

namespace {

// Shifting the bits out makes the result independent of the host's byte order: 1.0f, 0x3f800000,
// becomes 00 00 80 3f.
void PutFloatsLe(std::string& out, std::initializer_list<float> fs) {
    for (float f : fs) {
        const std::uint32_t u = std::bit_cast<std::uint32_t>(f);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
    }
}

float GetFloatLe(const char* p) {
    std::uint32_t u = 0;
    // The step through unsigned char matters where char is signed: a byte such as 80 would
    // otherwise sign-extend and set all the higher bits. The caller must ensure four readable
    // bytes at p.
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return std::bit_cast<float>(u);
}

}  // namespace

// The branch is chosen at compile time from the type the variant holds. The last else stands for
// glm::quat, so a type added to NetValue needs its own branch before it.
void MsgWriter::Value(const NetValue& value) {
    std::visit(
        [this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                Int(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                Bool(v);
            } else if constexpr (std::is_same_v<T, float>) {
                Float(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                Str(v);
            } else if constexpr (std::is_same_v<T, NetIntArray>) {
                Array(static_cast<std::uint32_t>(v.size()));
                for (std::int32_t i : v) Int(i);
            } else if constexpr (std::is_same_v<T, NetIntDict>) {
                Map(static_cast<std::uint32_t>(v.size()));
                // std::map iterates in ascending key order, so equal dictionaries give equal
                // bytes.
                for (const auto& [k, x] : v) {
                    Int(k);
                    Int(x);
                }
            } else if constexpr (std::is_same_v<T, glm::vec3>) {
                std::string p;
                PutFloatsLe(p, {v.x, v.y, v.z});
                Ext(kNetExtPosition, p);
            } else {
                std::string p;
                // w goes last on the wire, and AsRotation reads it back from offset 12.
                PutFloatsLe(p, {v.x, v.y, v.z, v.w});
                Ext(kNetExtRotation, p);
            }
        },
        value);
}

void MsgWriter::Table(const NetTable& t) {
    Map(static_cast<std::uint32_t>(t.size()));
    for (const auto& [k, v] : t) {
        Str(k);
        Value(v);
    }
}

// The items may differ in type; an integer array among them becomes a nested array, so the outer
// count stays the number of values.
void MsgWriter::Values(const std::vector<NetValue>& list) {
    Array(static_cast<std::uint32_t>(list.size()));
    for (const NetValue& v : list) Value(v);
}

// --- reading ---

namespace {

// Recursive descent over one buffer, used for one message. pos_ never passes the end of in_, so
// in_.size() - pos_ cannot wrap around. The first false ends the whole parse and may leave the
// output node half filled.
class Parser {
public:
    Parser(std::string_view in, MsgLimits limits) : in_(in), limits_(limits) {}

    // Reads one object at pos_, and its children through Container. The root has depth 0, so with
    // maxDepth 8 an object at depth 8 is still read and one at depth 9 fails. Tags that carry a
    // value or a length in their own bits are handled before the switch.
    bool Parse(MsgNode& out, std::size_t depth) {
        if (depth > limits_.maxDepth) return Fail("nested too deep");
        std::uint8_t tag;
        if (!Byte(tag)) return false;
        using K = MsgNode::Kind;
        if (tag <= 0x7f) return Integer(out, tag);
        if (tag >= 0xe0) return Integer(out, static_cast<std::int8_t>(tag));
        if ((tag & 0xf0) == 0x80) return Container(out, K::Map, tag & 0x0f, depth);
        if ((tag & 0xf0) == 0x90) return Container(out, K::Array, tag & 0x0f, depth);
        if ((tag & 0xe0) == 0xa0) return Bytes(out, K::Str, tag & 0x1f);
        std::uint64_t n = 0;
        switch (tag) {
            case 0xc0: out.kind = K::Nil; return true;
            case 0xc2: out.kind = K::Bool; out.boolean = false; return true;
            case 0xc3: out.kind = K::Bool; out.boolean = true; return true;
            // Be fills n before Bytes uses it, and && stops at a truncated length. The cases below
            // rely on the same order.
            case 0xc4: return Be(n, 1) && Bytes(out, K::Bin, n);
            case 0xc5: return Be(n, 2) && Bytes(out, K::Bin, n);
            case 0xc6: return Be(n, 4) && Bytes(out, K::Bin, n);
            case 0xc7: return Be(n, 1) && ExtBody(out, n);
            case 0xc8: return Be(n, 2) && ExtBody(out, n);
            case 0xc9: return Be(n, 4) && ExtBody(out, n);
            case 0xca: {
                if (!Be(n, 4)) return false;
                out.kind = K::Float;
                // Widening to double is exact, so AsValue's narrowing gives back the float that
                // was written.
                out.real = std::bit_cast<float>(static_cast<std::uint32_t>(n));
                return true;
            }
            case 0xcb: {
                if (!Be(n, 8)) return false;
                out.kind = K::Float;
                out.real = std::bit_cast<double>(n);
                return true;
            }
            // Unsigned forms are not sign-extended: cc c8 is 200, while d0 c8 below is -56.
            case 0xcc: return Be(n, 1) && Integer(out, static_cast<std::int64_t>(n));
            case 0xcd: return Be(n, 2) && Integer(out, static_cast<std::int64_t>(n));
            case 0xce: return Be(n, 4) && Integer(out, static_cast<std::int64_t>(n));
            case 0xcf:
                if (!Be(n, 8)) return false;
                // MsgNode keeps integers as int64, where a larger unsigned value would turn
                // negative.
                if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    return Fail("integer out of range");
                return Integer(out, static_cast<std::int64_t>(n));
            case 0xd0: return Be(n, 1) && Integer(out, static_cast<std::int8_t>(n));
            case 0xd1: return Be(n, 2) && Integer(out, static_cast<std::int16_t>(n));
            case 0xd2: return Be(n, 4) && Integer(out, static_cast<std::int32_t>(n));
            case 0xd3: return Be(n, 8) && Integer(out, static_cast<std::int64_t>(n));
            case 0xd4: return ExtBody(out, 1);
            case 0xd5: return ExtBody(out, 2);
            case 0xd6: return ExtBody(out, 4);
            case 0xd7: return ExtBody(out, 8);
            case 0xd8: return ExtBody(out, 16);
            case 0xd9: return Be(n, 1) && Bytes(out, K::Str, n);
            case 0xda: return Be(n, 2) && Bytes(out, K::Str, n);
            case 0xdb: return Be(n, 4) && Bytes(out, K::Str, n);
            case 0xdc: return Be(n, 2) && Container(out, K::Array, n, depth);
            case 0xdd: return Be(n, 4) && Container(out, K::Array, n, depth);
            case 0xde: return Be(n, 2) && Container(out, K::Map, n, depth);
            case 0xdf: return Be(n, 4) && Container(out, K::Map, n, depth);
            default: return Fail("unknown type byte");
        }
    }

    bool AtEnd() const { return pos_ == in_.size(); }
    const std::string& Why() const { return why_; }
    // Keeps the first reason only, and returns false so that callers can fail in a single return
    // statement.
    bool Fail(std::string why) {
        if (why_.empty()) why_ = std::move(why);
        return false;
    }

private:
    bool Byte(std::uint8_t& b) {
        if (pos_ >= in_.size()) return Fail("truncated");
        b = static_cast<std::uint8_t>(in_[pos_++]);
        return true;
    }
    bool Be(std::uint64_t& v, int bytes) {
        if (in_.size() - pos_ < static_cast<std::size_t>(bytes)) return Fail("truncated");
        v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<std::uint8_t>(in_[pos_++]);
        return true;
    }
    static bool Integer(MsgNode& out, std::int64_t v) {
        out.kind = MsgNode::Kind::Int;
        out.integer = v;
        return true;
    }
    bool Bytes(MsgNode& out, MsgNode::Kind kind, std::uint64_t n) {
        if (n > in_.size() - pos_) return Fail("truncated");
        out.kind = kind;
        // A view, not a copy; a long string costs no allocation while parsing.
        out.bytes = in_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    // The type byte sits between the length and the payload and is not counted in n.
    bool ExtBody(MsgNode& out, std::uint64_t n) {
        std::uint8_t type;
        if (!Byte(type)) return false;
        out.extType = static_cast<std::int8_t>(type);
        if (!Bytes(out, MsgNode::Kind::Ext, n)) return false;
        out.kind = MsgNode::Kind::Ext;
        return true;
    }
    bool Container(MsgNode& out, MsgNode::Kind kind, std::uint64_t n, std::size_t depth) {
        // A map of n pairs holds 2n items. n comes from at most 32 bits, so doubling it fits in
        // 64.
        const std::uint64_t items = kind == MsgNode::Kind::Map ? n * 2 : n;
        // Every item takes at least one byte: a count beyond what is left is a lie.
        if (items > in_.size() - pos_) return Fail("truncated");
        // The total runs over the whole message and is checked before the resize, so nesting
        // cannot get past the limit. With 4096 allowed, an outer array of 3 holding arrays of 2000
        // reaches 2003, then 4003, and fails on the third.
        elements_ += items;
        if (elements_ > limits_.maxElements) return Fail("too many elements");
        out.kind = kind;
        out.items.resize(items);
        for (MsgNode& item : out.items)
            if (!Parse(item, depth + 1)) return false;
        return true;
    }

    std::string_view in_;
    MsgLimits limits_;
    std::size_t pos_ = 0;
    std::size_t elements_ = 0;
    std::string why_;
};

}  // namespace

// Empty input fails as "truncated". `why` is written only on failure and may be null.
std::optional<MsgNode> MsgParse(std::string_view bytes, std::string* why, MsgLimits limits) {
    Parser p(bytes, limits);
    MsgNode root;
    if (!p.Parse(root, 0)) {
        if (why) *why = p.Why();
        return std::nullopt;
    }
    // One object must use up the input: 05 alone is the integer 5, but 05 06 is refused.
    if (!p.AtEnd()) {
        if (why) *why = "bytes after the message";
        return std::nullopt;
    }
    return root;
}

// Wire integers can be 64 bits wide; 3000000000 gives nothing instead of wrapping to a negative
// number.
std::optional<std::int32_t> MsgNode::AsInt32() const {
    if (kind != Kind::Int || integer < std::numeric_limits<std::int32_t>::min() ||
        integer > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(integer);
}

// Copies the text, so the result may outlive the parsed buffer. A Bin node is not taken as a
// string.
std::optional<std::string> MsgNode::AsString() const {
    if (kind != Kind::Str) return std::nullopt;
    return std::string(bytes);
}

std::optional<bool> MsgNode::AsBool() const {
    if (kind != Kind::Bool) return std::nullopt;
    return boolean;
}

std::optional<glm::vec3> MsgNode::AsPosition() const {
    // The size check must come before the reads, since GetFloatLe does no bounds check of its own;
    // 12 is three floats of four bytes.
    if (kind != Kind::Ext || extType != kNetExtPosition || bytes.size() != 12) return std::nullopt;
    const glm::vec3 v(GetFloatLe(bytes.data()), GetFloatLe(bytes.data() + 4), GetFloatLe(bytes.data() + 8));
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return std::nullopt;
    return v;
}

std::optional<glm::quat> MsgNode::AsRotation() const {
    if (kind != Kind::Ext || extType != kNetExtRotation || bytes.size() != 16) return std::nullopt;
    const float x = GetFloatLe(bytes.data()), y = GetFloatLe(bytes.data() + 4), z = GetFloatLe(bytes.data() + 8),
                w = GetFloatLe(bytes.data() + 12);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(w)) return std::nullopt;
    // The glm constructor takes w first, although it comes last on the wire.
    return glm::quat(w, x, y, z);
}

// The node's kind decides which NetValue type comes out. Arrays and maps convert only when
// everything in them is an int32; one string or nested array inside refuses the whole value.
std::optional<NetValue> MsgNode::AsValue() const {
    switch (kind) {
        case Kind::Int:
            if (auto i = AsInt32()) return NetValue(*i);
            return std::nullopt;
        case Kind::Bool: return NetValue(boolean);
        case Kind::Float: return NetValue(static_cast<float>(real));
        case Kind::Str: return NetValue(std::string(bytes));
        case Kind::Array: {
            NetIntArray a;
            a.reserve(items.size());
            for (const MsgNode& item : items) {
                const auto i = item.AsInt32();
                if (!i) return std::nullopt;
                a.push_back(*i);
            }
            return NetValue(std::move(a));
        }
        case Kind::Map: {
            NetIntDict d;
            for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
                const auto k = items[i].AsInt32();
                const auto v = items[i + 1].AsInt32();
                if (!k || !v) return std::nullopt;
                // When a key comes twice, the later pair wins.
                d[*k] = *v;
            }
            return NetValue(std::move(d));
        }
        case Kind::Ext:
            // The two accept different extension types, so at most one succeeds; an unknown type
            // or a wrong size gives nothing.
            if (auto p = AsPosition()) return NetValue(*p);
            if (auto r = AsRotation()) return NetValue(*r);
            return std::nullopt;
        // Nil and Bin have no counterpart in NetValue.
        default: return std::nullopt;
    }
}

// All or nothing: one key that is not a string, or one value that does not convert, refuses the
// table, so a caller never merges part of an update. A repeated key keeps its last value.
std::optional<NetTable> MsgNode::AsTable() const {
    if (kind != Kind::Map) return std::nullopt;
    NetTable t;
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        auto k = items[i].AsString();
        auto v = items[i + 1].AsValue();
        if (!k || !v) return std::nullopt;
        t[std::move(*k)] = std::move(*v);
    }
    return t;
}

// Reads what Values wrote. Unlike an array read through AsValue, the items may be of mixed types,
// and each may itself be an integer array or dictionary.
std::optional<std::vector<NetValue>> MsgNode::AsValues() const {
    if (kind != Kind::Array) return std::nullopt;
    std::vector<NetValue> out;
    out.reserve(items.size());
    for (const MsgNode& item : items) {
        auto v = item.AsValue();
        if (!v) return std::nullopt;
        out.push_back(std::move(*v));
    }
    return out;
}

}  // namespace purr::platform
