/*
 * Owns the process's single client and fans its callbacks out to the listeners of the open scenes.
 * Client() builds the client on first use from Regions() and attaches the hub; Pump() then drives
 * it. The listeners live in the hub and not in the client, so they stay registered when the client
 * is dropped and hear from the next one.
 */
#include "online/OnlineService.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "core/ProcessState.h"
#include "platform/device/Device.h"

namespace purr {

namespace {

// Passes every callback to the listeners registered when it arrives.
struct Hub : platform::NetListener {
    // Plain pointers, not owned: a listener has to be removed before it is destroyed, which the
    // scene components do in OnDestroy.
    std::vector<platform::NetListener*> listeners;

    // Walks a copy but checks each entry against the live list. With A, B and C registered, if A's
    // callback removes B, then B is skipped and C is still called. A listener added during the
    // walk first hears the next callback.
    template <typename F>
    void Each(F f) {
        const auto copy = listeners;  // a callback may load a scene and so remove listeners
        for (platform::NetListener* l : copy)
            if (std::find(listeners.begin(), listeners.end(), l) != listeners.end()) f(*l);
    }
    void OnConnectedToMaster() override { Each([](auto& l) { l.OnConnectedToMaster(); }); }
    void OnJoinRandomFailed(int c, const std::string& m) override { Each([&](auto& l) { l.OnJoinRandomFailed(c, m); }); }
    void OnCreateRoomFailed(int c, const std::string& m) override { Each([&](auto& l) { l.OnCreateRoomFailed(c, m); }); }
    void OnJoinedRoom() override { Each([](auto& l) { l.OnJoinedRoom(); }); }
    void OnLeftRoom() override { Each([](auto& l) { l.OnLeftRoom(); }); }
    void OnDisconnected(platform::NetCause c) override { Each([&](auto& l) { l.OnDisconnected(c); }); }
    void OnPlayerEnteredRoom(const platform::NetPlayer& p) override { Each([&](auto& l) { l.OnPlayerEnteredRoom(p); }); }
    void OnPlayerLeftRoom(const platform::NetPlayer& p) override { Each([&](auto& l) { l.OnPlayerLeftRoom(p); }); }
    void OnMasterClientSwitched(int a) override { Each([&](auto& l) { l.OnMasterClientSwitched(a); }); }
    void OnPlayerPropertiesUpdate(const platform::NetPlayer& p, const platform::NetTable& t) override {
        Each([&](auto& l) { l.OnPlayerPropertiesUpdate(p, t); });
    }
    void OnRoomPropertiesUpdate(const platform::NetTable& t) override { Each([&](auto& l) { l.OnRoomPropertiesUpdate(t); }); }
    void OnSpawned(const platform::NetSpawn& s) override { Each([&](auto& l) { l.OnSpawned(s); }); }
    void OnDespawned(int v) override { Each([&](auto& l) { l.OnDespawned(v); }); }
    void OnRpc(int s, int v, const std::string& m, const std::vector<platform::NetValue>& a) override {
        Each([&](auto& l) { l.OnRpc(s, v, m, a); });
    }
    void OnSync(int v, const glm::vec3& p, const glm::quat& r, const platform::NetTable& t) override {
        Each([&](auto& l) { l.OnSync(v, p, r, t); });
    }
    // A dropped link in the room: the client gets the seat back by itself; scenes may show it.
    void OnReconnecting(platform::NetCause c) override { Each([&](auto& l) { l.OnReconnecting(c); }); }
    void OnReconnected() override { Each([](auto& l) { l.OnReconnected(); }); }
    void OnPlayerAway(const platform::NetPlayer& p) override { Each([&](auto& l) { l.OnPlayerAway(p); }); }
    void OnPlayerBack(const platform::NetPlayer& p) override { Each([&](auto& l) { l.OnPlayerBack(p); }); }
};

// Declared before g_client, so at exit the client, which was given the hub's address, is destroyed
// first.
Hub g_hub;
std::unique_ptr<platform::NetClient> g_client;
// Unset means the settings file decides; once set, the file is no longer read.
std::optional<std::string> g_everyRegion;

// The bool exists only so that its initialiser runs and registers the reset.
const bool g_registered = [] {
    // The address given at launch stays; the connection goes.
    RegisterProcessStateReset([] { g_client.reset(); });
    return true;
}();

}  // namespace

// A file that names even one region is used as it stands, without filling in the others. When it
// yields none, or when an address was set for every region, the loop below supplies all seven.
std::map<std::string, std::string> OnlineService::Regions() {
    std::map<std::string, std::string> regions;
    if (!g_everyRegion) {
        std::ifstream in(platform::Device::DataFolder() / "regions.conf");
        std::stringstream text;
        text << in.rdbuf();
        regions = platform::NetParseRegions(text.str());
    }
    if (regions.empty()) {
        for (const char* token : {"us", "sa", "eu", "tr", "ru", "asia", "jp"})
            regions[token] = g_everyRegion.value_or(kLocalService);
    }
    return regions;
}

// The client takes its regions only when it is built, so the current one is dropped, with any
// connection it has, and the next Client() call uses the new address.
void OnlineService::SetEveryRegion(const std::string& hostPort) {
    g_everyRegion = hostPort;
    g_client.reset();
}

// Fetch the reference anew for each use: ResetClient, SetEveryRegion and the process reset all
// destroy the client behind it.
platform::NetClient& OnlineService::Client() {
    if (!g_client) {
        platform::NetSettings s;
        s.regions = Regions();
        s.reconnectMs = 60000;  // a link lost in the room gets its seat back within a minute
        g_client = std::make_unique<platform::NetClient>(s);
        g_client->SetListener(&g_hub);
    }
    return *g_client;
}

void OnlineService::ResetClient() { g_client.reset(); }

// Doesn't create a client, so pumping costs nothing until something has called Client().
void OnlineService::Pump() {
    if (g_client) g_client->Service();
}

// A repeated registration is ignored; otherwise the listener would get every callback twice.
void OnlineService::AddListener(platform::NetListener* listener) {
    if (std::find(g_hub.listeners.begin(), g_hub.listeners.end(), listener) == g_hub.listeners.end())
        g_hub.listeners.push_back(listener);
}

void OnlineService::RemoveListener(platform::NetListener* listener) {
    std::erase(g_hub.listeners, listener);
}

}  // namespace purr
