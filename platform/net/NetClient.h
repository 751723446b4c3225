// platform/net — the client of the room service: regions, rooms, the master client, player and
// room property tables, networked spawns, remote calls by name and the replication of spawned
// objects. Nothing runs on its own: Service() once a frame sends what is queued and delivers what
// arrived to the listener, on the caller's thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/NetValue.h"
#include "platform/net/Protocol.h"

namespace purr::platform {

struct NetSettings {
    std::string appId = "purrloft";
    std::string version = "1";
    // Region token ("us", "sa", "eu", "tr", "ru", "asia", "jp") to "host:port".
    std::map<std::string, std::string> regions;
    int connectTimeoutMs = 5000;
    int peerTimeoutMs = 10000;
    // After a lost connection in a room, how long to keep trying to get the seat back (the
    // service says how long it holds it; the shorter wins). 0: report the loss at once.
    int reconnectMs = 60000;
};

// Reads "token host:port" lines ('#' starts a comment); unknown or broken lines are skipped.
std::map<std::string, std::string> NetParseRegions(const std::string& text);

struct NetPlayer {
    int actor = 0;
    std::string userId;
    std::string nickname;
    NetTable props;
    bool away = false;  // dropped; its seat is held for it
};

struct NetSpawn {
    int viewId = 0;
    int owner = 0;
    std::string path;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct NetRoomOptions {
    std::string name;  // empty: the service names it
    int maxPlayers = 7;
    bool publishUserId = true;
    bool visible = true;
    bool open = true;
};

class NetListener {
public:
    virtual ~NetListener() = default;
    virtual void OnConnectedToMaster() {}
    virtual void OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnDisconnected(NetCause /*cause*/) {}
    virtual void OnPlayerEnteredRoom(const NetPlayer& /*player*/) {}
    virtual void OnPlayerLeftRoom(const NetPlayer& /*player*/) {}
    virtual void OnMasterClientSwitched(int /*actor*/) {}
    virtual void OnPlayerPropertiesUpdate(const NetPlayer& /*player*/, const NetTable& /*changed*/) {}
    virtual void OnRoomPropertiesUpdate(const NetTable& /*changed*/) {}
    virtual void OnSpawned(const NetSpawn& /*spawn*/) {}
    virtual void OnDespawned(int /*viewId*/) {}
    virtual void OnRpc(int /*sender*/, int /*viewId*/, const std::string& /*method*/,
                       const std::vector<NetValue>& /*args*/) {}
    virtual void OnSync(int /*viewId*/, const glm::vec3& /*position*/, const glm::quat& /*rotation*/,
                        const NetTable& /*animator*/) {}
    // Our connection dropped in a room and the client is trying to get its seat back; the room's
    // state stays as it was until OnReconnected (or OnDisconnected when that fails).
    virtual void OnReconnecting(NetCause /*cause*/) {}
    // Back in the seat; what changed meanwhile has arrived as the usual callbacks just before.
    virtual void OnReconnected() {}
    virtual void OnPlayerAway(const NetPlayer& /*player*/) {}
    virtual void OnPlayerBack(const NetPlayer& /*player*/) {}
};

class NetClient {
public:
    // Reconnecting counts as in the room: the room's state stays readable, sends are dropped.
    enum class State { Disconnected, Connecting, Authenticating, Ready, Joining, InRoom, Disconnecting, Reconnecting };

    explicit NetClient(NetSettings settings = {});
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    void SetListener(NetListener* listener);
    void SetNickName(std::string nickname);
    void SetUserId(std::string userId, std::string deviceSecret);
    // The region to connect to; empty picks the region that answers first (lowest round trip).
    void SetRegion(std::string token);

    // Starts connecting; a failure arrives as OnDisconnected with its cause.
    void Connect();
    void Disconnect();
    // Sends what is queued and delivers what arrived, in order.
    void Service();

    State GetState() const;
    bool IsConnected() const;
    bool IsConnectedAndReady() const;  // connected, not in a room
    bool InRoom() const;
    bool Reconnecting() const;
    // Drops the link without a goodbye, as a lost network would (the service holds the seat).
    void DropLinkForTest();
    std::string SeatTokenForTest() const;
    const std::string& Region() const;
    int RoundTripMs() const;

    void JoinRandomRoom();
    void CreateRoom(const NetRoomOptions& options);
    void LeaveRoom();

    // --- in a room ---
    const std::string& RoomName() const;
    int MaxPlayers() const;
    int LocalActor() const;
    int MasterActor() const;
    bool IsMasterClient() const;
    const std::map<int, NetPlayer>& Players() const;  // by actor, the local player included
    const NetPlayer* Player(int actor) const;
    const NetTable& RoomProperties() const;
    const std::map<int, NetSpawn>& Spawns() const;

    // Properties change locally only when the service echoes them back.
    void SetLocalPlayerProperties(const NetTable& changed);
    void SetPlayerPropertiesOf(int actor, const NetTable& changed);  // refused unless actor is ours
    void SetRoomProperties(const NetTable& changed);
    void Spawn(const std::string& path, const glm::vec3& position, const glm::quat& rotation);
    void Rpc(int viewId, const std::string& method, NetRpcTarget target, const std::vector<NetValue>& args);
    void SendSync(int viewId, const glm::vec3& position, const glm::quat& rotation, const NetTable& animator);

    // The raw packet path, for tests that play a hostile client.
    void SendRawForTest(const std::string& bytes, bool reliable = true);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace purr::platform
