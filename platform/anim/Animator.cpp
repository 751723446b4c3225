/*
 * Steps a controller's state machine and writes the resulting pose to the body's bones. Setters
 * only record parameters and triggers; Evaluate then binds bones if needed, picks a transition,
 * moves time on, samples the playing state, mixes in a running fade, writes the transforms and
 * runs the gaze solvers. Bone indices address bones_ and the pose buffers alike, so a new
 * controller or gaze clears bound_ to have them rebuilt before the next pose.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/HeadGaze.h"
#include "platform/diag/Log.h"
#include "platform/scene/Engine.h"

namespace purr::platform {

namespace {
// Depth first, the first match wins; the root itself is not tested.
Transform* FindDescendant(Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        if (child->Owner().Name() == name) return child;
        if (Transform* t = FindDescendant(*child, name)) return t;
    }
    return nullptr;
}

// f 0 gives a and 1 gives b, which needs at least as many bones as a. out may be a itself, since
// each element is read before it is written.
void MixPose(const std::vector<BonePose>& a, const std::vector<BonePose>& b, float f, std::vector<BonePose>& out) {
    out.resize(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        out[i].rotation = glm::slerp(a[i].rotation, b[i].rotation, f);
        out[i].position = glm::mix(a[i].position, b[i].position, f);
    }
}
}  // namespace

void Animator::SetController(AnimatorControllerRef controller) {
    controller_ = std::move(controller);
    trackBones_.clear();  // the old clips may be gone
    floats_.clear();
    bools_.clear();
    triggerOrder_.clear();
    current_ = next_ = -1;
    normalizedTime_ = fadeElapsed_ = fadeLength_ = 0;
    if (!controller_) return;
    // One slot per parameter of any type, so a parameter's index fits both arrays.
    for (const auto& p : controller_->parameters) {
        floats_.push_back(p.defaultFloat);
        bools_.push_back(p.defaultBool);
    }
    if (!controller_->states.empty()) current_ = 0;
    bound_ = false;
}

// Logged once per name for the life of this animator, so a call made each frame does not flood the
// log.
void Animator::Warn(std::string_view name) const {
    if (warned_.insert(std::string(name)).second)
        LogLine("anim", "controller \"" + (controller_ ? controller_->name : std::string()) + "\" has no parameter \"" +
                            std::string(name) + "\" of that kind; ignored");
}

// Gives -1 also for a name of another type, so a caller that checks the sign never touches the
// wrong kind of slot.
int Animator::ParamIndex(std::string_view name, AnimParameterType type) const {
    if (!controller_) return -1;
    const int i = controller_->ParameterIndex(name);
    if (i < 0 || controller_->parameters[static_cast<size_t>(i)].type != type) {
        Warn(name);
        return -1;
    }
    return i;
}

void Animator::SetTrigger(std::string_view name) {
    const int i = ParamIndex(name, AnimParameterType::Trigger);
    if (i < 0) return;
    // Setting a trigger again moves it to the end, where PickTransition looks first.
    std::erase(triggerOrder_, i);
    triggerOrder_.push_back(i);
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = ParamIndex(name, AnimParameterType::Trigger);
    if (i >= 0) std::erase(triggerOrder_, i);
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = ParamIndex(name, AnimParameterType::Float);
    if (i >= 0) floats_[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParamIndex(name, AnimParameterType::Float);
    return i >= 0 ? floats_[static_cast<size_t>(i)] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = ParamIndex(name, AnimParameterType::Bool);
    if (i >= 0) bools_[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParamIndex(name, AnimParameterType::Bool);
    return i >= 0 && bools_[static_cast<size_t>(i)];
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->ParameterIndex(name) >= 0;
}

const AnimState* Animator::State(int index) const {
    if (!controller_ || index < 0 || index >= static_cast<int>(controller_->states.size())) return nullptr;
    return &controller_->states[static_cast<size_t>(index)];
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    const AnimState* s = State(current_);
    return s ? s->name : none;
}

bool Animator::CurrentStateHasTag(std::string_view tag) const {
    const AnimState* s = State(current_);
    return s && s->HasTag(tag);
}

const std::string& Animator::NextStateName() const {
    static const std::string none;
    const AnimState* s = State(next_);
    return s ? s->name : none;
}

int Animator::BoneIndex(const std::string& name) const {
    auto it = boneByName_.find(name);
    return it == boneByName_.end() ? -1 : it->second;
}

// Finds the bones by name for the clips, then turns each clip's tracks into indices using those
// names, then adds gaze bones that no clip moves. The pose buffers return to rest, as old indices
// may no longer fit.
void Animator::Rebind() {
    // Bones already known keep the rest pose found first: their current pose is an animated one.
    std::vector<Bone> known = std::move(bones_);
    bones_.clear();
    boneByName_.clear();
    auto restOf = [&](Transform* t) {
        for (auto& b : known)
            if (b.transform == t) return b.rest;
        return BonePose{t->LocalRotation(), t->LocalPosition()};
    };
    trackBones_.clear();
    auto addClip = [&](const PoseClipRef& clip) {
        if (!clip) return;
        for (const auto& track : clip->tracks) {
            if (boneByName_.count(track.bone)) continue;
            Transform* t = FindDescendant(transform(), track.bone);
            if (!t) {
                // Remembers the miss, so later clips do not search the body for it again.
                boneByName_[track.bone] = -1;
                continue;
            }
            bones_.push_back({t, restOf(t)});
            boneByName_[track.bone] = static_cast<int>(bones_.size()) - 1;
        }
    };
    if (controller_)
        for (const auto& s : controller_->states) {
            addClip(s.clip);
            for (const auto& b : s.blend) addClip(b.second);
        }
    const auto indexTracks = [&](const PoseClipRef& clip) {
        if (!clip) return;
        auto [it, made] = trackBones_.try_emplace(clip.get());
        if (!made) return;
        it->second.reserve(clip->tracks.size());
        for (const auto& track : clip->tracks) it->second.push_back(BoneIndex(track.bone));
    };
    if (controller_)
        for (const auto& s : controller_->states) {
            indexTracks(s.clip);
            for (const auto& b : s.blend) indexTracks(b.second);
        }
    // Gaze bones are listed even without a track, so each step resets them to rest before the
    // solvers run.
    for (auto& g : gazes_)
        if (HeadGaze* gaze = g.Get())
            for (Transform* t : {gaze->neck, gaze->head})
                if (t && std::none_of(bones_.begin(), bones_.end(), [&](const Bone& b) { return b.transform == t; }))
                    bones_.push_back({t, restOf(t)});
    pose_.assign(bones_.size(), BonePose{});
    from_ = pose_;
    bound_ = true;
}

void Animator::AddGaze(HeadGaze& gaze) {
    gazes_.emplace_back(&gaze);
    bound_ = false;
}

// With no fade, or nothing playing, the state is cut to at once. Otherwise next_ marks it as
// fading in, and fadeLength_ is above 0, which Evaluate's division relies on. from_ is a frozen
// copy of the last pose: the old state stops advancing during the fade.
void Animator::Begin(int state, float fade) {
    if (state < 0) return;
    normalizedTime_ = 0;
    if (fade <= 0 || current_ < 0) {
        current_ = state;
        next_ = -1;
        return;
    }
    if (next_ >= 0) current_ = next_;  // interrupted: fade on from where the body is now
    from_ = pose_;
    next_ = state;
    fadeElapsed_ = 0;
    fadeLength_ = fade;
}

// Triggers come first, newest to oldest: with A then B set, A's transitions are tried only if none
// of B's fits. Bool-only transitions are looked at when no trigger matched. Among equals the
// controller's list order decides.
void Animator::PickTransition() {
    const int active = next_ >= 0 ? next_ : current_;
    const AnimState* activeState = State(active);
    const auto& c = *controller_;
    auto fromOk = [&](const AnimTransition& t) { return t.from.empty() || (activeState && t.from == activeState->name); };
    auto boolOk = [&](const AnimTransition& t) {
        if (t.boolParameter.empty()) return true;
        const int p = c.ParameterIndex(t.boolParameter);
        return p >= 0 && static_cast<bool>(bools_[static_cast<size_t>(p)]) == t.boolValue;
    };
    const AnimTransition* chosen = nullptr;
    // The trigger set last wins; the others are dropped with it.
    for (auto it = triggerOrder_.rbegin(); it != triggerOrder_.rend() && !chosen; ++it) {
        const std::string& trig = c.parameters[static_cast<size_t>(*it)].name;
        for (const auto& t : c.transitions)
            if (t.trigger == trig && fromOk(t) && boolOk(t) && c.StateIndex(t.to) >= 0) {
                chosen = &t;
                break;
            }
    }
    // Cleared even when nothing matched, so an unused trigger cannot fire in a later step.
    triggerOrder_.clear();
    // Skipping the active state keeps a bool that stays true from restarting it every step.
    if (!chosen)
        for (const auto& t : c.transitions)
            if (t.trigger.empty() && !t.boolParameter.empty() && fromOk(t) && boolOk(t) && c.StateIndex(t.to) != active &&
                c.StateIndex(t.to) >= 0) {
                chosen = &t;
                break;
            }
    if (chosen) Begin(c.StateIndex(chosen->to), chosen->fade);
}

void Animator::AddClip(const PoseClip& clip, float normalizedTime, std::vector<BonePose>& out) const {
    // A looping clip wraps, 2.25 to 0.25; others hold at their ends.
    const float nt = clip.loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
    // Time is a share of each clip's own length: at 0.5, blended clips of 1 s and 2 s are sampled
    // at 0.5 s and 1 s and so keep step.
    const float t = nt * clip.length;
    const auto known = trackBones_.find(&clip);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const BoneTrack& track = clip.tracks[i];
        // Stored indices match tracks by position, so a clip must not gain or reorder tracks after
        // binding.
        const int b = known != trackBones_.end() ? known->second[i] : BoneIndex(track.bone);
        if (b >= 0) out[static_cast<size_t>(b)] = PoseClip::Sample(track, t);
    }
}

void Animator::SamplePose(const AnimState& state, float nt, std::vector<BonePose>& out) {
    out.assign(bones_.size(), BonePose{});
    if (state.blend.empty()) {
        if (state.clip) AddClip(*state.clip, nt, out);
        return;
    }
    float x = 0;
    if (const int p = controller_->ParameterIndex(state.blendParameter); p >= 0) x = floats_[static_cast<size_t>(p)];
    const auto& b = state.blend;
    // hi is the first threshold not below x. With thresholds 0, 1 and 3 and x 2, hi is 2, lo is 1
    // and f is (2 - 1) / 2 = 0.5.
    size_t hi = 0;
    while (hi < b.size() && b[hi].first < x) ++hi;
    if (hi == 0 || hi == b.size()) {
        const auto& only = b[hi == 0 ? 0 : b.size() - 1].second;
        if (only) AddClip(*only, nt, out);
        return;
    }
    const size_t lo = hi - 1;
    const float span = b[hi].first - b[lo].first;
    const float f = span > 0 ? (x - b[lo].first) / span : 1.0f;
    std::vector<BonePose>& other = blendScratch_;
    other.assign(bones_.size(), BonePose{});
    if (b[lo].second) AddClip(*b[lo].second, nt, out);
    if (b[hi].second) AddClip(*b[hi].second, nt, other);
    MixPose(out, other, f, out);
}

void Animator::Evaluate(float dt) {
    if (!controller_ || controller_->states.empty()) return;
    if (!bound_) Rebind();
    if (current_ < 0) current_ = 0;
    PickTransition();

    int playing = next_ >= 0 ? next_ : current_;
    const AnimState* state = State(playing);
    float speed = state->speed;
    if (!state->speedParameter.empty())
        if (const int p = controller_->ParameterIndex(state->speedParameter); p >= 0)
            speed *= floats_[static_cast<size_t>(p)];
    // Length() is never 0. With dt 0.1, speed 2 and a 0.5 s clip, the pass moves on by 0.4.
    normalizedTime_ += dt * speed / state->Length();
    if (!state->Loops() && normalizedTime_ >= 1.0f) {
        // During a fade the follow-up state waits: time holds at 1 until a step after the fade has
        // ended.
        if (!state->next.empty() && next_ < 0 && controller_->StateIndex(state->next) >= 0) {
            // Show the end of this pass before fading on.
            SamplePose(*state, 1.0f, pose_);
            Begin(controller_->StateIndex(state->next), state->nextFade);
            playing = next_ >= 0 ? next_ : current_;
            state = State(playing);
        } else {
            normalizedTime_ = 1.0f;
        }
    }
    if (next_ >= 0) {
        fadeElapsed_ += dt;
        // normalizedTime_ is left alone when the fade ends, as it has been the new state's clock
        // since the fade began.
        if (fadeElapsed_ >= fadeLength_) {
            current_ = next_;
            next_ = -1;
        }
    }

    SamplePose(*state, normalizedTime_, scratch_);
    // At 0.05 s of a 0.2 s fade, the mix is a quarter of the way from from_ to the new pose.
    if (next_ >= 0)
        MixPose(from_, scratch_, std::clamp(fadeElapsed_ / fadeLength_, 0.0f, 1.0f), pose_);
    else
        pose_ = scratch_;
    // Built from rest and not from the current transform, so offsets never pile up; a bone the
    // clip does not move gets the identity offset and returns to rest.
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].transform->SetLocalRotation(bones_[i].rest.rotation * pose_[i].rotation);
        bones_[i].transform->SetLocalPosition(bones_[i].rest.position + pose_[i].position);
    }
    // Dead solvers go first, so the loop below can dereference each one.
    std::erase_if(gazes_, [](const WeakRef<HeadGaze>& g) { return !g; });
    for (auto& g : gazes_)
        if (g->IsActiveAndEnabled()) g->Apply(dt);
}

void Animator::LateUpdate() { Evaluate(engine().Time().deltaTime); }

}  // namespace purr::platform
