// pet — what a pet sees in front of it: other pets' heads, the drone, the robot cleaner and balls,
// newest last. Lives on the holder's vision trigger; the head turning reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr {

class CatCtrl_AI;

class Detector : public platform::Component {
  public:
    platform::GameObject* selfHeadCol = nullptr;  // the pet's own head, never a target
    // What is in view, newest last; a thing with two colliders is in here twice.
    std::vector<platform::WeakRef<platform::GameObject>> targets;
    CatCtrl_AI* catCtrl_AI = nullptr;

    // Drops what has been destroyed since it came into view, so these never hand out a dead target.
    bool NoTarget();
    glm::vec3 GetLastTargetPos();
    glm::vec3 GetTargetPos() { return GetLastTargetPos(); }
    bool IsSelfHead(const platform::GameObject& target) const;

    static bool IsWatchedTag(std::string_view tag);
    // The same, for the sight's contact tags.
    static std::vector<std::string> WatchedTags();

  protected:
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  private:
    void DropGone();
    void FindSelfHead();
};

}  // namespace purr
