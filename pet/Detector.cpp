/*
 * Keeps a list of the watched objects inside a trigger, for others to ask for the newest one's
 * position. Entering colliders append an entry, leaving ones take one away, and the readers first
 * purge entries whose object is gone. The pet's own head is looked up just once, in Start, so the
 * body has to be built by then.
 */
#include "pet/Detector.h"

#include <algorithm>

#include "pet/CatBody.h"
#include "pet/CatCtrl_AI.h"
#include "pet/CatSetter_Play.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace purr {

void Detector::Start() {
    FindSelfHead();
    if (!catCtrl_AI) catCtrl_AI = gameObject().GetComponentInParent<CatCtrl_AI>();
}

void Detector::FindSelfHead() {
    if (selfHeadCol) return;
    platform::Transform* holder = transform().Parent();
    if (!holder) return;
    if (auto* setter = holder->Owner().GetComponent<CatSetter_Play>())
        if (setter->catBody) selfHeadCol = setter->catBody->headCol;
}

namespace {
constexpr std::string_view kWatched[] = {"Head", "Drone", "Roomba", "Ball"};
}

std::vector<std::string> Detector::WatchedTags() { return {std::begin(kWatched), std::end(kWatched)}; }

bool Detector::IsWatchedTag(std::string_view tag) {
    return std::find(std::begin(kWatched), std::end(kWatched), tag) != std::end(kWatched);
}

bool Detector::IsSelfHead(const platform::GameObject& target) const {
    // Compares addresses, so while no own head is set nothing matches.
    return &target == selfHeadCol;
}

void Detector::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& o = other.gameObject();
    if (IsSelfHead(o)) return;
    // Balls are taken before the stroll check, so a new ball is listed even while the pet runs
    // after one.
    if (o.CompareTag("Ball")) {
        targets.emplace_back(&o);
        return;
    }
    if (!IsWatchedTag(o.Tag())) return;
    // Running after a ball, it has eyes for nothing else.
    if (catCtrl_AI && catCtrl_AI->IsStateStroll_Ball()) return;
    targets.emplace_back(&o);
}

void Detector::OnTriggerExit(platform::Collider& other) {
    platform::GameObject& o = other.gameObject();
    if (IsSelfHead(o) || !IsWatchedTag(o.Tag())) return;
    // One exit removes one entry: an object listed twice for its two colliders stays in view until
    // the second has left too.
    auto it = std::find_if(targets.begin(), targets.end(), [&o](const auto& t) { return t.Get() == &o; });
    if (it != targets.end()) targets.erase(it);
}

void Detector::OnDisable() {
    // While off it hears no exits; whatever it saw would stay in the list for good.
    targets.clear();
}

void Detector::DropGone() {
    std::erase_if(targets, [](const auto& t) { return !t; });
}

bool Detector::NoTarget() {
    DropGone();
    return targets.empty();
}

glm::vec3 Detector::GetLastTargetPos() {
    DropGone();
    // With nothing in view the caller gets the detector's own position.
    if (targets.empty()) return transform().Position();
    return targets.back()->transform().Position();
}

}  // namespace purr
