/*
 * Runs the rooms of one node: it takes ENet events, checks each message against the sender's state
 * and relays the result to the room. Poll drives everything on one thread; it passes packets to
 * Handle, which dispatches to one method per message kind, and ends with Tick for timeouts, held
 * seats and lobby beats. Hello must succeed before any other message counts. Clients and rooms
 * point at each other, so entering, leaving and resuming go through Join, LeaveRoom and Resume,
 * which keep both sides in step. While the lobby answers, it decides on matching and names;
 * otherwise the node matches its own rooms.
 */
#include "server/RoomServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "platform/diag/Log.h"
#include "platform/net/Protocol.h"
#include "platform/net/Wire.h"
#include "server/Sha256.h"

namespace purr::server {

using platform::MsgNode;
using platform::MsgWriter;
using platform::NetMsg;
using platform::NetTable;

namespace {

constexpr char kTag[] = "roomd";
constexpr std::size_t kMaxIdLength = 64;
constexpr std::size_t kMinSecret = 16;
constexpr std::size_t kMaxSecret = 128;
constexpr std::size_t kMaxNickBytes = 100;
constexpr std::size_t kMaxRoomName = 64;
constexpr std::size_t kMaxPath = 128;
constexpr std::size_t kMaxMethod = 64;
// What one player may hold in a room, so that no client can grow the room without bound.
constexpr std::size_t kMaxSpawnsPerPlayer = 16;
// Counted on the merged table, so many small updates cannot pass the limit that one large update
// would hit.
constexpr std::size_t kMaxTableKeys = 64;
// Lobby::RandomToken writes 16 bytes as two digits each; the two must change together or every
// ticket and seat token is turned away.
constexpr std::size_t kTokenLength = 32;
// Lobby beats and the lobby's count of missed beats both follow this pace, so changing it changes
// how long a silent node's rooms stay listed.
constexpr double kBeatSeconds = 1.0;

// Tickets and seat tokens are ours: 32 lowercase hex digits, nothing else is looked up.
bool ValidToken(const std::string& t) {
    return t.size() == kTokenLength &&
           std::all_of(t.begin(), t.end(), [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); });
}

// Room names are shown and used as keys: no control characters.
bool ValidRoomName(const std::string& n) {
    // The cast makes bytes from 0x80 up count as large, not negative, so UTF-8 names pass. An
    // empty name passes too; in Create it means that the server picks one.
    return std::all_of(n.begin(), n.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f; });
}

bool IsIdChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

// Letters, digits, '-' and '_' only. The users file separates its fields by whitespace, so an id
// with a space would break its lines.
bool ValidId(const std::string& id) {
    return !id.empty() && id.size() <= kMaxIdLength && std::all_of(id.begin(), id.end(), IsIdChar);
}

// Cuts at a byte limit without splitting a UTF-8 sequence.
std::string CutUtf8(std::string s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    // Steps back from the limit while the first byte to be cut is a continuation byte. For the
    // bytes 61 c3 a9 and a limit of 2, s[2] is a9, so n falls to 1; s[1] is c3, a lead byte, and
    // only 61 is kept.
    std::size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xc0) == 0x80) --n;
    s.resize(n);
    return s;
}

