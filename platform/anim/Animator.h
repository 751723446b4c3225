// platform/anim — plays an animator controller on a body: parameters, state changes with
// cross-fades, and the pose written into the body's bones (child transforms found by name).
//
// The animator steps in LateUpdate, after every Update of the frame, and then runs the body's
// head-gaze solvers on the fresh pose. So a trigger set in Update shows in the state queries of
// the next frame. Triggers last until that step: used by a transition or dropped. While a
// cross-fade runs, the current state is still the one being left; NextStateName is the new one.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr::platform {

class HeadGaze;
class Transform;

class Animator : public Component {
public:
    // Starts the controller from its first state, parameters at their defaults.
    void SetController(AnimatorControllerRef controller);
    const AnimatorControllerRef& Controller() const { return controller_; }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    const std::string& CurrentStateName() const;
    bool CurrentStateIs(std::string_view name) const { return CurrentStateName() == name; }
    bool CurrentStateHasTag(std::string_view tag) const;
    bool IsInTransition() const { return next_ >= 0; }
    const std::string& NextStateName() const;  // empty when not in transition
    // How far the playing state has got: 0 at its start, 1 at the end of one pass.
    float NormalizedTime() const { return normalizedTime_; }

    // Finds the bones again (after parts of the body were rebuilt).
    void Rebind();
    // Steps by `dt` seconds and writes the pose; LateUpdate calls it with the frame time.
    void Evaluate(float dt);
    // Head-gaze solvers of this body register here to run after each pose.
    void AddGaze(HeadGaze& gaze);

protected:
    void LateUpdate() override;

private:
    struct Bone {
        Transform* transform;
        BonePose rest;
    };
    const AnimState* State(int index) const;
    int ParamIndex(std::string_view name, AnimParameterType type) const;
    void Warn(std::string_view name) const;
    int BoneIndex(const std::string& name) const;
    void Begin(int state, float fade);
    void PickTransition();
    void SamplePose(const AnimState& state, float normalizedTime, std::vector<BonePose>& out);
    void AddClip(const PoseClip& clip, float normalizedTime, std::vector<BonePose>& out) const;

    AnimatorControllerRef controller_;
    std::vector<float> floats_;
    std::vector<char> bools_;
    std::vector<int> triggerOrder_;  // parameter indices, in the order they were set
    int current_ = -1, next_ = -1;
    float normalizedTime_ = 0;       // of the playing state (the next one during a fade)
    float fadeElapsed_ = 0, fadeLength_ = 0;
    bool bound_ = false;
    std::vector<Bone> bones_;
    std::unordered_map<std::string, int> boneByName_;
    // Each clip's tracks as bone indices (-1 where the body has no such bone), found at binding:
    // the pose of every frame then looks no bone up by name.
    std::unordered_map<const PoseClip*, std::vector<int>> trackBones_;
    std::vector<BonePose> pose_, from_, scratch_, blendScratch_;
    std::vector<WeakRef<HeadGaze>> gazes_;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace purr::platform
