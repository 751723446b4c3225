/*
 * Lists the heads inside a trigger, each once, and gives the newest one's position. Start asks
 * SetSelfHead for the own head before any comparison relies on it.
 */
#include "pet/DetectorCommon.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace purr {

void DetectorCommon::Start() {
    SetSelfHead();
}

bool DetectorCommon::Listed(const platform::GameObject& o) const {
    return std::any_of(targets.begin(), targets.end(), [&o](const auto& t) { return t.Get() == &o; });
}

void DetectorCommon::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& o = other.gameObject();
    // The Listed check keeps a head with several colliders to one entry, so its first exit already
    // removes it.
    if (!o.CompareTag("Head") || IsSelfHead(o) || Listed(o) || !o.ActiveInHierarchy()) return;
    targets.emplace_back(&o);
}

void DetectorCommon::OnTriggerExit(platform::Collider& other) {
    platform::GameObject& o = other.gameObject();
    if (!o.CompareTag("Head")) return;
    std::erase_if(targets, [&o](const auto& t) { return t.Get() == &o; });
}

void DetectorCommon::OnDisable() {
    // Switched off it hears no exits, so nothing it saw can be trusted when it comes back.
    targets.clear();
}

glm::vec3 DetectorCommon::GetLastTargetPos() {
    if (!targets.empty()) {
        if (platform::GameObject* newest = targets.back().Get()) return newest->transform().Position();
        // Just the newest entry is checked and dropped per call; an older head gets its turn on
        // the next call.
        targets.pop_back();
    }
    const platform::Transform* parent = transform().Parent();
    return parent ? parent->Position() : transform().Position();
}

}  // namespace purr
