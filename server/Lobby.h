// server — the lobby that several room nodes of one region share, kept in Redis.
//
// Each node registers its address and its load and beats once a second; a node that stops
// beating drops out of matching within a few seconds. Rooms are listed with their node, their
// size, how many seats are taken and how many are reserved for clients on their way. Matching
// runs inside Redis as Lua scripts, so two nodes never hand out the same last seat: join-random
// takes the oldest open room with space on any living node and reserves a seat under a ticket;
// create picks the least-loaded living node. A client is then handed to that node with the
// ticket, which the node redeems once, for the user it was issued to.
//
// Every age is measured against Redis's own clock and is taken as stale both when it is too old
// and when it lies ahead (the clock was set back), so a clock moved by days costs at most a
// beat, never a room or a seat.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace purr::server {

struct LobbySettings {
    std::string host = "127.0.0.1";  // loopback: the lobby is never meant to face the network
    int port = 6379;
    std::string password;  // from the node's settings or $PURR_REDIS_PASSWORD, never built in
    std::string region = "jp";
    std::string address;  // host:port where clients reach this node
    int nodeTtlMs = 3000;
    int ticketMs = 10000;
    int commandTimeoutMs = 500;
};

// A seat reserved for a client, or a node chosen for a new room.
struct LobbyTicket {
    std::string node;     // instance of the node that will take the client
    std::string address;  // where that node is
    std::string room;     // for a join
    std::string ticket;
};

// What a ticket was issued for, when its node redeems it.
struct LobbyClaim {
    enum class Kind { Join, Create } kind = Kind::Join;
    std::string room;
    std::string user;
    std::map<std::string, std::string> options;  // for a create
};

struct LobbyRoom {
    std::string name;
    int maxPlayers = 7;
    int members = 0;
    bool open = true;  // open and visible: join-random may pick it
    std::int64_t order = 0;  // age across the region, given by the lobby when the room is claimed
};

class Lobby {
public:
    explicit Lobby(LobbySettings settings);
    ~Lobby();
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    // Connects (and authenticates); false with the reason when Redis cannot be used.
    bool Connect(std::string* why = nullptr);
    bool Up() const;
    const std::string& Instance() const;  // this run of this node, unique across restarts
    const std::string& Why() const;       // the last failure

    // Once a second: our address and load; when the lobby had lost us (it restarted, or its clock
    // jumped), every room is listed again. Nodes found silent for several beats in a row are
    // forgotten with their rooms. Reconnects when the lobby was down.
    void Beat(int load, const std::vector<LobbyRoom>& rooms);

    // A new room's name, unique across the region; empty when the lobby is down.
    std::string NewRoomName();
    // Lists a room under this node and gives it its order (a listed room keeps the one it has);
    // false when the name is taken by a room of a living node.
    bool ClaimRoom(LobbyRoom& room);
    void UpdateRoom(const LobbyRoom& room);
    void RemoveRoom(const std::string& name);

    // Reserves a seat in the oldest open room with space. With `onlyHere`, only this node's rooms
    // count (for clients that cannot be handed over).
    std::optional<LobbyTicket> JoinRandom(const std::string& user, bool onlyHere);
    // The least-loaded living node, with a ticket that carries the room's options to it.
    std::optional<LobbyTicket> PickNode(const std::string& user, const std::map<std::string, std::string>& options);
    // Takes a ticket issued for this node, once; nothing when it is unknown, old, for another node
    // or another user, or its seat was given up.
    std::optional<LobbyClaim> Redeem(const std::string& ticket, const std::string& user);
    // Gives a reserved seat back (the client was not handed over after all).
    void Release(const std::string& room, const std::string& ticket);

    // Moves the lobby's clock as this node's scripts see it, as if Redis's machine had its clock
    // set: for fault drills.
    void MoveClockForDrill(std::int64_t ms);

    static std::string RandomToken();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace purr::server
