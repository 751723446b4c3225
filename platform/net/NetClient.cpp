/*
 * Keeps one client's link to a room server over ENet and mirrors the room it is in. Connect dials
 * the candidate regions, and from then on Service drives everything: it delivers postponed
 * failures, retries a lost link, and turns ENet events into Connected, Disconnected and Receive.
 * Receive parses a message, updates the mirrored players, properties and spawns, and then calls
 * the listener, so callbacks run on whichever thread calls Service. The public methods mostly
 * check the state and queue a message; what they ask for shows up in the mirror when the server's
 * reply is read. A hand-off or a reconnection uses a second peer on the same host, which replaces
 * the first once it connects.
 */
#include "platform/net/NetClient.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <sstream>

#include "platform/diag/Log.h"
#include "platform/net/Wire.h"

namespace purr::platform {

namespace {

constexpr char kTag[] = "net";

// Uses the steady clock, so a change of the system's date cannot stretch or cut short the connect
// and reconnect deadlines. The values mean something only when compared with each other.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Starts a message as one array whose first element is the kind. The caller must then write
// exactly `items` values: Create passes 5, which announces an array of 6, and writes five fields.
// A mismatch would leave the array's announced length wrong.
MsgWriter Header(NetMsg kind, std::uint32_t items) {
    MsgWriter w;
    w.Array(items + 1);
    w.Int(static_cast<std::int32_t>(kind));
    return w;
}

// "host:port" split; nothing when the port is missing or out of range.
std::optional<std::pair<std::string, std::uint16_t>> SplitAddress(const std::string& address) {
    // Splits at the last colon. A colon at position 0 would mean an empty host, so it is refused
    // as well.
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    const std::string port = address.substr(colon + 1);
    // Allowing digits alone and at most five of them keeps std::stoi from throwing. "70000" passes
    // here and is refused by the range check below; "0" is refused there too.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int p = std::stoi(port);
    if (p <= 0 || p > 65535) return std::nullopt;
    return std::make_pair(address.substr(0, colon), static_cast<std::uint16_t>(p));
}

// Reads a player from an array of actor, user id, nickname and properties. One field of the wrong
// type rejects the whole player, so callers do not see a half-filled one.
std::optional<NetPlayer> ReadPlayer(const MsgNode& n) {
    if (!n.IsArray(4)) return std::nullopt;
    auto actor = n.items[0].AsInt32();
    auto user = n.items[1].AsString();
    auto nick = n.items[2].AsString();
    auto props = n.items[3].AsTable();
    if (!actor || !user || !nick || !props) return std::nullopt;
    NetPlayer p;
    p.actor = *actor;
    p.userId = std::move(*user);
    p.nickname = std::move(*nick);
    p.props = std::move(*props);
    return p;
}

// Reads five consecutive nodes without checking that they exist; the caller has to check the count
// first. It takes a pointer because a spawn comes as the tail of a Spawned message in one case and
// as an array of its own in Joined.
std::optional<NetSpawn> ReadSpawn(const MsgNode* items) {
    auto view = items[0].AsInt32();
    auto owner = items[1].AsInt32();
    auto path = items[2].AsString();
    auto pos = items[3].AsPosition();
    auto rot = items[4].AsRotation();
    if (!view || !owner || !path || !pos || !rot) return std::nullopt;
    return NetSpawn{*view, *owner, std::move(*path), *pos, *rot};
}

}  // namespace

// Gives the text used in the log. The switch has no default case, and the return after it catches
// numbers outside the enum, which can occur because Receive casts the cause in a Refused message
// straight from the wire.
const char* NetCauseName(NetCause cause) {
    switch (cause) {
        case NetCause::None: return "None";
        case NetCause::DnsFailure: return "DnsExceptionOnConnect";
        case NetCause::MaxCcuReached: return "MaxCcuReached";
        case NetCause::VersionMismatch: return "VersionMismatch";
        case NetCause::ServerTimeout: return "ServerTimeout";
        case NetCause::DisconnectByServer: return "DisconnectByServer";
        case NetCause::DisconnectByClient: return "DisconnectByClient";
        case NetCause::UserIdTaken: return "UserIdTaken";
        case NetCause::InvalidRegion: return "InvalidRegion";
        case NetCause::Other: return "Other";
        case NetCause::SeatExpired: return "SeatExpired";
        case NetCause::HandOffFailed: return "HandOffFailed";
    }
    return "Other";
}

// Reads one region per line as a token and a host:port, with # starting a comment. Lines that do
// not hold exactly two words, or whose address does not split, are skipped without an error. When
// a token appears twice, the later line wins.
std::map<std::string, std::string> NetParseRegions(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string token, address, extra;
        // The third read is expected to fail: if it succeeds, the line has a word too many and is
        // dropped.
        if (!(words >> token >> address) || (words >> extra)) continue;
        if (!SplitAddress(address)) continue;
        out[token] = address;
    }
    return out;
}