double NowSeconds() {
    using namespace std::chrono;
    // A steady clock, so setting the system time neither expires held seats nor delays beats. Only
    // differences between two readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Room;

// One connection, or a seat whose connection was lost. room and actor are set and cleared
// together, and while room is set that room's members map points back here.
struct Client {
    std::uint32_t id = 0;
    ENetPeer* peer = nullptr;  // none for the fuzz target's clients and for clients away
    bool ready = false;
    bool handOff = false;  // follows a HandOff to another node
    bool away = false;     // dropped; the seat waits until awayUntil
    double awayUntil = 0;
    // Known to this client alone; shown in a later hello, it moves the seat to the new connection.
    std::string seatToken;
    std::string userId;
    std::string nick;
    Room* room = nullptr;
    int actor = 0;
    // Messages the client may still send now, refilled by TakeToken. A lastRefill of 0 marks a
    // client that has not sent anything yet.
    double tokens = 0;
    double lastRefill = 0;
};

// A spawned object with the latest pose Sync stored for it, so that someone who joins later sees
// it where it is and not where it first appeared.
struct SpawnEntry {
    int owner = 0;
    std::string path;
    glm::vec3 position{0.0f};
    // GLM takes w first, so this is the identity rotation.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Members who are away stay in the members map and take up a seat. Actor numbers and view ids only
// count up and are not reused, so a late message for an old one cannot hit a newcomer or a new
// object.
struct Room {
    std::string name;
    std::uint64_t order = 0;  // creation order, for oldest-first matching
    int maxPlayers = 7;
    bool open = true;
    bool visible = true;
    bool publishUserId = true;
    int nextActor = 1;
    int master = 0;
    std::map<int, Client*> members;  // by actor
    std::map<int, NetTable> playerProps;
    NetTable roomProps;
    std::map<int, SpawnEntry> spawns;  // by view id
    int nextView = 1;
};

}  // namespace

struct RoomServer::Impl {
    RoomServerSettings settings;
    RoomServerStats stats;
    ENetHost* host = nullptr;
    // Rooms and local references hold addresses of these entries. std::map leaves the others in
    // place when one is added or erased; a container that moves its elements would break that.
    std::map<std::uint32_t, Client> clients;
    std::map<std::string, std::unique_ptr<Room>> rooms;
    std::map<std::string, std::string> boundUsers;  // user id -> digest of its secret
    std::uint32_t nextClient = 1;
    std::uint64_t nextRoomOrder = 1;
    // Clients past their hello, away ones included: a held seat still counts towards maxUsers.
    int readyUsers = 0;
    std::unique_ptr<Lobby> lobby;
    // Zero is already due, so the first Tick beats without waiting.
    double nextBeat = 0;
    double nextSilenceCheck = 0;
    std::map<std::string, std::uint32_t> seats;  // seat token -> client holding it
    int awayCount = 0;

    explicit Impl(RoomServerSettings s) : settings(std::move(s)) {}

    bool Shared() const { return lobby && lobby->Up(); }

    void Log(const std::string& line) const {
        if (settings.log) platform::LogLine(kTag, line);
    }

    // --- sending ---

    void Send(Client& c, const MsgWriter& w, int channel = platform::kNetChannelReliable) {
        // Clients without a peer are away or made by HandleForTest. Skipping them here lets room
        // broadcasts go over all members without asking.
        if (!c.peer) return;
        const bool reliable = channel == platform::kNetChannelReliable;
        ENetPacket* p = enet_packet_create(w.Bytes().data(), w.Bytes().size(),
                                           reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // ENet takes over the packet only when the send succeeds; after a failure it is still ours
        // to destroy.
        if (enet_peer_send(c.peer, static_cast<enet_uint8>(channel), p) != 0) enet_packet_destroy(p);
    }

    void SendRoom(Room& r, const MsgWriter& w, const Client* except = nullptr,
                  int channel = platform::kNetChannelReliable) {
        for (auto& [actor, m] : r.members)
            if (m != except) Send(*m, w, channel);
    }

    // Starts an array of the message kind plus `items` values, and the caller must then write
    // exactly that many. Header(NetMsg::Spawned, 5) opens an array of six, and WriteSpawn supplies
    // the five.
    static MsgWriter Header(NetMsg kind, std::uint32_t items) {
        MsgWriter w;
        w.Array(items + 1);
        w.Int(static_cast<std::int32_t>(kind));
        return w;
    }

    void Refuse(Client& c, platform::NetCause cause, const std::string& why) {
        ++stats.refusals;
        Log("refused " + (c.userId.empty() ? std::string("a client") : c.userId) + ": " + why);
        MsgWriter w = Header(NetMsg::Refused, 2);
        w.Int(static_cast<std::int32_t>(cause));
        w.Str(why);
        Send(c, w);
        // The later variant lets the queued Refused message go out first; an immediate disconnect
        // could discard it. The client entry stays until the disconnect event arrives, but it is
        // not ready, so only another hello would be read.
        if (c.peer) enet_peer_disconnect_later(c.peer, static_cast<enet_uint32>(cause));
    }

    // --- users ---

    void LoadUsers() {
        if (settings.usersFile.empty()) return;
        std::ifstream in(settings.usersFile);
        std::string id, digest;
        // Reads pairs divided by whitespace. A pair with an invalid id or a digest that is not 64
        // characters long, the length of SHA-256 in hex, is skipped, and the last line for an id
        // wins.
        while (in >> id >> digest)
            if (ValidId(id) && digest.size() == 64) boundUsers[id] = digest;
    }

    // Takes effect in memory first and is then appended to the file. Without a users file the
    // binding lasts as long as the process.
    void BindUser(const std::string& id, const std::string& digest) {
        boundUsers[id] = digest;
        if (settings.usersFile.empty()) return;
        std::ofstream out(settings.usersFile, std::ios::app);
        out << id << ' ' << digest << '\n';
    }

    // --- rooms ---

    Room* FindRandomRoom() {
        // Matching without the lobby. The map is sorted by name, so every room is visited to find
        // the lowest order. Seats of members who are away count as taken.
        Room* best = nullptr;
        for (auto& [name, r] : rooms) {
            if (!r->open || !r->visible || static_cast<int>(r->members.size()) >= r->maxPlayers) continue;
            if (!best || r->order < best->order) best = r.get();
        }
        return best;
    }

    // Four values in an array of their own: actor, user id, nick and properties. The id goes out
    // as an empty string when the room does not publish ids, so the layout stays the same.
    void WritePlayer(MsgWriter& w, const Room& r, int actor, const Client& m) {
        w.Array(4);
        w.Int(actor);
        w.Str(r.publishUserId ? m.userId : std::string());
        w.Str(m.nick);
        const auto it = r.playerProps.find(actor);
        w.Table(it == r.playerProps.end() ? NetTable{} : it->second);
    }

    // Writes bare values without an array header, because the two callers wrap them differently:
    // as items of a Spawned message, or as a nested array of five inside Joined.
    static void WriteSpawn(MsgWriter& w, int view, const SpawnEntry& s) {
        w.Int(view);
        w.Int(s.owner);
        w.Str(s.path);
        w.Value(s.position);
        w.Value(s.rotation);
    }

    LobbyRoom Listing(const Room& r) const {
        LobbyRoom l;
        l.name = r.name;
        l.maxPlayers = r.maxPlayers;
        l.members = static_cast<int>(r.members.size());
        // The lobby keeps a single flag for whether random matching may pick the room, so a hidden
        // room is listed as not open.
        l.open = r.open && r.visible;
        l.order = static_cast<std::int64_t>(r.order);
        return l;
    }

    void Publish(const Room& r) {
        if (Shared()) lobby->UpdateRoom(Listing(r));
    }

    // Needs c in the member list already, so that the client finds itself among the players. The
    // seven items are name, size, own actor, master, members, room properties and spawns; changing
    // them means changing the count above too.
    void SendJoined(Client& c, Room& r) {
        MsgWriter w = Header(NetMsg::Joined, 7);
        w.Str(r.name);
        w.Int(r.maxPlayers);
        w.Int(c.actor);
        w.Int(r.master);
        w.Array(static_cast<std::uint32_t>(r.members.size()));
        for (auto& [actor, m] : r.members) WritePlayer(w, r, actor, *m);
        w.Table(r.roomProps);
        w.Array(static_cast<std::uint32_t>(r.spawns.size()));
        for (const auto& [view, s] : r.spawns) {
            w.Array(5);
            WriteSpawn(w, view, s);
        }
        Send(c, w);
        // The key back to this seat if the connection drops; clients that do not know it skip it.
        if (settings.seatHoldMs > 0) {
            // Each Joined brings a new token and the former one stops working, so one token leads
            // to at most one seat.
            if (!c.seatToken.empty()) seats.erase(c.seatToken);
            c.seatToken = Lobby::RandomToken();
            seats[c.seatToken] = c.id;
            MsgWriter t = Header(NetMsg::SeatToken, 2);
            t.Str(c.seatToken);
            // Whole seconds, rounded down: a hold of 2500 ms is told to the client as 2.
            t.Int(settings.seatHoldMs / 1000);
            Send(c, t);
        }
    }

    // The master client is the lowest actor present; a player who is away cannot be it while
    // anyone else is there.
    void PickMaster(Room& r) {
        int pick = 0;
        for (const auto& [actor, m] : r.members)
            if (!m->away) {
                pick = actor;
                break;
            }
        // A pick of 0 means that everyone is away; the role then stays where it is until somebody
        // is present.
        if (pick == 0 || pick == r.master) return;
        const auto cur = r.members.find(r.master);
        // A present master keeps the role even against a lower actor. If actor 1 drops and 2 takes
        // over, 1 does not get it back on returning while 2 is still there.
        if (cur != r.members.end() && !cur->second->away) return;
        r.master = pick;
        MsgWriter m = Header(NetMsg::MasterSwitched, 1);
        m.Int(r.master);
        SendRoom(r, m);
    }

    // The client must not be in a room yet. It becomes a member before Joined is written, and the
    // others hear of it afterwards through PlayerEntered, which leaves the newcomer out.
    void Join(Client& c, Room& r) {
        c.room = &r;
        c.actor = r.nextActor++;
        if (r.members.empty()) r.master = c.actor;
        r.members[c.actor] = &c;
        r.playerProps[c.actor] = {};
        SendJoined(c, r);

        MsgWriter e = Header(NetMsg::PlayerEntered, 4);
        e.Int(c.actor);
        e.Str(r.publishUserId ? c.userId : std::string());
        e.Str(c.nick);
        e.Table({});
        SendRoom(r, e, &c);
        // Matters when everyone else is away: the newcomer was told the absent master's actor in
        // Joined, and now receives MasterSwitched with its own.
        PickMaster(r);
        Publish(r);
    }

    // Takes the client out first, so that the broadcasts below reach only those who remain. With
    // `tell` the client gets LeftRoom; Drop passes false. A client without a room is left alone,
    // and with LeaveRoom(c, true) it then gets no answer.
    void LeaveRoom(Client& c, bool tell) {
        Room* r = c.room;
        if (!r) return;
        const int actor = c.actor;
        r->members.erase(actor);
        r->playerProps.erase(actor);
        c.room = nullptr;
        c.actor = 0;
        // Erased so that a seat that was given up cannot be resumed.
        if (!c.seatToken.empty()) seats.erase(c.seatToken);
        c.seatToken.clear();
        if (tell) Send(c, Header(NetMsg::LeftRoom, 0));

        // The last member closes the room. Erasing it destroys the Room that r points to, so
        // nothing after this may touch it.
        if (r->members.empty()) {
            Log("room " + r->name + " closed");
            if (Shared()) lobby->RemoveRoom(r->name);
            rooms.erase(r->name);
            return;
        }
        // The leaver's objects go before PlayerLeft is sent. Erasing gives the next iterator;
        // advancing an erased one would be undefined.
        for (auto it = r->spawns.begin(); it != r->spawns.end();) {
            if (it->second.owner == actor) {
                MsgWriter d = Header(NetMsg::Despawned, 1);
                d.Int(it->first);
                SendRoom(*r, d);
                it = r->spawns.erase(it);
            } else {
                ++it;
            }
        }
        MsgWriter left = Header(NetMsg::PlayerLeft, 1);
        left.Int(actor);
        SendRoom(*r, left);
        if (r->master == actor) {
            r->master = r->members.begin()->first;  // the lowest actor present, away only if all are
            for (const auto& [a, m] : r->members)
                if (!m->away) {
                    r->master = a;
                    break;
                }
            MsgWriter m = Header(NetMsg::MasterSwitched, 1);
            m.Int(r->master);
            SendRoom(*r, m);
        }
        Publish(*r);
    }

    // The end of a client: fixes the counters, leaves the room and erases the entry. The room must
    // be left first, as it holds the address of c, and no caller may use c afterwards.
    void Drop(Client& c) {
        if (c.ready) --readyUsers;
        if (c.away) --awayCount;
        LeaveRoom(c, false);
        clients.erase(c.id);
    }

    // A client that vanished (no goodbye) keeps its seat for a while.
    void Hold(Client& c, const char* cause) {
        // The client stays in the room, in readyUsers and in seats, so others cannot take its
        // place. Needs c.room, which Gone has checked. With no peer, broadcasts skip it; if it was
        // master, the role passes at once to someone present.
        c.away = true;
        c.peer = nullptr;
        c.awayUntil = NowSeconds() + settings.seatHoldMs / 1000.0;
        ++awayCount;
        ++stats.seatsHeld;
        Log("dropped " + c.userId + " (" + cause + "); seat " + std::to_string(c.actor) + " of " + c.room->name +
            " held " + std::to_string(settings.seatHoldMs / 1000) + " s");
        MsgWriter w = Header(NetMsg::PlayerAway, 1);
        w.Int(c.actor);
        SendRoom(*c.room, w);
        PickMaster(*c.room);
    }

    // A client is gone once it has acknowledged nothing for the timeout (ENet pings every half
    // second, so a living client answers at least that often): measured here, so that the master
    // passes on right then and not whenever a retransmission happens to give up.
    void SilentPeers(double now) {
        if (!host || now < nextSilenceCheck) return;
        nextSilenceCheck = now + 0.05;
        const enet_uint32 t = enet_time_get();
        // Collected first and handled afterwards, because Gone may erase clients and so break the
        // loop over the map.
        std::vector<std::uint32_t> silent;
        for (auto& [id, c] : clients)
            if (c.peer && c.peer->state == ENET_PEER_STATE_CONNECTED) {
                const enet_uint32 since = t - c.peer->lastReceiveTime;  // wraps like ENet's clock
                // Unsigned subtraction survives the wrap: a last receive at 0xfffffff0 and a clock
                // of 0x10 give 0x20, that is 32 ms. A receive time 5 ms ahead of t gives
                // 0xfffffffb, which lies in the upper half and is ignored, not read as a huge
                // silence.
                if (since < 0x80000000u && since > static_cast<enet_uint32>(settings.peerTimeoutMs)) silent.push_back(id);
            }
        for (std::uint32_t id : silent) {
            Client& c = clients[id];
            ENetPeer* peer = c.peer;
            peer->data = nullptr;
            // A reset drops the peer without raising a disconnect event, so Gone has to be called
            // here directly.
            enet_peer_reset(peer);
            c.peer = nullptr;
            Gone(c, "ServerTimeout", false);
        }
    }

    // The connection of `c` ended; a goodbye gives the seat up, anything else holds it.
    void Gone(Client& c, const char* cause, bool goodbye) {
        // Three things are needed to hold a seat: a room, no goodbye, and a hold time above zero.
        // Otherwise the client is dropped and c no longer exists when this returns.
        if (c.room && !goodbye && settings.seatHoldMs > 0) {
            Hold(c, cause);
        } else {
            if (c.ready) Log("disconnected " + c.userId + " (" + cause + ")");
            Drop(c);
        }
    }

    // Gives up seats held too long, and beats to the lobby.
    void Tick() {
        const double now = NowSeconds();
        // Runs before the expiry check, so a seat that falls silent now begins its hold in this
        // same pass.
        SilentPeers(now);
        if (awayCount > 0) {
            std::vector<std::uint32_t> expired;
            for (auto& [id, c] : clients)
                if (c.away && now >= c.awayUntil) expired.push_back(id);
            for (std::uint32_t id : expired) {
                Client& c = clients[id];
                ++stats.seatsExpired;
                Log("seat of " + c.userId + " given up: not back in time");
                Drop(c);
            }
        }
        if (lobby && now >= nextBeat) {
            nextBeat = now + kBeatSeconds;
            const bool wasUp = lobby->Up();
            std::vector<LobbyRoom> listed;
            // Every beat carries the full list, because only the lobby's answer tells whether the
            // rooms have to be listed again.
            for (const auto& [name, r] : rooms) listed.push_back(Listing(*r));
            lobby->Beat(readyUsers, listed);
            // Beat may reconnect or lose the lobby, so the state is compared before and after and
            // logged only when it changes, not once a second.
            if (wasUp != lobby->Up())
                Log(lobby->Up() ? "lobby back; rooms listed again" : "lobby lost (" + lobby->Why() + "); matching this node's rooms only");
        }
    }

    // --- messages ---

    bool TakeToken(Client& c) {
        // A token bucket; a limit of zero or less turns it off. At 30 messages a second the bucket
        // holds 60 and starts full, and half a second of quiet brings back 15. A message that
        // finds less than one token is refused and costs nothing.
        if (settings.messagesPerSecond <= 0) return true;
        const double now = NowSeconds();
        const double burst = settings.messagesPerSecond * 2;
        if (c.lastRefill == 0) c.tokens = burst;
        c.tokens = std::min(burst, c.tokens + (now - c.lastRefill) * settings.messagesPerSecond);
        c.lastRefill = now;
        if (c.tokens < 1) return false;
        c.tokens -= 1;
        return true;
    }

    // Counts only: the sender gets no answer and stays connected.
    void Malformed() { ++stats.droppedMalformed; }

    // The cheap checks come first: size, then rate, and only then is the packet parsed, so a flood
    // costs no parsing. Item 0 is the message kind, which is why the handlers start at a[1] and
    // compare a.size() with one more than their number of arguments.
    void Handle(Client& c, std::string_view bytes) {
        if (bytes.size() > platform::kNetMaxPacket) {
            ++stats.droppedOversize;
            return;
        }
        if (!TakeToken(c)) {
            ++stats.droppedFlood;
            return;
        }
        const std::optional<MsgNode> root = platform::MsgParse(bytes);
        if (!root || root->kind != MsgNode::Kind::Array || root->items.empty()) return Malformed();
        const auto kind = root->items[0].AsInt32();
        if (!kind) return Malformed();
        const std::vector<MsgNode>& a = root->items;
        ++stats.messages;

        if (static_cast<NetMsg>(*kind) == NetMsg::Hello) return Hello(c, a);
        if (!c.ready) return Malformed();  // nothing before a hello
        switch (static_cast<NetMsg>(*kind)) {
            case NetMsg::JoinRandom: return JoinRandom(c);
            case NetMsg::Create: return Create(c, a);
            case NetMsg::Leave: return LeaveRoom(c, true);
            case NetMsg::SetPlayerProps: return SetPlayerProps(c, a);
            case NetMsg::SetRoomProps: return SetRoomProps(c, a);
            case NetMsg::Spawn: return Spawn(c, a);
            case NetMsg::Rpc: return Rpc(c, a);
            case NetMsg::Sync: return Sync(c, a);
            case NetMsg::Ping: {
                // The client's integer goes back unchanged, so the client can match the answer to
                // its question.
                if (a.size() != 2 || a[1].kind != MsgNode::Kind::Int) return Malformed();
                MsgWriter w = Header(NetMsg::Pong, 1);
                w.Int(a[1].integer);
                return Send(c, w);
            }
            default: return Malformed();
        }
    }

    void Hello(Client& c, const std::vector<MsgNode>& a) {
        // Six items are the kind and five strings; a seventh is the optional table with "ticket",
        // "resume" and "handoff". A second hello on a ready connection is counted as malformed and
        // changes nothing.
        if (c.ready || (a.size() != 6 && a.size() != 7)) return Malformed();
        const auto app = a[1].AsString(), version = a[2].AsString(), user = a[3].AsString(),
                   secret = a[4].AsString(), nick = a[5].AsString();
        if (!app || !version || !user || !secret || !nick) return Malformed();
        NetTable options;
        if (a.size() == 7) {
            auto t = a[6].AsTable();
            if (!t) return Malformed();
            options = std::move(*t);
        }
        const std::string ticket = platform::NetGet<std::string>(options, "ticket").value_or("");
        const std::string resume = platform::NetGet<std::string>(options, "resume").value_or("");
        if ((!ticket.empty() && !ValidToken(ticket)) || (!resume.empty() && !ValidToken(resume))) return Malformed();
        c.handOff = platform::NetGet<bool>(options, "handoff").value_or(false);

        // Left empty when invalid, so that Refuse logs "a client" and not the raw text.
        c.userId = ValidId(*user) ? *user : std::string();
        if (*app != settings.appId || *version != settings.version)
            return Refuse(c, platform::NetCause::VersionMismatch, "application " + CutUtf8(*app, 32) + " " +
                                                                      CutUtf8(*version, 16) + " is not served here");
        if (c.userId.empty()) return Refuse(c, platform::NetCause::Other, "the user id is not valid");
        if (secret->size() < kMinSecret || secret->size() > kMaxSecret)
            return Refuse(c, platform::NetCause::Other, "the device secret is not valid");
        // Only the digest is kept and stored. The first device to use an id binds it, and later
        // hellos must bring the same secret.
        const std::string digest = Sha256Hex(*secret);
        const auto bound = boundUsers.find(c.userId);
        if (bound != boundUsers.end() && bound->second != digest)
            return Refuse(c, platform::NetCause::UserIdTaken, "the user id belongs to another device");

        // Back to a held seat: checked before the user limit, since the seat counts already.
        Client* held = nullptr;
        if (!resume.empty()) {
            const auto s = seats.find(resume);
            const auto it = s == seats.end() ? clients.end() : clients.find(s->second);
            if (it == clients.end() || it->second.userId != c.userId || !it->second.room)
                return Refuse(c, platform::NetCause::SeatExpired, "the seat is no longer held");
            // The seat's holder may still look connected here, if the client came back before its
            // old connection timed out; Resume deals with both cases.
            held = &it->second;
        } else if (readyUsers >= settings.maxUsers) {
            return Refuse(c, platform::NetCause::MaxCcuReached, "the service is full");
        }
        // Done after the limit check, so a client turned away because the service is full does not
        // claim the id.
        if (bound == boundUsers.end()) BindUser(c.userId, digest);

        c.nick = CutUtf8(*nick, kMaxNickBytes);
        c.ready = true;
        ++readyUsers;
        Log("connected " + c.userId);
        MsgWriter w = Header(NetMsg::Ready, 1);
        w.Str(settings.region);
        Send(c, w);
        if (held) return Resume(c, *held);
        if (!ticket.empty()) return Arrive(c, ticket);
    }

    // Moves the seat of `old` (away, or a connection the service has not yet seen die) to `c`.
    void Resume(Client& c, Client& old) {
        // Room and actor are copied out first, since Drop destroys old. The room itself stays, as
        // its members map still has the actor's entry.
        Room& r = *old.room;
        const int actor = old.actor;
        if (old.peer) {
            // Clearing data cuts the old connection off from its client id, so an event still
            // coming from it is ignored. disconnect_now raises no event of its own.
            old.peer->data = nullptr;
            enet_peer_disconnect_now(old.peer, static_cast<enet_uint32>(platform::NetCause::DisconnectByServer));
        }
        seats.erase(old.seatToken);
        old.seatToken.clear();
        // With no room set, the LeaveRoom inside Drop does nothing: no PlayerLeft goes out, and
        // spawns and properties remain for the returning player.
        old.room = nullptr;
        // Also takes old out of readyUsers. Hello has just counted c, so the total ends where it
        // was before the return, and an away seat leaves awayCount as well.
        Drop(old);
        c.room = &r;
        c.actor = actor;
        r.members[actor] = &c;
        ++stats.seatsResumed;
        Log(c.userId + " back in seat " + std::to_string(actor) + " of " + r.name);
        SendJoined(c, r);
        MsgWriter back = Header(NetMsg::PlayerBack, 1);
        back.Int(actor);
        SendRoom(r, back, &c);
        PickMaster(r);
    }

    // A client handed over by another node, with the ticket the lobby issued for it.
    void Arrive(Client& c, const std::string& ticket) {
        // A ticket can be checked only through the lobby, so while it is down a ticket counts as
        // refused. The client stays connected and may ask to join again.
        const std::optional<LobbyClaim> claim = Shared() ? lobby->Redeem(ticket, c.userId) : std::nullopt;
        if (!claim) {
            ++stats.ticketsRefused;
            Log("ticket of " + c.userId + " refused");
            MsgWriter w = Header(NetMsg::JoinRandomFailed, 2);
            w.Int(platform::kNetNoMatchFound);
            w.Str("the seat was not held");
            return Send(c, w);
        }
        ++stats.ticketsTaken;
        if (claim->kind == LobbyClaim::Kind::Join) {
            const auto it = rooms.find(claim->room);
            // The room may have closed or filled while the client was on its way. It is then
            // matched afresh, which can even send it on to another node.
            if (it != rooms.end() && HasSpace(*it->second)) return Join(c, *it->second);
            return JoinRandom(c);
        }
        // Options missing from the ticket take the same defaults as a new Room.
        auto opt = [&](const char* k, const std::string& def) {
            const auto it = claim->options.find(k);
            return it == claim->options.end() ? def : it->second;
        };
        int maxPlayers = 7;
        try {
            // std::stoi throws on text without a number and on values outside int; the default of
            // 7 then stands.
            maxPlayers = std::stoi(opt("max", "7"));
        } catch (...) {
        }
        CreateHere(c, opt("name", ""), maxPlayers, opt("publish", "1") == "1", opt("visible", "1") == "1",
                   opt("open", "1") == "1");
    }

    // The same three conditions as in FindRandomRoom; the two have to stay alike.
    static bool HasSpace(const Room& r) {
        return r.open && r.visible && static_cast<int>(r.members.size()) < r.maxPlayers;
    }

    // Only sends the address and the ticket. The connection here stays open until the client
    // closes it, and no seat on this node is touched.
    void HandOff(Client& c, const LobbyTicket& t) {
        ++stats.handOffs;
        MsgWriter w = Header(NetMsg::HandOff, 2);
        w.Str(t.address);
        w.Str(t.ticket);
        Send(c, w);
    }

    void JoinRandomFailed(Client& c) {
        MsgWriter w = Header(NetMsg::JoinRandomFailed, 2);
        w.Int(platform::kNetNoMatchFound);
        w.Str("no open room with space");
        Send(c, w);
    }

    void JoinRandom(Client& c) {
        if (c.room) return Malformed();
        if (Shared()) {
            // Clients that cannot follow a hand-off are matched with this node's rooms only.
            const std::optional<LobbyTicket> t = lobby->JoinRandom(c.userId, !c.handOff);
            if (t && t->node != lobby->Instance()) return HandOff(c, *t);
            if (t) {
                const auto it = rooms.find(t->room);
                // The ticket is redeemed before Join, because the seat would otherwise count twice
                // in the lobby: once as reserved and once as a member. If the redeeming fails or
                // the room has no space any more, the reservation is given back below.
                if (lobby->Redeem(t->ticket, c.userId) && it != rooms.end() && HasSpace(*it->second))
                    return Join(c, *it->second);
                lobby->Release(t->room, t->ticket);
            }
            // With the lobby still up, its answer is final. If it was lost during the calls above,
            // matching goes on with this node's rooms.
            if (lobby->Up()) return JoinRandomFailed(c);
        }
        if (Room* r = FindRandomRoom()) return Join(c, *r);
        JoinRandomFailed(c);
    }

    void CreateFailed(Client& c, std::int32_t code, const std::string& why) {
        MsgWriter w = Header(NetMsg::CreateFailed, 2);
        w.Int(code);
        w.Str(why);
        Send(c, w);
    }

    void Create(Client& c, const std::vector<MsgNode>& a) {
        if (a.size() != 6) return Malformed();
        const auto name = a[1].AsString();
        const auto maxPlayers = a[2].AsInt32();
        const auto publish = a[3].AsBool(), visible = a[4].AsBool(), open = a[5].AsBool();
        if (!name || !maxPlayers || !publish || !visible || !open) return Malformed();
        if (c.room) return CreateFailed(c, platform::kNetOperationInvalid, "already in a room");
        if (name->size() > kMaxRoomName || !ValidRoomName(*name))
            return CreateFailed(c, platform::kNetOperationInvalid, "name too long or not printable");
        if (*maxPlayers < 1 || *maxPlayers > settings.maxRoomPlayers)
            return CreateFailed(c, platform::kNetOperationInvalid, "player limit out of range");
        // Only clients that follow a hand-off are spread over the nodes; for others the room is
        // made here whatever the load. It is made here as well when the lobby names no node.
        if (Shared() && c.handOff) {
            const std::map<std::string, std::string> options = {
                {"name", *name},
                {"max", std::to_string(*maxPlayers)},
                {"publish", *publish ? "1" : "0"},
                {"visible", *visible ? "1" : "0"},
                {"open", *open ? "1" : "0"}};
            const std::optional<LobbyTicket> t = lobby->PickNode(c.userId, options);
            if (t && t->node != lobby->Instance()) return HandOff(c, *t);
            if (t) lobby->Redeem(t->ticket, c.userId);  // ours: the ticket is spent here
        }
        CreateHere(c, *name, *maxPlayers, *publish, *visible, *open);
    }

    // Callers have checked that c is in no room. An empty name asks for a generated one. The name
    // is checked against this node's rooms first and then claimed in the lobby, and the room
    // enters the map only once its name is settled.
    void CreateHere(Client& c, const std::string& name, int maxPlayers, bool publish, bool visible, bool open) {
        if (!name.empty() && rooms.count(name))
            return CreateFailed(c, platform::kNetGameIdExists, "a room of that name exists");
        auto room = std::make_unique<Room>();
        room->maxPlayers = maxPlayers;
        room->publishUserId = publish;
        room->visible = visible;
        room->open = open;
        // With a lobby, a name is unique across the region and the lobby gives the room its age.
        for (int tries = 0; Shared() && room->name.empty() && tries < 8; ++tries) {
            const std::string n = name.empty() ? lobby->NewRoomName() : name;
            // Without a number from the lobby the name stays empty; the loop then ends as soon as
            // Shared() turns false, or after eight tries.
            if (n.empty() || rooms.count(n)) continue;
            room->name = n;
            LobbyRoom listing = Listing(*room);
            // Zero asks the lobby for a new place in the region's order.
            listing.order = 0;
            if (lobby->ClaimRoom(listing)) {
                room->order = static_cast<std::uint64_t>(listing.order);
            } else {
                room->name.clear();
                // For a name the client chose, a refusal by a working lobby is final. A generated
                // name tries the next number, and a lobby lost during the claim leads to the local
                // naming below.
                if (!name.empty() && lobby->Up())
                    return CreateFailed(c, platform::kNetGameIdExists, "a room of that name exists");
            }
        }
        if (room->name.empty()) {
            // On our own (or the lobby is down): names carry this node's instance when there are
            // others, so that they cannot meet a room of theirs later.
            const std::string stem = lobby ? "room-" + lobby->Instance().substr(0, 8) + "-" : "room-";
            std::string n = name;
            while (n.empty() || rooms.count(n)) n = stem + std::to_string(nextRoomOrder++);
            room->name = n;
            // Names and orders draw on the same counter. Starting at 1 without a lobby, the first
            // unnamed room is "room-1" with order 2 and the next is "room-3" with order 4, so the
            // orders still rise with age.
            room->order = nextRoomOrder++;
        }
        // Taken before the pointer moves into the map. The Room itself does not move, so the
        // reference stays good for Join.
        Room& r = *room;
        rooms[r.name] = std::move(room);
        Log("room " + r.name + " created by " + c.userId);
        Join(c, r);
    }

    void SetPlayerProps(Client& c, const std::vector<MsgNode>& a) {
        if (a.size() != 3) return Malformed();
        const auto target = a[1].AsInt32();
        auto table = a[2].AsTable();
        if (!target || !table) return Malformed();
        // A player may set only its own properties, so any other actor is refused and counted.
        if (!c.room || *target != c.actor) {
            ++stats.refusedForged;
            return;
        }
        // The change is merged into a copy, and a result above kMaxTableKeys is thrown away whole:
        // 65 keys leave the stored table as it was, and nobody is told.
        NetTable merged = c.room->playerProps[c.actor];
        platform::NetMerge(merged, *table);
        if (merged.size() > kMaxTableKeys) {
            ++stats.refusedLimit;
            return;
        }
        c.room->playerProps[c.actor] = std::move(merged);
        MsgWriter w = Header(NetMsg::PlayerProps, 2);
        w.Int(c.actor);
        // Only the change is relayed, to the sender as well; later arrivals get the merged table
        // in Joined.
        w.Table(*table);
        SendRoom(*c.room, w);
    }

    void SetRoomProps(Client& c, const std::vector<MsgNode>& a) {
        if (a.size() != 2) return Malformed();
        auto table = a[1].AsTable();
        if (!table) return Malformed();
        // Room properties belong to the master alone, and the role is judged at the moment the
        // message is handled.
        if (!c.room || c.room->master != c.actor) {
            ++stats.refusedForged;
            return;
        }
        NetTable merged = c.room->roomProps;
        platform::NetMerge(merged, *table);
        if (merged.size() > kMaxTableKeys) {
            ++stats.refusedLimit;
            return;
        }
        c.room->roomProps = std::move(merged);
        MsgWriter w = Header(NetMsg::RoomProps, 1);
        w.Table(*table);
        SendRoom(*c.room, w);
    }

    void Spawn(Client& c, const std::vector<MsgNode>& a) {
        if (a.size() != 4) return Malformed();
        const auto path = a[1].AsString();
        const auto pos = a[2].AsPosition();
        const auto rot = a[3].AsRotation();
        if (!path || !pos || !rot || path->empty() || path->size() > kMaxPath) return Malformed();
        if (!c.room) return Malformed();
        // Counts the objects the sender owns now. With 15 the next spawn is accepted as the 16th;
        // with 16 it is refused and counted.
        const auto owned = std::count_if(c.room->spawns.begin(), c.room->spawns.end(),
                                         [&](const auto& e) { return e.second.owner == c.actor; });
        if (static_cast<std::size_t>(owned) >= kMaxSpawnsPerPlayer) {
            ++stats.refusedLimit;
            return;
        }
        const int view = c.room->nextView++;
        SpawnEntry& s = c.room->spawns[view];
        s = SpawnEntry{c.actor, *path, *pos, *rot};
        MsgWriter w = Header(NetMsg::Spawned, 5);
        WriteSpawn(w, view, s);
        // The sender is included, since this message is how it learns the view id of its object.
        SendRoom(*c.room, w);
    }

    void Rpc(Client& c, const std::vector<MsgNode>& a) {
        if (a.size() != 5) return Malformed();
        const auto target = a[1].AsInt32();
        const auto view = a[2].AsInt32();
        const auto method = a[3].AsString();
        if (!target || !view || !method || method->empty() || method->size() > kMaxMethod ||
            a[4].kind != MsgNode::Kind::Array)
            return Malformed();
        // The arguments are parsed before anything is sent, so values that cannot be read are not
        // relayed in part.
        if (!a[4].AsValues()) return Malformed();
        // The view must exist in the sender's room, but it need not be the sender's own. Calls are
        // not stored, so players who join later do not receive them.
        if (!c.room || !c.room->spawns.count(*view)) return Malformed();
        const auto t = static_cast<platform::NetRpcTarget>(*target);
        if (t != platform::NetRpcTarget::All && t != platform::NetRpcTarget::Others) return Malformed();
        // The sender is the one the packet came from, whatever the call's arguments say.
        MsgWriter w = Header(NetMsg::RpcRelay, 4);
        w.Int(c.actor);
        w.Int(*view);
        w.Str(*method);
        w.Values(*a[4].AsValues());
        SendRoom(*c.room, w, t == platform::NetRpcTarget::Others ? &c : nullptr);
    }

    void Sync(Client& c, const std::vector<MsgNode>& a) {
        if (a.size() != 5) return Malformed();
        const auto view = a[1].AsInt32();
        const auto pos = a[2].AsPosition();
        const auto rot = a[3].AsRotation();
        auto anim = a[4].AsTable();
        if (!view || !pos || !rot || !anim || !c.room) return Malformed();
        const auto it = c.room->spawns.find(*view);
        if (it == c.room->spawns.end()) return Malformed();
        // Only the owner moves an object; a pose from anyone else changes nothing and is counted.
        if (it->second.owner != c.actor) {
            ++stats.refusedForged;
            return;
        }
        // Stored for the Joined message of later arrivals. The animation table is passed on only
        // and not kept.
        it->second.position = *pos;
        it->second.rotation = *rot;
        MsgWriter w = Header(NetMsg::SyncRelay, 4);
        w.Int(*view);
        w.Value(*pos);
        w.Value(*rot);
        w.Table(*anim);
        // Goes to everyone but the sender on the sync channel. Send asks for reliable delivery on
        // the reliable channel alone, so a lost pose is not repeated; the next one replaces it.
        SendRoom(*c.room, w, &c, platform::kNetChannelSync);
    }

    // Ids start at 1, so the 0 read from a peer whose data was cleared finds no client.
    Client& NewClient(ENetPeer* peer) {
        const std::uint32_t id = nextClient++;
        Client& c = clients[id];
        c.id = id;
        c.peer = peer;
        return c;
    }
};

RoomServer::RoomServer(RoomServerSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}

RoomServer::~RoomServer() {
    if (impl_->host) enet_host_destroy(impl_->host);
}

bool RoomServer::Start(std::string* why) {
    // A function-local static, so ENet is initialised once per process however many servers start,
    // and a failure is remembered for later calls.
    static const bool initialised = enet_initialize() == 0;
    if (!initialised) {
        if (why) *why = "ENet did not initialise";
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, impl_->settings.bindHost.c_str()) != 0) {
        if (why) *why = "cannot resolve " + impl_->settings.bindHost;
        return false;
    }
    address.port = impl_->settings.port;
    // 64 places above the user limit let a client connect when the service is full and be told so.
    // 4095 is the most peers an ENet host takes. A limit of 100 gives 164 peers.
    const std::size_t peers = static_cast<std::size_t>(std::min(impl_->settings.maxUsers + 64, 4095));
    impl_->host = enet_host_create(&address, peers, platform::kNetChannels, 0, 0);
    if (!impl_->host) {
        if (why) *why = "cannot listen on " + impl_->settings.bindHost + ":" + std::to_string(address.port);
        return false;
    }
    impl_->LoadUsers();
    if (impl_->settings.lobby) {
        LobbySettings ls = *impl_->settings.lobby;
        ls.region = impl_->settings.region;
        // Port() needs the host created above: with a configured port of 0 only the socket knows
        // the real number.
        if (ls.address.empty()) ls.address = impl_->settings.bindHost + ":" + std::to_string(Port());
        impl_->lobby = std::make_unique<Lobby>(ls);
        std::string lobbyWhy;
        // A lobby that does not answer does not fail the start; each beat tries to connect again.
        if (impl_->lobby->Connect(&lobbyWhy))
            impl_->Log("node " + impl_->lobby->Instance() + " in the lobby at " + ls.host + ":" + std::to_string(ls.port));
        else
            impl_->Log(lobbyWhy + "; matching this node's rooms until it answers");
        // Beats at once, so the node is listed before its first Poll.
        impl_->Tick();
    }
    impl_->Log("serving region " + impl_->settings.region + " on " + impl_->settings.bindHost + ":" +
               std::to_string(Port()));
    return true;
}

std::uint16_t RoomServer::Port() const {
    if (!impl_->host) return 0;
    ENetAddress a{};
    // Asks the socket, not the settings, so that a port chosen by the system is reported; the
    // host's configured address is the fallback.
    if (enet_socket_get_address(impl_->host->socket, &a) != 0) return impl_->host->address.port;
    return a.port;
}

void RoomServer::Poll(int timeoutMs) {
    if (!impl_->host) return;
    ENetEvent ev;
    int wait = timeoutMs;
    while (enet_host_service(impl_->host, &ev, static_cast<enet_uint32>(wait)) > 0) {
        // Only the first call may wait. After one event the rest are taken without blocking, until
        // none is left.
        wait = 0;
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                Client& c = impl_->NewClient(ev.peer);
                // The peer carries the client's id and not its address, so an event for a client
                // already erased leads to a failed lookup and not to a dangling pointer.
                ev.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.id));
                // The first 0 leaves ENet's retry limit at its default; minimum and maximum are
                // set alike to our timeout.
                enet_peer_timeout(ev.peer, 0, static_cast<enet_uint32>(impl_->settings.peerTimeoutMs),
                                  static_cast<enet_uint32>(impl_->settings.peerTimeoutMs));
                ++impl_->stats.connects;
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const auto id = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(ev.peer->data));
                const auto it = impl_->clients.find(id);
                if (it != impl_->clients.end())
                    impl_->Handle(it->second,
                                  std::string_view(reinterpret_cast<const char*>(ev.packet->data),
                                                   ev.packet->dataLength));
                // A received packet is ours to free. Handle gets only a view into it, so the
                // packet must live until Handle returns.
                enet_packet_destroy(ev.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const auto id = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(ev.peer->data));
                const auto it = impl_->clients.find(id);
                if (it != impl_->clients.end() && ev.peer->data) {
                    // A goodbye carries the client's cause; silence (0) is a timeout or a lost link.
                    const bool goodbye = ev.data == static_cast<enet_uint32>(platform::NetCause::DisconnectByClient);
                    impl_->Gone(it->second, goodbye ? "DisconnectByClient" : ev.data == 0 ? "ServerTimeout" : "Other",
                                goodbye);
                }
                ev.peer->data = nullptr;
                break;
            }
            default: break;
        }
    }
    // Runs once per Poll even without events, so Poll has to be called steadily for beats,
    // timeouts and expiring seats to be on time.
    impl_->Tick();
}

// Feeds a message in without a network. An unknown id creates a client with no peer, so replies
// are dropped in Send while rooms and counters change as usual.
void RoomServer::HandleForTest(std::uint32_t clientId, const std::string& bytes) {
    auto it = impl_->clients.find(clientId);
    if (it == impl_->clients.end()) {
        Client& c = impl_->clients[clientId];
        c.id = clientId;
        it = impl_->clients.find(clientId);
    }
    impl_->Handle(it->second, bytes);
}

const RoomServerStats& RoomServer::Stats() const { return impl_->stats; }
int RoomServer::RoomCount() const { return static_cast<int>(impl_->rooms.size()); }
int RoomServer::UserCount() const { return impl_->readyUsers; }
std::string RoomServer::LobbyInstance() const { return impl_->lobby ? impl_->lobby->Instance() : std::string(); }
bool RoomServer::LobbyUp() const { return impl_->Shared(); }

}  // namespace purr::server
