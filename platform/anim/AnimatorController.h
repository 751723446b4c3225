// platform/anim — animation as data: pose clips and the controller asset that strings them into
// states. Shared, immutable once built; an Animator plays one per body.
//
// A pose clip moves named bones by keyframes. Keys are offsets from the bone's rest pose (the pose
// the body was built in): a rotation applied after the rest rotation and a position added to the
// rest position, so one clip fits every body whose bones share the names. Bones a clip does not
// name stay at rest while it plays.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace purr::platform {

struct BonePose {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
};

struct BoneTrack {
    struct RotationKey {
        float time;
        glm::quat value;
    };
    struct PositionKey {
        float time;
        glm::vec3 value;
    };
    std::string bone;
    std::vector<RotationKey> rotations;  // by time
    std::vector<PositionKey> positions;  // by time
};

struct PoseClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = true;
    std::vector<BoneTrack> tracks;

    PoseClip() = default;
    PoseClip(std::string n, float len, bool looping) : name(std::move(n)), length(len), loop(looping) {}
    // Builders: a rotation key (euler degrees, as Transform takes them) or a position key.
    PoseClip& Rotate(std::string_view bone, float time, const glm::vec3& eulerDegrees);
    PoseClip& Rotate(std::string_view bone, float time, const glm::quat& rotation);
    PoseClip& Move(std::string_view bone, float time, const glm::vec3& offset);

    BoneTrack& Track(std::string_view bone);
    // The offset of one track at `seconds` (clamped into the clip; keys interpolate linearly, with
    // slerp for rotations, and hold before the first and after the last key).
    static BonePose Sample(const BoneTrack& track, float seconds);
};
using PoseClipRef = std::shared_ptr<const PoseClip>;

enum class AnimParameterType { Float, Bool, Trigger };

struct AnimParameter {
    std::string name;
    AnimParameterType type = AnimParameterType::Trigger;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

struct AnimState {
    std::string name;
    std::vector<std::string> tags;
    PoseClipRef clip;
    // A 1D blend instead of one clip: clips at thresholds of a float parameter (ascending);
    // between two thresholds the neighbours mix, outside them the nearest plays alone.
    std::string blendParameter;
    std::vector<std::pair<float, PoseClipRef>> blend;
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter that multiplies `speed` ("AnimSpeed")
    // When a non-looping clip has played to its end: go on to this state (empty: hold the end).
    std::string next;
    float nextFade = 0.2f;

    bool HasTag(std::string_view tag) const;
    bool Loops() const;
    float Length() const;  // of the clip, or of the first blend clip
};

// A move to state `to`, taken when its conditions hold: its trigger was set (if it names one) and
// its bool parameter has the given value (if it names one). From `from`, or from any state when
// empty. Trigger moves may go to the state already playing (restarting it); bool moves never do.
struct AnimTransition {
    std::string from;
    std::string to;
    std::string trigger;
    std::string boolParameter;
    bool boolValue = true;
    float fade = 0.15f;  // seconds of cross-fade
};

struct AnimatorController {
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;  // the first is where a body starts
    std::vector<AnimTransition> transitions;

    int StateIndex(std::string_view stateName) const;  // -1 when there is none
    int ParameterIndex(std::string_view paramName) const;

    // Builders.
    AnimatorController& AddFloat(std::string paramName, float def = 0.0f);
    AnimatorController& AddBool(std::string paramName, bool def = false);
    AnimatorController& AddTrigger(std::string paramName);
    AnimState& AddState(std::string stateName, PoseClipRef clip, std::vector<std::string> tags = {});
    // A state entered from anywhere by the trigger of its own name (the pet's motions).
    AnimState& AddMotion(std::string stateName, PoseClipRef clip, std::vector<std::string> tags = {},
                         float fade = 0.15f);
    AnimatorController& AddTransition(AnimTransition t);
};
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace purr::platform
