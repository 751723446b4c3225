// platform/net — the room service's messages. Every packet is one MessagePack array whose first
// item is the message kind; the items after it are listed with each kind. Channel 0 is reliable
// and ordered; channel 1 carries the unreliable replication of spawned objects.
#pragma once

#include <cstdint>

namespace purr::platform {

enum class NetMsg : std::int32_t {
    // client -> service
    Hello = 1,           // appId, version, userId, secret, nickname[, options table: "handoff" (bool, the
                         //   client follows a HandOff), "ticket" (string, from a HandOff), "resume"
                         //   (string, from a SeatToken)]
    JoinRandom = 2,      //
    Create = 3,          // name, maxPlayers, publishUserId, visible, open
    Leave = 4,           //
    SetPlayerProps = 5,  // table (the sender's own)
    SetRoomProps = 6,    // table (the master client only)
    Spawn = 7,           // template path, position, rotation
    Rpc = 8,             // target (NetRpcTarget), viewId, method, args
    Sync = 9,            // viewId, position, rotation, animator table (channel 1)
    Ping = 10,           // client time in ms
    // service -> client
    Ready = 101,             // region name: connected and ready for matchmaking
    Refused = 102,           // NetCause, text; the service disconnects after it
    JoinRandomFailed = 103,  // code, text
    CreateFailed = 104,      // code, text
    Joined = 105,            // room name, max players, own actor, master actor,
                             //   players [[actor, userId, nickname, table]...], room table,
                             //   spawns [[viewId, owner, path, position, rotation]...]
    PlayerEntered = 106,     // actor, userId, nickname, table
    PlayerLeft = 107,        // actor
    MasterSwitched = 108,    // actor
    PlayerProps = 109,       // actor, changed keys
    RoomProps = 110,         // changed keys
    Spawned = 111,           // viewId, owner, path, position, rotation
    Despawned = 112,         // viewId
    RpcRelay = 113,          // sender actor (stamped by the service), viewId, method, args
    SyncRelay = 114,         // viewId, position, rotation, animator table (channel 1)
    Pong = 115,              // the client time it answers
    LeftRoom = 116,          //
    SeatToken = 117,         // token, seconds the seat is held after a drop
    HandOff = 118,           // node address "host:port", ticket: go there, say hello with the ticket
    PlayerAway = 119,        // actor: dropped, seat held
    PlayerBack = 120,        // actor: came back to its seat
};

enum class NetRpcTarget : std::int32_t { All = 0, Others = 1 };

// Why a connection ended, as the client reports it.
enum class NetCause : std::int32_t {
    None = 0,
    DnsFailure = 1,       // the service's host name did not resolve
    MaxCcuReached = 2,    // the service is at its limit of concurrent users
    VersionMismatch = 3,  // another application id or version
    ServerTimeout = 4,    // the service stopped answering, or never answered
    DisconnectByServer = 5,
    DisconnectByClient = 6,
    UserIdTaken = 7,  // the user id is bound to another device
    InvalidRegion = 8,
    Other = 9,
    SeatExpired = 10,  // came back too late, or to a node that no longer holds the room
    HandOffFailed = 11,  // the node a room lives on could not be reached
};

// Error codes of JoinRandomFailed and CreateFailed.
inline constexpr std::int32_t kNetNoMatchFound = 32760;
inline constexpr std::int32_t kNetGameIdExists = 32766;
inline constexpr std::int32_t kNetOperationInvalid = -2;

inline constexpr int kNetChannelReliable = 0;
inline constexpr int kNetChannelSync = 1;
inline constexpr int kNetChannels = 2;

// Packets above this are dropped by either side.
inline constexpr std::size_t kNetMaxPacket = 8192;

const char* NetCauseName(NetCause cause);

}  // namespace purr::platform
