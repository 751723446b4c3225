// server — the room service: one region's rooms on one ENet host.
//
// Clients say hello with the application id and version they speak, a user id and the device
// secret the id is bound to; then they join a random open room with space (the oldest first) or
// create one. In a room, actors are numbered in joining order, the master client is the lowest
// actor present, and the service keeps each player's property table, the room's table and the
// objects spawned, so that a late joiner gets them all at once.
//
// The service is the authority on who is who: it stamps the sender of every call, takes property
// writes only from the player they belong to (the room's only from the master client), replicates
// an object only from its owner, and drops oversized, malformed and flooding packets, counting them.
//
// A client that drops without saying goodbye keeps its seat, actor number and properties for a
// while (its objects stay, the others are told it is away); when it says hello again with the
// seat's token it is back where it was. Several nodes can share one lobby (server/Lobby.h): a
// client is then matched across all of them and handed to the node that holds its room.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "server/Lobby.h"

namespace purr::server {

struct RoomServerSettings {
    std::string appId = "purrloft";
    std::string version = "1";
    std::string region = "jp";
    std::string bindHost = "127.0.0.1";
    std::uint16_t port = 5056;  // 0 lets the system choose
    int maxUsers = 2000;        // concurrent users; the next hello is refused
    int maxRoomPlayers = 16;    // the largest room a client may ask for
    int peerTimeoutMs = 10000;
    double messagesPerSecond = 60;  // per client, with bursts of twice as many; 0: no limit
    std::filesystem::path usersFile;  // where bound user ids are remembered; empty: memory only
    int seatHoldMs = 60000;           // how long a dropped client's seat waits for it
    std::optional<LobbySettings> lobby;  // none: a node on its own, matching only its rooms
    bool log = true;
};

struct RoomServerStats {
    std::uint64_t connects = 0;
    std::uint64_t refusals = 0;          // hellos refused (version, limit, taken id, bad id)
    std::uint64_t droppedOversize = 0;   // packets over the size limit
    std::uint64_t droppedMalformed = 0;  // packets that do not parse or have the wrong shape
    std::uint64_t droppedFlood = 0;      // packets over the rate limit
    std::uint64_t refusedForged = 0;     // writes and replication for someone else
    std::uint64_t refusedLimit = 0;      // spawns or table keys beyond a player's share
    std::uint64_t messages = 0;          // packets handled
    std::uint64_t handOffs = 0;          // clients sent to another node
    std::uint64_t ticketsTaken = 0;      // clients that arrived with a valid ticket
    std::uint64_t ticketsRefused = 0;    // tickets unknown, stale, or for someone else
    std::uint64_t seatsHeld = 0;         // drops whose seat was kept
    std::uint64_t seatsResumed = 0;      // clients back in their held seat
    std::uint64_t seatsExpired = 0;      // held seats given up
};

class RoomServer {
public:
    explicit RoomServer(RoomServerSettings settings);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds the host; false with the reason when it cannot.
    bool Start(std::string* why = nullptr);
    std::uint16_t Port() const;

    // Handles every event that is waiting, waiting up to `timeoutMs` for the first one.
    void Poll(int timeoutMs = 0);

    // A packet as if it had arrived from a connected client, for the decoder's fuzz target.
    void HandleForTest(std::uint32_t clientId, const std::string& bytes);

    const RoomServerStats& Stats() const;
    int RoomCount() const;
    int UserCount() const;
    // This node in the lobby; empty without one.
    std::string LobbyInstance() const;
    bool LobbyUp() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace purr::server