// Holds all the state behind NetClient. The host owns the peers, so `peer`, `pending` and the keys
// of `probes` are borrowed pointers that must be forgotten when the host is destroyed.
struct NetClient::Impl {
    NetSettings settings;
    NetListener* listener = nullptr;
    std::string nickname;
    std::string userId;
    std::string secret;
    std::string regionWanted;

    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;                      // the region connected to
    std::map<ENetPeer*, std::string> probes;       // peers still trying, with their region
    State state = State::Disconnected;
    std::string region;
    std::int64_t connectStarted = 0;
    // Set by a Refused message and kept until the link closes, so that Disconnected can report the
    // server's reason in place of a plain disconnect.
    std::optional<NetCause> refusedWith;
    bool closingByUs = false;
    std::vector<std::function<void()>> deferred;  // failures found outside Service, delivered in it

    // A second connection on its way: to the node a room lives on (hand-off), or back to ours.
    ENetPeer* pending = nullptr;
    NetTable pendingHello;
    // The last request made from the Ready state. After a hand-off it decides which failure
    // callback is called, since the reply may then be of the other kind.
    enum class Asked { Nothing, Join, Create } asked = Asked::Nothing;
    bool handingOff = false;
    std::string seatToken;
    // How long the server keeps our seat after a drop, in milliseconds. Zero means there is no
    // seat to return to, and a lost link then ends the session.
    int seatHoldMs = 0;
    // Address of the server last connected to, updated by a hand-off as well, so a reconnection
    // dials the node that holds the room.
    ENetAddress roomAddress{};
    std::int64_t reconnectUntil = 0;
    std::int64_t nextAttempt = 0;
    NetCause dropCause = NetCause::ServerTimeout;

    // room
    std::string roomName;
    int maxPlayers = 0;
    int localActor = 0;
    int master = 0;
    std::map<int, NetPlayer> players;
    NetTable roomProps;
    std::map<int, NetSpawn> spawns;

    // Without a listener, calls go to a shared default NetListener, so call sites need no null
    // check.
    NetListener& L() {
        static NetListener none;
        return listener ? *listener : none;
    }

    void ClearRoom() {
        roomName.clear();
        maxPlayers = 0;
        localActor = 0;
        master = 0;
        players.clear();
        roomProps.clear();
        spawns.clear();
    }

    // Returns to the disconnected state without telling the listener or the server. Destroying the
    // host frees its peers, which is why each peer pointer is cleared with it. The region name,
    // the user's details and the deferred calls are kept.
    void Teardown() {
        if (host) enet_host_destroy(host);
        host = nullptr;
        peer = nullptr;
        pending = nullptr;
        pendingHello.clear();
        asked = Asked::Nothing;
        handingOff = false;
        seatToken.clear();
        seatHoldMs = 0;
        probes.clear();
        ClearRoom();
        state = State::Disconnected;
        refusedWith.reset();
        closingByUs = false;
    }

    // Ends the session and reports why. Teardown comes first, so the listener already sees the
    // Disconnected state and may call Connect from inside the callback.
    void Ended(NetCause cause) {
        Teardown();
        LogLine(kTag, std::string("disconnected: ") + NetCauseName(cause));
        L().OnDisconnected(cause);
    }

