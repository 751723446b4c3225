// pet — the plain form of a pet's sight, for avatars that only ever look at each other's heads.
// Variants say which head is their own by overriding SetSelfHead.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr {

class DetectorCommon : public platform::Component {
  public:
    platform::GameObject* selfHeadCol = nullptr;
    std::vector<platform::WeakRef<platform::GameObject>> targets;  // newest last, each once

    virtual void SetSelfHead() {}
    bool NoTarget() const { return targets.empty(); }
    // The newest head; one that has gone since is dropped and the owner's own spot given instead.
    glm::vec3 GetLastTargetPos();
    bool IsSelfHead(const platform::GameObject& target) const { return &target == selfHeadCol; }

  protected:
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  private:
    bool Listed(const platform::GameObject& o) const;
};

}  // namespace purr
