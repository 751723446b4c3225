// online — the local copy of an object spawned through the room service: which view it is and
// whose, its remote calls, and the replication of its owner's position, rotation and animation.
// The owner's copy sends them about 15 times a second; every other copy glides to what arrives.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/net/NetClient.h"
#include "platform/scene/Component.h"

namespace purr {

// A component of a spawned object that answers remote calls by name.
class NetRpcReceiver {
public:
    virtual ~NetRpcReceiver() = default;
    // True when the call was this receiver's.
    virtual bool OnNetRpc(int sender, const std::string& method, const std::vector<platform::NetValue>& args) = 0;
};

class NetView : public platform::Component {
public:
    int viewId = 0;
    int owner = 0;
    bool isMine = false;
    bool syncTransform = false;
    float sendInterval = 1.0f / 15.0f;
    float smoothing = 12.0f;  // per second: how fast a copy closes on the latest state

    // "All" runs here at once and on every other copy; "Others" only on the other copies.
    void Rpc(const std::string& method, platform::NetRpcTarget target, const std::vector<platform::NetValue>& args);
    // Hands a call to the object's receivers.
    void Deliver(int sender, const std::string& method, const std::vector<platform::NetValue>& args);
    void Received(const glm::vec3& position, const glm::quat& rotation, const platform::NetTable& animator);

protected:
    void Update() override;

private:
    float sinceSent_ = 0;
    bool hasTarget_ = false;
    glm::vec3 targetPos_{0.0f};
    glm::quat targetRot_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Makes the local copies of what the service spawns and removes them with their owner.
class OnlineSpawner : public platform::Component, public platform::NetListener {
public:
    std::map<int, platform::GameObject*> views;

    void OnSpawned(const platform::NetSpawn& spawn) override;
    void OnDespawned(int viewId) override;
    void OnRpc(int sender, int viewId, const std::string& method, const std::vector<platform::NetValue>& args) override;
    void OnSync(int viewId, const glm::vec3& position, const glm::quat& rotation,
                const platform::NetTable& animator) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace purr
