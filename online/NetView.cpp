/*
 * Ties scene objects to the online service by view number. OnlineSpawner listens to the service,
 * builds an object with a NetView for each spawn it can make, and passes calls and position
 * updates to the view with that number. A NetView hands calls to the receivers on its object; with
 * syncTransform set, the owner's copy sends its place and animation at intervals, and the other
 * copies glide towards what they last received.
 */
#include "online/NetView.h"

#include "online/CatSetter_Online.h"
#include "online/OnlineService.h"
#include "online/RPCSender.h"
#include "platform/anim/Animator.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/time/FrameTime.h"

#include <cmath>

namespace purr {

using namespace platform;

// For All, the local copy runs the call directly and first, so the service is only asked to reach
// the others.
void NetView::Rpc(const std::string& method, NetRpcTarget target, const std::vector<NetValue>& args) {
    if (target == NetRpcTarget::All) Deliver(OnlineService::Client().LocalActor(), method, args);
    OnlineService::Client().Rpc(viewId, method, NetRpcTarget::Others, args);
}

// Offers the call to the components in their order and stops at the first one that returns true,
// so two receivers on one object cannot both consume the same method.
void NetView::Deliver(int sender, const std::string& method, const std::vector<NetValue>& args) {
    for (const auto& owned : gameObject().Components())
        if (auto* r = dynamic_cast<NetRpcReceiver*>(owned.get()); r && r->OnNetRpc(sender, method, args)) return;
}

void NetView::Received(const glm::vec3& position, const glm::quat& rotation, const NetTable& animator) {
    targetPos_ = position;
    targetRot_ = rotation;
    // The first update is applied at once; gliding would drag the pet across the room from
    // wherever it was created.
    if (!hasTarget_) {
        transform().SetPosition(position);
        transform().SetRotation(rotation);
    }
    hasTarget_ = true;
    if (auto* anim = gameObject().GetComponentInChildren<Animator>(true)) {
        if (auto speed = NetGet<float>(animator, "M"); speed && anim->HasParameter("MoveSpeed"))
            anim->SetFloat("MoveSpeed", *speed);
        // A fast knead or swing plays as fast on the other screens; only speeds the game itself uses.
        if (auto speed = NetGet<float>(animator, "A");
            speed && std::isfinite(*speed) && *speed > 0.0f && *speed <= 9.0f && anim->HasParameter("AnimSpeed"))
            anim->SetFloat("AnimSpeed", *speed);
        // The owner's state, reached by the trigger of the same name where the controller has one.
        if (auto state = NetGet<std::string>(animator, "S");
            state && !anim->CurrentStateIs(*state) && anim->NextStateName() != *state && anim->HasParameter(*state))
            anim->SetTrigger(*state);
    }
}

void NetView::Update() {
    if (!syncTransform) return;
    const float dt = engine().Time().deltaTime;
    if (isMine) {
        sinceSent_ += dt;
        // The rest beyond the interval is dropped: with an interval of 0.1 s and frames of 0.03 s,
        // a send goes out every fourth frame.
        if (sinceSent_ < sendInterval) return;
        sinceSent_ = 0;
        NetTable animator;
        if (auto* anim = gameObject().GetComponentInChildren<Animator>(true)) {
            if (anim->HasParameter("MoveSpeed")) animator["M"] = anim->GetFloat("MoveSpeed");
            if (anim->HasParameter("AnimSpeed")) animator["A"] = anim->GetFloat("AnimSpeed");
            animator["S"] = anim->CurrentStateName();
        }
        OnlineService::Client().SendSync(viewId, transform().Position(), transform().Rotation(), animator);
        return;
    }
    if (!hasTarget_) return;
    // The exponential makes the glide independent of the frame rate. If smoothing times dt is 1,
    // about 63 percent of the gap closes, and two frames of half that length close just as much.
    const float k = 1.0f - std::exp(-smoothing * dt);
    transform().SetPosition(glm::mix(transform().Position(), targetPos_, k));
    transform().SetRotation(glm::slerp(transform().Rotation(), targetRot_, k));
}

void OnlineSpawner::Awake() {
    OnlineService::AddListener(this);
    // What was spawned before this scene opened (the room as we found it) is made now.
    const auto known = OnlineService::Client().Spawns();
    for (const auto& [view, spawn] : known) OnSpawned(spawn);
}
void OnlineSpawner::OnDestroy() { OnlineService::RemoveListener(this); }

void OnlineSpawner::OnSpawned(const NetSpawn& spawn) {
    // A spawn can be reported again after the replay in Awake; the second report must not build a
    // twin.
    if (views.count(spawn.viewId)) return;
    const bool mine = spawn.owner == OnlineService::Client().LocalActor();
    GameObject* object = nullptr;
    if (spawn.path == RPCSender::kTemplate) {
        object = &engine().CreateGameObject("RPCSender(Clone)");
        object->transform().SetPosition(spawn.position);
    } else if (spawn.path.rfind(CatSetter_Online::kBodyPrefix, 0) == 0) {
        object = &CatSetter_Online::MakeHolder(engine(), spawn);
    } else if (auto prefab = Resources::Load<Prefab>(spawn.path)) {
        object = &engine().Instantiate(*prefab, spawn.position, spawn.rotation);
    }
    // With no object nothing is recorded, so later calls and updates for this number are ignored.
    if (!object) return;
    // The view gets its number, owner and isMine before the components that depend on it are
    // attached.
    auto& view = object->AddComponent<NetView>();
    view.viewId = spawn.viewId;
    view.owner = spawn.owner;
    view.isMine = mine;
    if (spawn.path == RPCSender::kTemplate) {
        object->AddComponent<RPCSender>();
    } else if (spawn.path.rfind(CatSetter_Online::kBodyPrefix, 0) == 0) {
        view.syncTransform = true;
        object->AddComponent<CatSetter_Online>();
    }
    views[spawn.viewId] = object;
}

void OnlineSpawner::OnDespawned(int viewId) {
    const auto it = views.find(viewId);
    if (it == views.end()) return;
    engine().Destroy(it->second);
    views.erase(it);
}

void OnlineSpawner::OnRpc(int sender, int viewId, const std::string& method, const std::vector<NetValue>& args) {
    const auto it = views.find(viewId);
    if (it == views.end()) return;
    if (auto* view = it->second->GetComponent<NetView>()) view->Deliver(sender, method, args);
}

void OnlineSpawner::OnSync(int viewId, const glm::vec3& position, const glm::quat& rotation, const NetTable& animator) {
    const auto it = views.find(viewId);
    if (it == views.end()) return;
    // The owner's copy is the source of these values and must not be pulled back to an older
    // position.
    if (auto* view = it->second->GetComponent<NetView>(); view && !view->isMine) view->Received(position, rotation, animator);
}

}  // namespace purr
