/*
 * Checks the MessagePack encoding from three sides. Values are written with MsgWriter, parsed with
 * MsgParse and compared after the round trip; the msgpack C library then reads our bytes and
 * writes some for us to read. Malformed input must fail in MsgParse with a reason, while
 * well-formed input that fits none of our value types must parse and fail only at the typed read.
 * Keeping those two stages apart is what the last test depends on.
 */
#include "platform/net/Wire.h"

#include <gtest/gtest.h>
#include <msgpack.h>

#include <limits>

namespace purr::platform {
namespace {

// The values sit on both sides of the points where MessagePack changes its encoding: 127 still
// fits in a single byte and 128 does not, -33 is just past the smallest one-byte negative, and
// -129 no longer fits in 8 bits. The strings of 300 and 70000 bytes outgrow 8-bit and 16-bit
// lengths, and the array of 20 outgrows the short header that holds up to 15 items.
std::vector<NetValue> EdgeValues() {
    return {
        NetValue(std::int32_t{0}),
        NetValue(std::int32_t{-1}),
        NetValue(std::int32_t{-33}),
        NetValue(std::int32_t{127}),
        NetValue(std::int32_t{128}),
        NetValue(std::int32_t{-129}),
        NetValue(std::int32_t{65536}),
        NetValue(std::numeric_limits<std::int32_t>::min()),
        NetValue(std::numeric_limits<std::int32_t>::max()),
        NetValue(true),
        NetValue(false),
        NetValue(0.25f),
        NetValue(-1e30f),
        NetValue(std::string()),
        NetValue(std::string("ミケ")),
        NetValue(std::string(300, 'x')),
        NetValue(std::string(70000, 'y')),
        NetValue(NetIntArray{}),
        NetValue(NetIntArray{1, 0, 0, 0, -1, -1, -1, -1, 1}),
        NetValue(NetIntArray(20, 7)),
        NetValue(NetIntDict{{-1, 3}, {0, 9}, {19, 0}}),
        NetValue(glm::vec3(0.0f, 0.005f, -2.5f)),
        NetValue(glm::quat(0.5f, -0.5f, 0.5f, 0.5f)),
    };
}

TEST(WireTest, EveryValueComesBackAsItWent) {
    for (const NetValue& v : EdgeValues()) {
        MsgWriter w;
        w.Value(v);
        std::string why;
        // The limits are set here so that the longest string and arrays of the list are read under
        // known bounds; the reason for a refusal is printed if one is hit.
        const auto node = MsgParse(w.Bytes(), &why, {.maxDepth = 8, .maxElements = 100000});
        ASSERT_TRUE(node) << why;
        const auto back = node->AsValue();
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, v) << "type " << v.index();
    }
}

// What we write is MessagePack as any other implementation reads it, and the other way round.
TEST(WireTest, AnotherMessagePackImplementationAgrees) {
    MsgWriter w;
    // The header announces four items, so exactly four writes must follow or the array is
    // incomplete.
    w.Array(4);
    w.Int(-200);
    w.Str("Tama");
    w.Value(NetIntArray{1, -1});
    w.Value(NetIntDict{{-1, 4}});

    msgpack_unpacked u;
    msgpack_unpacked_init(&u);
    ASSERT_EQ(msgpack_unpack_next(&u, w.Bytes().data(), w.Bytes().size(), nullptr), MSGPACK_UNPACK_SUCCESS);
    // This refers into the unpacked result, so it must not be used after msgpack_unpacked_destroy.
    const msgpack_object& o = u.data;
    ASSERT_EQ(o.type, MSGPACK_OBJECT_ARRAY);
    ASSERT_EQ(o.via.array.size, 4u);
    EXPECT_EQ(o.via.array.ptr[0].via.i64, -200);
    // Strings in the unpacked object are not null-terminated, so the size has to be passed along.
    EXPECT_EQ(std::string(o.via.array.ptr[1].via.str.ptr, o.via.array.ptr[1].via.str.size), "Tama");
    EXPECT_EQ(o.via.array.ptr[2].via.array.ptr[1].via.i64, -1);
    EXPECT_EQ(o.via.array.ptr[3].via.map.ptr[0].key.via.i64, -1);
    msgpack_unpacked_destroy(&u);

    msgpack_sbuffer sb;
    msgpack_sbuffer_init(&sb);
    msgpack_packer pk;
    msgpack_packer_init(&pk, &sb, msgpack_sbuffer_write);
    // A map of three is followed by key, value, key, value and so on, six objects in all.
    msgpack_pack_map(&pk, 3);
    msgpack_pack_str(&pk, 1);
    msgpack_pack_str_body(&pk, "P", 1);
    msgpack_pack_array(&pk, 2);
    msgpack_pack_uint64(&pk, 3);
    msgpack_pack_int8(&pk, -1);
    msgpack_pack_str(&pk, 1);
    msgpack_pack_str_body(&pk, "F", 1);
    // The number goes out as a double but is read back as a float below, so the reader has to
    // accept the wider type. 0.5 is exact in both.
    msgpack_pack_double(&pk, 0.5);
    msgpack_pack_str(&pk, 1);
    msgpack_pack_str_body(&pk, "B", 1);
    msgpack_pack_true(&pk);
    // The bytes are copied out before the buffer that owns them is destroyed.
    const std::string packed(sb.data, sb.size);
    msgpack_sbuffer_destroy(&sb);
    const auto node = MsgParse(packed);
    ASSERT_TRUE(node);
    const auto table = node->AsTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(NetGet<NetIntArray>(*table, "P"), (NetIntArray{3, -1}));
    EXPECT_EQ(NetGet<float>(*table, "F"), 0.5f);
    EXPECT_EQ(NetGet<bool>(*table, "B"), true);
    // A reader takes a value only under the type it expects.
    EXPECT_FALSE(NetGet<std::string>(*table, "P"));
}

TEST(WireTest, HostileBytesAreRefusedWithoutHarm) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Twenty arrays of one item each lie inside one another, with a 0 in the innermost. The bytes
    // are complete, so only the depth can be the reason for refusal. The cast is needed because
    // 0x91 does not fit a signed char.
    std::string deep(20, static_cast<char>(0x91));
    deep.push_back(0);
    // Lengths are given explicitly because a string built from a bare literal would end at its
    // first zero byte. One literal is split before abc, since those letters are hex digits and
    // would be read as part of the escape.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"array claiming four billion items", std::string("\xdd\xff\xff\xff\xff\x01", 6)},
        {"map claiming more than is there", std::string("\xde\x00\x10\xa1k\x01", 6)},
        {"string longer than the packet", std::string("\xdb\x7f\xff\xff\xff" "abc", 8)},
        {"truncated integer", std::string("\xd2\x00\x01", 3)},
        {"nested twenty deep", deep},
        {"unknown type byte", std::string("\xc1", 1)},
        {"two objects", std::string("\x01\x02", 2)},
        {"uint64 beyond int64", std::string("\xcf\xff\xff\xff\xff\xff\xff\xff\xff", 9)},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(MsgParse(c.bytes, &why)) << c.what;
        // A refusal must also fill in the reason, not just return nothing.
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // Well-formed, but not a value of ours: refused at the typed read.
    const std::vector<std::string> untyped = {
        std::string("\x92\x01\xa1x", 4),               // mixed array
        std::string("\x81\xa1k\x01", 4),               // string-keyed map as a dictionary
        std::string("\xd6\x01\x00\x00\x00\x00", 6),    // position extension of the wrong size
        std::string("\xd3\x7f\xff\xff\xff\xff\xff\xff\xff", 9),  // integer beyond 32 bits
        std::string("\xc7\x0c\x01" "\x00\x00\xc0\x7f" "\x00\x00\x00\x00" "\x00\x00\x00\x00", 15),  // NaN position
    };
    for (const std::string& b : untyped) {
        const auto node = MsgParse(b);
        // Parsing has to succeed here, so that the refusal on the next line is known to come from
        // the typed read.
        ASSERT_TRUE(node);
        EXPECT_FALSE(node->AsValue());
    }
}

}  // namespace
}  // namespace purr::platform