    // Queues a message on the current peer. Without a peer, as during a hand-off or an outage, or
    // when the message exceeds kNetMaxPacket, it is dropped and the caller is not told.
    void Send(const MsgWriter& w, int channel = kNetChannelReliable) {
        if (!peer || w.Bytes().size() > kNetMaxPacket) return;
        const bool reliable = channel == kNetChannelReliable;
        ENetPacket* p =
            enet_packet_create(w.Bytes().data(), w.Bytes().size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // ENet takes ownership of the packet only when the send succeeds; on failure it is still
        // ours to free.
        if (enet_peer_send(peer, static_cast<enet_uint8>(channel), p) != 0) enet_packet_destroy(p);
    }

    void Connect() {
        if (state != State::Disconnected) return;
        // A function-local static, so ENet is initialised once per process and a failure is
        // remembered for later calls.
        static const bool initialised = enet_initialize() == 0;
        std::map<std::string, std::string> targets;
        // With no region chosen, all configured ones are tried against each other; otherwise just
        // the chosen one. An unknown token leaves `targets` empty and ends as InvalidRegion.
        if (regionWanted.empty()) {
            targets = settings.regions;
        } else if (const auto it = settings.regions.find(regionWanted); it != settings.regions.end()) {
            targets[it->first] = it->second;
        }
        // Reports a failure from the next Service and not from inside Connect, so the caller is
        // not called back in the middle of its own call. The state becomes Connecting meanwhile,
        // which makes another Connect do nothing until the failure is delivered.
        auto failLater = [this](NetCause c) {
            state = State::Connecting;
            deferred.push_back([this, c] { Ended(c); });
        };
        if (!initialised || targets.empty()) return failLater(NetCause::InvalidRegion);

        std::vector<std::pair<std::string, ENetAddress>> resolved;
        for (const auto& [token, address] : targets) {
            const auto split = SplitAddress(address);
            if (!split) continue;
            ENetAddress a{};
            // This lookup blocks while the name is resolved. A region that fails is left out;
            // DnsFailure is reported only if none is left.
            if (enet_address_set_host(&a, split->first.c_str()) != 0) continue;
            a.port = split->second;
            resolved.emplace_back(token, a);
        }
        if (resolved.empty()) return failLater(NetCause::DnsFailure);

        // Room for a hand-off or a reconnection beside the region probes.
        host = enet_host_create(nullptr, resolved.size() + 2, kNetChannels, 0, 0);
        if (!host) return failLater(NetCause::Other);
        for (const auto& [token, a] : resolved) {
            if (ENetPeer* p = enet_host_connect(host, &a, kNetChannels, 0)) {
                // Equal minimum and maximum make ENet give up after that fixed time without an
                // acknowledgement, however many resends there were; the 0 keeps ENet's default
                // limit.
                enet_peer_timeout(p, 0, static_cast<enet_uint32>(settings.connectTimeoutMs),
                                  static_cast<enet_uint32>(settings.connectTimeoutMs));
                probes[p] = token;
            }
        }
        if (probes.empty()) {
            enet_host_destroy(host);
            host = nullptr;
            return failLater(NetCause::Other);
        }
        state = State::Connecting;
        connectStarted = NowMs();
    }

    // Introduces the user on the current peer. `extra` says why we come: empty on a first
    // connection, a ticket after a hand-off, or a resume token when going back to a seat. Name and
    // id are read at this moment, so changes made since the first hello are sent too.
    void SendHello(const NetTable& extra) {
        NetTable options = extra;
        options["handoff"] = true;
        MsgWriter w = Header(NetMsg::Hello, 6);
        w.Str(settings.appId);
        w.Str(settings.version);
        w.Str(userId);
        w.Str(secret);
        w.Str(nickname);
        w.Table(options);
        Send(w);
    }

    // Starts a second connection; its hello carries `hello`.
    bool Dial(const ENetAddress& to, NetTable hello) {
        // The hello is stored because nothing can be sent until ENet reports the connection;
        // Connected sends it then. A false return means no attempt is under way, and both callers
        // end the session on it.
        if (!host) return false;
        pending = enet_host_connect(host, &to, kNetChannels, 0);
        if (!pending) return false;
        enet_peer_timeout(pending, 0, static_cast<enet_uint32>(settings.connectTimeoutMs),
                          static_cast<enet_uint32>(settings.connectTimeoutMs));
        pendingHello = std::move(hello);
        return true;
    }

    // Handles a completed connection: the awaited second one, the winning region, or one no longer
    // wanted. The connect timeout is replaced by the in-session timeout in the first two cases.
    void Connected(ENetPeer* p) {
        if (p == pending) {
            pending = nullptr;
            // The state is left as it was, Joining or Reconnecting, because Receive and Joined use
            // it to tell a resumed seat from a new room.
            peer = p;
            roomAddress = p->address;
            enet_peer_timeout(peer, 0, static_cast<enet_uint32>(settings.peerTimeoutMs),
                              static_cast<enet_uint32>(settings.peerTimeoutMs));
            return SendHello(pendingHello);
        }
        const auto it = probes.find(p);
        if (peer || it == probes.end()) {
            // Closes a connection that came too late or is not known. The "now" form raises no
            // disconnect event, so Disconnected is not called for it.
            enet_peer_disconnect_now(p, 0);
            return;
        }
        // The first region to answer has the lowest round trip; the others are let go.
        peer = p;
        region = it->second;
        // The winner must leave `probes` before the loop, or it would be reset along with the
        // losers.
        probes.erase(it);
        for (auto& [other, token] : probes) enet_peer_reset(other);
        probes.clear();
        enet_peer_timeout(peer, 0, static_cast<enet_uint32>(settings.peerTimeoutMs),
                          static_cast<enet_uint32>(settings.peerTimeoutMs));
        roomAddress = p->address;
        state = State::Authenticating;
        SendHello({});
    }

    // Keeps the room mirror and starts the search for the seat. The host stays alive because the
    // new connection is made on it.
    void StartReconnect(NetCause cause) {
        peer = nullptr;
        dropCause = cause;
        state = State::Reconnecting;
        const std::int64_t now = NowMs();
        // The shorter of the two limits applies: with reconnectMs at 20000 and a seat held for
        // 15000, attempts stop after 15 seconds.
        reconnectUntil = now + std::min(settings.reconnectMs, seatHoldMs);
        nextAttempt = now;
        LogLine(kTag, std::string("connection lost (") + NetCauseName(cause) + "); trying to get the seat back");
        L().OnReconnecting(cause);
    }

    // Called from each Service while reconnecting. It leaves a pending dial alone, starts attempts
    // at least a second apart, and once the deadline has passed ends with the cause of the
    // original drop.
    void Reconnect() {
        const std::int64_t now = NowMs();
        if (pending || now < nextAttempt) return;
        if (now >= reconnectUntil) return Ended(dropCause);
        nextAttempt = now + 1000;
        NetTable hello;
        hello["resume"] = seatToken;
        if (!Dial(roomAddress, std::move(hello))) Ended(dropCause);
    }

    // Moves to another node that the server names while we are joining. The message holds its
    // kind, an address and a ticket; a malformed one, or one that arrives in another state, is
    // ignored.
    void HandOff(const std::vector<MsgNode>& a) {
        const auto address = a.size() == 3 ? a[1].AsString() : std::nullopt;
        const auto ticket = a.size() == 3 ? a[2].AsString() : std::nullopt;
        if (!address || !ticket || state != State::Joining) return;
        const auto split = SplitAddress(*address);
        ENetAddress to{};
        if (!split || enet_address_set_host(&to, split->first.c_str()) != 0) return Ended(NetCause::HandOffFailed);
        to.port = split->second;
        LogLine(kTag, "handed to " + *address);
        ENetPeer* old = peer;
        // The peer is forgotten before it is closed. Its later disconnect event then matches
        // neither `peer` nor `pending`, so it does not end the session.
        peer = nullptr;
        if (old) enet_peer_disconnect(old, static_cast<enet_uint32>(NetCause::DisconnectByClient));
        NetTable hello;
        hello["ticket"] = *ticket;
        handingOff = true;
        if (!Dial(to, std::move(hello))) Ended(NetCause::HandOffFailed);
    }

    // Decides what a closed connection means. `data` is the number the other side sent on closing,
    // and is 0 when the link timed out.
    void Disconnected(ENetPeer* p, enet_uint32 data) {
        if (p == pending) {
            pending = nullptr;
            if (state == State::Reconnecting) return;  // tried again from Service
            return Ended(handingOff ? NetCause::HandOffFailed : NetCause::ServerTimeout);
        }
        if (p != peer) {
            probes.erase(p);
            // One region failing is no error while others are still trying; the last to fail ends
            // the attempt.
            if (!peer && probes.empty() && state == State::Connecting) Ended(NetCause::ServerTimeout);
            return;
        }
        NetCause cause;
        // The order matters: a refusal is followed by a close, so the stored reason must win over
        // the more general causes below it.
        if (refusedWith)
            cause = *refusedWith;
        else if (closingByUs)
            cause = NetCause::DisconnectByClient;
        else if (data != 0)
            cause = NetCause::DisconnectByServer;
        else
            cause = NetCause::ServerTimeout;
        // Only a timeout inside a room with a held seat leads to a reconnection. A link lost again
        // after redialling, before the room has come back, finds the state at Reconnecting and
        // ends the session.
        if (cause == NetCause::ServerTimeout && state == State::InRoom && !seatToken.empty() && seatHoldMs > 0 &&
            settings.reconnectMs > 0)
            return StartReconnect(cause);
        Ended(cause);
    }

    // Handles one message: an array whose first element is its kind. The sizes checked below count
    // that element, so PlayerLeft with one value has size 2. Messages that are malformed or of an
    // unknown kind are ignored, and the mirror is updated before the listener hears of a change.
    void Receive(std::string_view bytes) {
        const std::optional<MsgNode> root = MsgParse(bytes);
        if (!root || root->kind != MsgNode::Kind::Array || root->items.empty()) return;
        const auto kind = root->items[0].AsInt32();
        if (!kind) return;
        const std::vector<MsgNode>& a = root->items;
        switch (static_cast<NetMsg>(*kind)) {
            case NetMsg::Ready:
                // After a hand-off or on the way back to a seat, the room follows at once.
                if (handingOff || state == State::Reconnecting) return;
                state = State::Ready;
                return L().OnConnectedToMaster();
            case NetMsg::HandOff: return HandOff(a);
            case NetMsg::SeatToken: {
                const auto token = a.size() == 3 ? a[1].AsString() : std::nullopt;
                const auto seconds = a.size() == 3 ? a[2].AsInt32() : std::nullopt;
                if (!token || !seconds || token->size() > 64) return;
                seatToken = *token;
                // The server gives seconds. Clamping before multiplying bounds the result: 900
                // becomes 600, which is 600000 ms, and a negative number becomes 0, which turns
                // reconnection off.
                seatHoldMs = std::clamp(*seconds, 0, 600) * 1000;
                return;
            }
            case NetMsg::PlayerAway:
            case NetMsg::PlayerBack: {
                const auto actor = a.size() == 2 ? a[1].AsInt32() : std::nullopt;
                const auto it = actor ? players.find(*actor) : players.end();
                if (it == players.end()) return;
                // A player who is away stays in `players`; just the flag changes, so their
                // properties are still there when they come back.
                it->second.away = static_cast<NetMsg>(*kind) == NetMsg::PlayerAway;
                return it->second.away ? L().OnPlayerAway(it->second) : L().OnPlayerBack(it->second);
            }
            case NetMsg::Refused: {
                if (a.size() != 3) return;
                const auto cause = a[1].AsInt32();
                // Nothing ends here. The cause is kept for Disconnected to report when the link
                // closes.
                refusedWith = cause ? static_cast<NetCause>(*cause) : NetCause::Other;
                if (auto why = a[2].AsString()) LogLine(kTag, "refused: " + *why);
                return;
            }
            case NetMsg::JoinRandomFailed:
            case NetMsg::CreateFailed: {
                if (a.size() != 3) return;
                const int code = a[1].AsInt32().value_or(0);
                const std::string why = a[2].AsString().value_or("");
                if (state == State::Joining) state = State::Ready;
                // After a hand-off the failure is that of what we asked for first.
                const bool create = handingOff ? asked == Asked::Create : static_cast<NetMsg>(*kind) == NetMsg::CreateFailed;
                // Cleared so that a later Ready message is no longer swallowed and a later drop is
                // not reported as a failed hand-off.
                handingOff = false;
                if (!create) return L().OnJoinRandomFailed(code, why);
                return L().OnCreateRoomFailed(code, why);
            }
            case NetMsg::Joined: return Joined(a);
            case NetMsg::PlayerEntered: {
                if (a.size() != 5) return;
                MsgNode asPlayer;
                asPlayer.kind = MsgNode::Kind::Array;
                // Drops the kind and wraps the other four elements in an array, the form
                // ReadPlayer expects.
                asPlayer.items.assign(a.begin() + 1, a.end());
                auto p = ReadPlayer(asPlayer);
                if (!p || state != State::InRoom) return;
                const int actor = p->actor;
                players[actor] = std::move(*p);
                return L().OnPlayerEnteredRoom(players[actor]);
            }
            case NetMsg::PlayerLeft: {
                const auto actor = a.size() == 2 ? a[1].AsInt32() : std::nullopt;
                if (!actor) return;
                const auto it = players.find(*actor);
                if (it == players.end()) return;
                // Copied before the erase, since the callback needs the player after the entry is
                // gone.
                const NetPlayer gone = it->second;
                players.erase(it);
                return L().OnPlayerLeftRoom(gone);
            }
            case NetMsg::MasterSwitched: {
                const auto actor = a.size() == 2 ? a[1].AsInt32() : std::nullopt;
                if (!actor) return;
                master = *actor;
                return L().OnMasterClientSwitched(master);
            }
            case NetMsg::PlayerProps: {
                if (a.size() != 3) return;
                const auto actor = a[1].AsInt32();
                const auto changed = a[2].AsTable();
                if (!actor || !changed) return;
                const auto it = players.find(*actor);
                if (it == players.end()) return;
                // Merged first, so the listener gets both the player's full properties and the
                // part that changed.
                NetMerge(it->second.props, *changed);
                return L().OnPlayerPropertiesUpdate(it->second, *changed);
            }
            case NetMsg::RoomProps: {
                const auto changed = a.size() == 2 ? a[1].AsTable() : std::nullopt;
                if (!changed) return;
                NetMerge(roomProps, *changed);
                return L().OnRoomPropertiesUpdate(*changed);
            }
            case NetMsg::Spawned: {
                if (a.size() != 6) return;
                auto s = ReadSpawn(&a[1]);
                if (!s) return;
                const int view = s->viewId;
                spawns[view] = std::move(*s);
                return L().OnSpawned(spawns[view]);
            }
            case NetMsg::Despawned: {
                const auto view = a.size() == 2 ? a[1].AsInt32() : std::nullopt;
                // The erase returns 0 for an unknown view, so a repeated Despawned reaches the
                // listener once.
                if (!view || !spawns.erase(*view)) return;
                return L().OnDespawned(*view);
            }
            case NetMsg::RpcRelay: {
                if (a.size() != 5) return;
                const auto sender = a[1].AsInt32();
                const auto view = a[2].AsInt32();
                const auto method = a[3].AsString();
                const auto args = a[4].AsValues();
                if (!sender || !view || !method || !args) return;
                return L().OnRpc(*sender, *view, *method, *args);
            }
            case NetMsg::SyncRelay: {
                if (a.size() != 5) return;
                const auto view = a[1].AsInt32();
                const auto pos = a[2].AsPosition();
                const auto rot = a[3].AsRotation();
                const auto anim = a[4].AsTable();
                if (!view || !pos || !rot || !anim) return;
                // Keeps the stored pose current for Spawns(). An unknown view is still passed on
                // to the listener.
                if (auto it = spawns.find(*view); it != spawns.end()) {
                    it->second.position = *pos;
                    it->second.rotation = *rot;
                }
                return L().OnSync(*view, *pos, *rot, *anim);
            }
            case NetMsg::LeftRoom:
                ClearRoom();
                state = State::Ready;
                return L().OnLeftRoom();
            default: return;
        }
    }

    // Takes in a whole room: name, size, our actor, the master, players, properties and spawns.
    // Everything is read into locals first, so one bad entry rejects the message and leaves the
    // present state untouched.
    void Joined(const std::vector<MsgNode>& a) {
        if (a.size() != 8) return;
        auto name = a[1].AsString();
        auto maxP = a[2].AsInt32();
        auto me = a[3].AsInt32();
        auto masterActor = a[4].AsInt32();
        auto props = a[6].AsTable();
        if (!name || !maxP || !me || !masterActor || !props || a[5].kind != MsgNode::Kind::Array ||
            a[7].kind != MsgNode::Kind::Array)
            return;
        std::map<int, NetPlayer> list;
        for (const MsgNode& n : a[5].items) {
            auto p = ReadPlayer(n);
            if (!p) return;
            list[p->actor] = std::move(*p);
        }
        std::map<int, NetSpawn> cached;
        for (const MsgNode& n : a[7].items) {
            if (!n.IsArray(5)) return;
            auto s = ReadSpawn(n.items.data());
            if (!s) return;
            cached[s->viewId] = std::move(*s);
        }
        // The same message answers a resume, but there the old mirror is needed for comparison, so
        // it must not be overwritten here.
        if (state == State::Reconnecting) return Rejoined(std::move(*name), *me, *masterActor, std::move(list),
                                                          std::move(*props), std::move(cached));
        roomName = std::move(*name);
        maxPlayers = *maxP;
        localActor = *me;
        master = *masterActor;
        players = std::move(list);
        roomProps = std::move(*props);
        // A copy, because the loop below walks `cached` while callbacks run; the count check skips
        // a view that has left `spawns` in the meantime.
        spawns = cached;
        state = State::InRoom;
        handingOff = false;
        LogLine(kTag, "joined room " + roomName + " as actor " + std::to_string(localActor));
        L().OnJoinedRoom();
        // Objects spawned before we came are made for us as if they had just been spawned.
        for (const auto& [view, s] : cached)
            if (spawns.count(view)) L().OnSpawned(s);
    }

    // Back in our seat: what changed while we were away reaches the listener as the callbacks it
    // would have had, so the scene catches up without starting over.
    void Rejoined(std::string name, int me, int masterActor, std::map<int, NetPlayer> list, NetTable props,
                  std::map<int, NetSpawn> cached) {
        // The new state is compared with the old in the order players, room properties, spawns,
        // master, and each part is swapped in just before its own callbacks. OnReconnected comes
        // last, when the mirror is complete.
        if (name != roomName || me != localActor) {
            // Not our seat after all: nothing here can be trusted.
            return Ended(NetCause::SeatExpired);
        }
        state = State::InRoom;
        LogLine(kTag, "back in room " + roomName + " as actor " + std::to_string(localActor));
        std::map<int, NetPlayer> before = std::move(players);
        players = std::move(list);
        for (const auto& [actor, p] : before)
            if (!players.count(actor)) L().OnPlayerLeftRoom(p);
        for (const auto& [actor, p] : players) {
            const auto old = before.find(actor);
            if (old == before.end()) {
                L().OnPlayerEnteredRoom(p);
                continue;
            }
            // Collects new and altered keys only: with {a:1, b:2} before and {a:1, b:3} now, the
            // listener gets {b:3}.
            NetTable changed;
            for (const auto& [k, v] : p.props) {
                const auto o = old->second.props.find(k);
                if (o == old->second.props.end() || !(o->second == v)) changed[k] = v;
            }
            if (!changed.empty()) L().OnPlayerPropertiesUpdate(p, changed);
        }
        NetTable changedRoom;
        for (const auto& [k, v] : props) {
            const auto o = roomProps.find(k);
            if (o == roomProps.end() || !(o->second == v)) changedRoom[k] = v;
        }
        roomProps = std::move(props);
        if (!changedRoom.empty()) L().OnRoomPropertiesUpdate(changedRoom);
        std::map<int, NetSpawn> beforeSpawns = std::move(spawns);
        spawns = cached;
        // Views that are gone are reported before new ones. A view present both before and after
        // gets no callback, so its object stays in the scene.
        for (const auto& [view, s] : beforeSpawns)
            if (!spawns.count(view)) L().OnDespawned(view);
        for (const auto& [view, s] : cached)
            if (!beforeSpawns.count(view) && spawns.count(view)) L().OnSpawned(s);
        if (master != masterActor) {
            master = masterActor;
            L().OnMasterClientSwitched(master);
        }
        L().OnReconnected();
    }

    // One step of the client, to be called regularly: without it no event arrives, no timeout is
    // noticed and no retry is made. It does not wait for the network.
    void Service() {
        if (!deferred.empty()) {
            // The list is moved out before it runs, because a callback may add to it, for example
            // by calling Connect again; such calls wait for the next Service.
            auto calls = std::move(deferred);
            deferred.clear();
            for (auto& call : calls) call();
        }
        if (!host) return;
        // A backstop one second beyond ENet's own timeout: with connectTimeoutMs at 5000 it acts
        // after 6000 ms.
        if (state == State::Connecting && NowMs() - connectStarted > settings.connectTimeoutMs + 1000)
            return Ended(NetCause::ServerTimeout);
        if (state == State::Reconnecting) {
            Reconnect();
            if (!host) return;
        }
        ENetEvent ev;
        // The host is tested on each pass because a callback may have ended the session and
        // destroyed it.
        while (host && enet_host_service(host, &ev, 0) > 0) {
            switch (ev.type) {
                case ENET_EVENT_TYPE_CONNECT: Connected(ev.peer); break;
                case ENET_EVENT_TYPE_DISCONNECT: Disconnected(ev.peer, ev.data); break;
                case ENET_EVENT_TYPE_RECEIVE:
                    // Packets from a peer that is no longer current, such as the node we were
                    // handed away from, are not read. They must still be destroyed, since a
                    // received packet belongs to the caller.
                    if (ev.peer == peer && peer && ev.packet->dataLength <= kNetMaxPacket)
                        Receive(std::string_view(reinterpret_cast<const char*>(ev.packet->data),
                                                 ev.packet->dataLength));
                    enet_packet_destroy(ev.packet);
                    break;
                default: break;
            }
        }
        // Sends what the callbacks queued now, without waiting for the next Service.
        if (host) enet_host_flush(host);
    }
};

NetClient::NetClient(NetSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::move(settings);
}

// Says goodbye at once, since no later Service could finish a normal disconnect. The listener is
// not called.
NetClient::~NetClient() {
    if (impl_->peer) {
        enet_peer_disconnect_now(impl_->peer, static_cast<enet_uint32>(NetCause::DisconnectByClient));
        enet_host_flush(impl_->host);
    }
    impl_->Teardown();
}

// The pointer is not owned: the listener must outlive the client or be replaced with null first.
void NetClient::SetListener(NetListener* listener) { impl_->listener = listener; }
void NetClient::SetNickName(std::string nickname) { impl_->nickname = std::move(nickname); }
void NetClient::SetUserId(std::string userId, std::string deviceSecret) {
    impl_->userId = std::move(userId);
    impl_->secret = std::move(deviceSecret);
}
// Read by Connect, so a change during a session counts from the next one.
void NetClient::SetRegion(std::string token) { impl_->regionWanted = std::move(token); }

void NetClient::Connect() { impl_->Connect(); }

// Asks for an end, which OnDisconnected confirms from a later Service. With a live peer, ENet
// first completes the exchange with the server; a second call meanwhile does nothing.
void NetClient::Disconnect() {
    Impl& i = *impl_;
    if (i.state == State::Disconnected || i.closingByUs) return;
    if (!i.peer) {
        // Still looking for a region: nothing to say goodbye to.
        i.Teardown();
        // Set again after Teardown so that Connect stays blocked until the postponed callback has
        // run.
        i.state = State::Connecting;
        // Capturing the reference is sound because the call is stored in the same Impl and cannot
        // outlive it.
        i.deferred.push_back([&i] { i.Ended(NetCause::DisconnectByClient); });
        return;
    }
    i.closingByUs = true;
    i.state = State::Disconnecting;
    enet_peer_disconnect(i.peer, static_cast<enet_uint32>(NetCause::DisconnectByClient));
}

void NetClient::Service() { impl_->Service(); }

NetClient::State NetClient::GetState() const { return impl_->state; }
// True in every state but these two, so also during the hello, while closing, and while
// reconnecting with no link.
bool NetClient::IsConnected() const {
    return impl_->state != State::Disconnected && impl_->state != State::Connecting;
}
bool NetClient::IsConnectedAndReady() const { return impl_->state == State::Ready; }
// Reconnecting counts as being in the room because the mirror is still held. Room calls therefore
// pass this check during an outage, but Send drops them while there is no peer; they are not
// queued.
bool NetClient::InRoom() const { return impl_->state == State::InRoom || impl_->state == State::Reconnecting; }
bool NetClient::Reconnecting() const { return impl_->state == State::Reconnecting; }

std::string NetClient::SeatTokenForTest() const { return impl_->seatToken; }

void NetClient::DropLinkForTest() {
    Impl& i = *impl_;
    if (!i.peer) return;
    // Gone without a word: the service sees a timeout, we see one at once.
    enet_peer_reset(i.peer);
    i.peer = nullptr;
    // Resetting a peer raises no event, so the choice Disconnected would make for a timeout is
    // repeated here.
    if (i.state == State::InRoom && !i.seatToken.empty() && i.seatHoldMs > 0 && i.settings.reconnectMs > 0)
        i.StartReconnect(NetCause::ServerTimeout);
    else
        i.Ended(NetCause::ServerTimeout);
}
const std::string& NetClient::Region() const { return impl_->region; }
int NetClient::RoundTripMs() const { return impl_->peer ? static_cast<int>(impl_->peer->roundTripTime) : 0; }

void NetClient::JoinRandomRoom() {
    if (impl_->state != State::Ready) return;
    // Leaving Ready blocks a second request until the server answers; a failure reply puts the
    // state back to Ready.
    impl_->state = State::Joining;
    impl_->asked = Impl::Asked::Join;
    impl_->Send(Header(NetMsg::JoinRandom, 0));
}

void NetClient::CreateRoom(const NetRoomOptions& o) {
    if (impl_->state != State::Ready) return;
    impl_->state = State::Joining;
    impl_->asked = Impl::Asked::Create;
    MsgWriter w = Header(NetMsg::Create, 5);
    w.Str(o.name);
    w.Int(o.maxPlayers);
    w.Bool(o.publishUserId);
    w.Bool(o.visible);
    w.Bool(o.open);
    impl_->Send(w);
}

void NetClient::LeaveRoom() {
    // The room is cleared when the server's LeftRoom arrives, not here. While reconnecting this
    // does nothing, unlike the calls that test InRoom().
    if (impl_->state == State::InRoom) impl_->Send(Header(NetMsg::Leave, 0));
}

const std::string& NetClient::RoomName() const { return impl_->roomName; }
int NetClient::MaxPlayers() const { return impl_->maxPlayers; }
int NetClient::LocalActor() const { return impl_->localActor; }
int NetClient::MasterActor() const { return impl_->master; }
bool NetClient::IsMasterClient() const { return InRoom() && impl_->master == impl_->localActor; }
const std::map<int, NetPlayer>& NetClient::Players() const { return impl_->players; }
// Null for an unknown actor. The pointer is into the player map, so it should not be kept across a
// Service call, which may erase the entry or replace the map.
const NetPlayer* NetClient::Player(int actor) const {
    const auto it = impl_->players.find(actor);
    return it == impl_->players.end() ? nullptr : &it->second;
}
const NetTable& NetClient::RoomProperties() const { return impl_->roomProps; }
const std::map<int, NetSpawn>& NetClient::Spawns() const { return impl_->spawns; }

void NetClient::SetLocalPlayerProperties(const NetTable& changed) { SetPlayerPropertiesOf(LocalActor(), changed); }

// The local copy is left alone: the change appears in Players() when the server sends it back as
// PlayerProps.
void NetClient::SetPlayerPropertiesOf(int actor, const NetTable& changed) {
    if (!InRoom()) return;
    MsgWriter w = Header(NetMsg::SetPlayerProps, 2);
    w.Int(actor);
    w.Table(changed);
    impl_->Send(w);
}

void NetClient::SetRoomProperties(const NetTable& changed) {
    if (!InRoom()) return;
    MsgWriter w = Header(NetMsg::SetRoomProps, 1);
    w.Table(changed);
    impl_->Send(w);
}

// Nothing is created here and no view id is returned. The id comes from the server with the
// Spawned message, which leads to OnSpawned.
void NetClient::Spawn(const std::string& path, const glm::vec3& position, const glm::quat& rotation) {
    if (!InRoom()) return;
    MsgWriter w = Header(NetMsg::Spawn, 3);
    w.Str(path);
    w.Value(position);
    w.Value(rotation);
    impl_->Send(w);
}

void NetClient::Rpc(int viewId, const std::string& method, NetRpcTarget target, const std::vector<NetValue>& args) {
    if (!InRoom()) return;
    MsgWriter w = Header(NetMsg::Rpc, 4);
    w.Int(static_cast<std::int32_t>(target));
    w.Int(viewId);
    w.Str(method);
    w.Values(args);
    impl_->Send(w);
}

// Uses the sync channel, where packets go unreliably: a lost pose is not resent, and ENet discards
// one that arrives after a newer one.
void NetClient::SendSync(int viewId, const glm::vec3& position, const glm::quat& rotation, const NetTable& animator) {
    if (!InRoom()) return;
    MsgWriter w = Header(NetMsg::Sync, 4);
    w.Int(viewId);
    w.Value(position);
    w.Value(rotation);
    w.Table(animator);
    impl_->Send(w, kNetChannelSync);
}

// Sends the bytes as they are, past the message format and the size limit that Send applies, and
// on the reliable channel even when the packet itself is not flagged reliable.
void NetClient::SendRawForTest(const std::string& bytes, bool reliable) {
    if (!impl_->peer) return;
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(impl_->peer, kNetChannelReliable, p) != 0) enet_packet_destroy(p);
}

}  // namespace purr::platform
