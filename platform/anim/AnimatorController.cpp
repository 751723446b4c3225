/*
 * Builds and reads the animation data that an Animator plays. Clip builders find or make a bone's
 * track and insert keys in time order, which the sampling search relies on; controller builders
 * append to lists that are searched by name from the front. Sampling yields offsets from rest, and
 * the state queries give the looping and length that drive playback.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

#include "platform/scene/Transform.h"

namespace purr::platform {

// The reference holds only until another track is added, as the tracks may then move in memory.
BoneTrack& PoseClip::Track(std::string_view bone) {
    for (auto& t : tracks)
        if (t.bone == bone) return t;
    tracks.push_back(BoneTrack{std::string(bone), {}, {}});
    return tracks.back();
}

PoseClip& PoseClip::Rotate(std::string_view bone, float time, const glm::vec3& eulerDegrees) {
    return Rotate(bone, time, EulerDegrees(eulerDegrees));
}

PoseClip& PoseClip::Rotate(std::string_view bone, float time, const glm::quat& rotation) {
    auto& keys = Track(bone).rotations;
    // Inserts after keys of the same time, so keys may be added in any order and equal times keep
    // the order of the calls.
    auto at = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.time; });
    keys.insert(at, {time, glm::normalize(rotation)});
    return *this;
}

PoseClip& PoseClip::Move(std::string_view bone, float time, const glm::vec3& offset) {
    auto& keys = Track(bone).positions;
    auto at = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.time; });
    keys.insert(at, {time, offset});
    return *this;
}

namespace {
template <class Keys, class Lerp>
auto SampleKeys(const Keys& keys, float t, Lerp lerp) -> decltype(keys.front().value) {
    // keys must not be empty. The two end checks leave t strictly inside, so hi and lo both exist:
    // keys at 0 and 2 with t 0.5 give f 0.25.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const auto& k) { return x < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    const float f = span > 0 ? (t - lo->time) / span : 1.0f;
    return lerp(lo->value, hi->value, f);
}
}  // namespace

BonePose PoseClip::Sample(const BoneTrack& track, float seconds) {
    // A track without rotation or position keys keeps the identity or zero offset, which means
    // rest.
    BonePose p;
    if (!track.rotations.empty())
        p.rotation = SampleKeys(track.rotations, seconds,
                                [](const glm::quat& a, const glm::quat& b, float f) { return glm::slerp(a, b, f); });
    if (!track.positions.empty())
        p.position = SampleKeys(track.positions, seconds,
                                [](const glm::vec3& a, const glm::vec3& b, float f) { return glm::mix(a, b, f); });
    return p;
}

bool AnimState::HasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The first blend clip speaks for the whole blend. With no clip the state counts as looping, so it
// never goes on to next by itself.
bool AnimState::Loops() const {
    if (!blend.empty()) return blend.front().second ? blend.front().second->loop : true;
    return clip ? clip->loop : true;
}

// Gives 1 for a missing clip or a length of 0 or less, so that callers can divide by it.
float AnimState::Length() const {
    const PoseClip* c = !blend.empty() ? blend.front().second.get() : clip.get();
    return c && c->length > 0 ? c->length : 1.0f;
}

int AnimatorController::StateIndex(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view paramName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == paramName) return static_cast<int>(i);
    return -1;
}

AnimatorController& AnimatorController::AddFloat(std::string paramName, float def) {
    parameters.push_back({std::move(paramName), AnimParameterType::Float, def, false});
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string paramName, bool def) {
    parameters.push_back({std::move(paramName), AnimParameterType::Bool, 0.0f, def});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string paramName) {
    // A name already taken, by any type, adds nothing, so AddMotion can reuse a declared trigger.
    if (ParameterIndex(paramName) < 0) parameters.push_back({std::move(paramName), AnimParameterType::Trigger});
    return *this;
}

// Set further fields through the reference before adding another state: growing the list can leave
// it dangling.
AnimState& AnimatorController::AddState(std::string stateName, PoseClipRef clip, std::vector<std::string> tags) {
    AnimState s;
    s.name = std::move(stateName);
    s.clip = std::move(clip);
    s.tags = std::move(tags);
    states.push_back(std::move(s));
    return states.back();
}

AnimState& AnimatorController::AddMotion(std::string stateName, PoseClipRef clip, std::vector<std::string> tags,
                                         float fade) {
    AddTrigger(stateName);
    AnimTransition t;
    t.to = stateName;
    t.trigger = stateName;
    t.fade = fade;
    transitions.push_back(std::move(t));
    // Comes last because it moves from stateName, which the trigger and the transition copy first.
    return AddState(std::move(stateName), std::move(clip), std::move(tags));
}

AnimatorController& AnimatorController::AddTransition(AnimTransition t) {
    transitions.push_back(std::move(t));
    return *this;
}

}  // namespace purr::platform
