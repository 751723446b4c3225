/*
 * Builds the pets' animation clips in code and ties them into animator controllers. A Poser is
 * fitted once to a rig and turns angles measured against the world into bone offsets from rest.
 * The motion functions take its poses, sample them with Cycle or set them by hand at key times,
 * and hand the keys to MakeClip, which writes the rotation and move tracks. MakePetController does
 * this for one rig and gives every motion a state. Within a pose, later calls may replace or stack
 * on earlier ones, so a base pose comes first and its additions after.
 */
#include "content/pets/PetMotions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "pet/CatAnim.h"

namespace purr::pets {

using platform::AnimatorController;
using platform::AnimatorControllerRef;
using platform::PoseClip;
using platform::PoseClipRef;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTau = 2.0f * kPi;

// Offsets from the rest pose: euler degrees and a move, per bone.
struct Off {
    glm::vec3 r{0.0f};
    glm::vec3 p{0.0f};
};

// A sparse pose: a bone missing from the map is at rest. Rot and Move overwrite what the bone had,
// while AddRot and AddMove sum euler angles and offsets axis by axis. Calling Rot after AddRot on
// the same bone therefore loses the addition.
class Pose {
public:
    std::map<std::string, Off> bones;

    Pose& Rot(const std::string& bone, glm::vec3 e) { return bones[bone].r = e, *this; }
    Pose& AddRot(const std::string& bone, glm::vec3 e) { return bones[bone].r += e, *this; }
    Pose& Move(const std::string& bone, glm::vec3 p) { return bones[bone].p = p, *this; }
    Pose& AddMove(const std::string& bone, glm::vec3 p) { return bones[bone].p += p, *this; }
};

// Times are fractions of the clip, so the same keys serve any length; MakeClip multiplies them by
// the length in seconds.
struct Key {
    float t;  // 0 .. 1 of the clip
    Pose pose;
};

// Every key is a whole pose: a bone one key leaves out is at rest there.
PoseClipRef MakeClip(const std::string& name, float length, bool loop, const std::vector<Key>& keys) {
    auto clip = std::make_shared<PoseClip>(name, length, loop);
    // Rotation and move tracks are decided apart, and only for bones that leave rest in at least
    // one key. An entry holding zeros counts as rest and makes no track of its own.
    std::set<std::string> rotated, moved;
    for (const Key& k : keys)
        for (const auto& [bone, off] : k.pose.bones) {
            if (off.r != glm::vec3(0.0f)) rotated.insert(bone);
            if (off.p != glm::vec3(0.0f)) moved.insert(bone);
        }
    for (const Key& k : keys) {
        // A tracked bone gets a value at every key, zero where the key leaves it out. That is what
        // opens the eyes after a blink: only one key moves the lids, and the keys around it put
        // them back.
        auto at = [&](const std::string& bone) {
            auto it = k.pose.bones.find(bone);
            return it == k.pose.bones.end() ? Off{} : it->second;
        };
        for (const auto& bone : rotated) clip->Rotate(bone, k.t * length, at(bone).r);
        for (const auto& bone : moved) clip->Move(bone, k.t * length, at(bone).p);
    }
    return clip;
}

// Samples a cycle at n even steps, the last equal to the first.
std::vector<Key> Cycle(int n, const std::function<Pose(float phase)>& at) {
    std::vector<Key> keys;
    // Makes n + 1 keys, so n = 8 gives times 0, 0.125 up to 1. The last key asks for phase 0
    // instead of 1, which makes the loop's two ends identical without rounding error. Terms with a
    // whole number of turns, such as S(t * 2), pass the seam without a jump.
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        keys.push_back({t, at(i == n ? 0.0f : t)});
    }
    return keys;
}

// Phases are counted in turns, not radians: S(0.25) is 1 and S(0.5) is 0, up to rounding.
float S(float turns) { return std::sin(turns * kTau); }
float Cs(float turns) { return std::cos(turns * kTau); }

// A pitch of the body (nose up by `deg`) applied to a point of the spine's y-z plane.
glm::vec2 NoseUp(glm::vec2 yz, float deg) {
    // The vector holds height in x and forward distance in y, both in and out. At 90 degrees a
    // point one unit ahead, (0, 1), comes out as (1, 0): straight up.
    const float a = glm::radians(deg), s = std::sin(a), c = std::cos(a);
    return {yz.x * c + yz.y * s, -yz.x * s + yz.y * c};
}

// Walk pairs this order with its phase offsets by index. Elsewhere the first letter tells front
// from hind and the second tells the side, so the names must keep this two-letter form.
const char* const kLegs[] = {"FL", "FR", "BL", "BR"};
std::string Upper(const std::string& leg) { return "leg_" + leg + "_upper"; }
std::string Lower(const std::string& leg) { return "leg_" + leg + "_lower"; }

// Poses written in what the eye sees: leg and head angles against the world, whatever the
// body's own pitch; the offsets each bone needs follow from the rig.
class Poser {
public:
    // Fitting happens here, so the pose methods can be called in any order afterwards; they only
    // read the fitted numbers.
    explicit Poser(const Rig& rig) : r_(rig) { Fit(); }

    const Rig& rig() const { return r_; }
    bool dog() const { return r_.Dog(); }
    bool tailFree() const { return r_.shape.tail != TailKind::Curled && r_.shape.tail != TailKind::Stub; }

    // A leg by world angles (0 straight down, negative reaching forward), with the body pitched
    // nose-up by `body`. `splay` turns the foot outwards.
    static void Leg(Pose& p, const std::string& leg, float upper, float lower, float body, float splay = 0) {
        // A nose-up body is a negative x rotation of the spine, so adding `body` to the upper leg
        // cancels it. The lower leg hangs from the upper and gets only the difference. For world
        // angles -72 and 94 with the body at 38, the bones get -34 and 166. Only rotations are
        // replaced; a move already on the upper leg stays.
        const float side = leg[1] == 'R' ? 1.0f : -1.0f;
        p.Rot(Upper(leg), {upper + body, 0, side * splay});
        p.Rot(Lower(leg), {lower - upper, 0, 0});
    }
    // The head's pitch against the world (positive: nose down), shared by neck and head; it
    // replaces what the pose had there.
    static void Head(Pose& p, float pitch, float body, float yaw = 0, float roll = 0, float neckShare = 0.5f) {
        // The body's pitch is cancelled as in Leg, then split between two bones. Sitting at 38
        // with pitch -4 and a neck share of 0.6 leaves 34 to turn: 20.4 on the neck and 13.6 on
        // the head. Yaw is halved between them, and roll goes to the head alone.
        const float total = pitch + body;
        p.Rot("neck", {total * neckShare, yaw * 0.5f, 0});
        p.Rot("head", {total * (1 - neckShare), yaw * 0.5f, roll});
    }
    // The tail: first segment's rise against the world, then each segment's bend from the last.
    void Tail(Pose& p, float rise, float bend2, float bend3, float body, glm::vec3 yaw = glm::vec3(0)) const {
        // For tails that are not free, the rise, both bends and the yaw of the second and third
        // segments are ignored. A yaw.x of -28 becomes a wag of -16.8, which Wag spreads down the
        // tail.
        if (!tailFree()) {
            // A curl or a stub keeps its own shape and roughly its direction in the world.
            p.Rot("tail1", {body * 0.8f, 0, 0});
            Wag(p, yaw.x * 0.6f);
            return;
        }
        // The rig's own tail pitches are subtracted, so the same arguments give the same visible
        // line on rigs whose tails rest at different angles. All three segments are overwritten,
        // so a Wag has to come after this call.
        p.Rot("tail1", {rise - r_.tailPitch[0] + body, yaw.x, 0});
        p.Rot("tail2", {bend2 - r_.tailPitch[1], yaw.y, 0});
        p.Rot("tail3", {bend3 - r_.tailPitch[2], yaw.z, 0});
    }
    // A wag or sway on top of the tail's own shape.
    static void Wag(Pose& p, float yaw, float tipShare = 0.6f) {
        // With the default share, a wag of 10 turns the segments by 10, 6 and 4.8. A share above 1
        // makes the middle segment swing wider than the base, as the cats' slow sway does.
        p.AddRot("tail1", {0, yaw, 0});
        p.AddRot("tail2", {0, yaw * tipShare, 0});
        p.AddRot("tail3", {0, yaw * tipShare * 0.8f, 0});
    }
    void Eyes(Pose& p, bool closed) const {
        // Open eyes need no entry, since the lids' rest place is the open one. Passing false does
        // not reopen lids that an earlier call on the same pose has closed.
        if (!closed) return;
        // Each lid moves out along the direction its eye faces, mirrored in x, to slightly more
        // than the eye's radius.
        const float d = r_.eyeRadius * 1.07f, yaw = glm::radians(r_.eyeYaw);
        p.Move("lid_R", {std::sin(yaw) * d, 0, std::cos(yaw) * d});
        p.Move("lid_L", {-std::sin(yaw) * d, 0, std::cos(yaw) * d});
    }
    // Positive `back` lays the ears back and negative pricks them forward. The `out` angle is
    // mirrored so that both ears turn alike. Both ears are overwritten.
    static void Ears(Pose& p, float back, float out = 0) {
        p.Rot("ear_L", {-back, 0, out});
        p.Rot("ear_R", {-back, 0, -out});
    }
    static void Jaw(Pose& p, float open) { p.Rot("jaw", {open, 0, 0}); }
    void Body(Pose& p, float noseUp, glm::vec3 move, float yaw = 0, float roll = 0) const {
        // The sign flips because a positive x rotation tips the nose down. The same `noseUp` has
        // to be passed on to Leg, Head and Tail, or their angles will no longer be world angles.
        // `move` is an offset from the rest position, not a height above the floor.
        p.Rot("spine", {-noseUp, yaw, roll});
        p.Move("spine", move);
    }

    // --- whole poses ---
    Pose Stand() const { return Pose{}; }

    Pose Sit() const {
        Pose p;
        const float a = sitAngle_;
        Body(p, a, {0, sitDy_, 0});
        Leg(p, "FL", 0, 0, a);
        Leg(p, "FR", 0, 0, a);
        // World down, written in the pitched body's own axes, because the upper leg moves in its
        // parent's space. Turning (-cos a, -sin a) nose-up by `a` gives (-1, 0), straight down.
        // The move lowers the shoulder joints by the stretch found in Fit, so the paws reach the
        // floor.
        const glm::vec3 down(0, -std::cos(glm::radians(a)), -std::sin(glm::radians(a)));
        p.Move(Upper("FL"), down * sitStretch_);
        p.Move(Upper("FR"), down * sitStretch_);
        // The thigh points forward and the lower leg back, past horizontal, which folds the hind
        // leg beside the rump.
        Leg(p, "BL", -72, 94, a, 10);
        Leg(p, "BR", -72, 94, a, 10);
        Head(p, -4, a, 0, 0, 0.6f);
        Tail(p, -6, -4, 4, a, {-28, -40, -40});
        return p;
    }

    Pose Lie() const {
        Pose p;
        // The legs fold to roughly horizontal here, so the body's height comes from lieDy_ alone
        // and does not depend on leg length.
        Body(p, 0, {0, lieDy_, 0.004f});
        Leg(p, "FL", -80, -92, 0);
        Leg(p, "FR", -80, -92, 0);
        Leg(p, "BL", -84, 100, 0, 20);
        Leg(p, "BR", -84, 100, 0, 20);
        Head(p, 4, 0);
        Tail(p, 2, -2, 0, 0, {-30, -38, -34});
        return p;
    }

    Pose Sleep() const {
        Pose p;
        // Sinks slightly lower than Lie and rolls 8 degrees to one side. Leg takes no account of
        // roll, so the leg angles are meant within the rolled body.
        Body(p, 0, {0, lieDy_ - 0.003f, 0.006f}, 0, 8);
        p.Rot("chest", {0, 12, 0});
        // The lower front legs fold back up past horizontal, tucking the paws under the chin.
        Leg(p, "FL", -86, -150, 0, -6);
        Leg(p, "FR", -86, -150, 0, 6);
        Leg(p, "BL", -84, 100, 0, 22);
        Leg(p, "BR", -84, 100, 0, 22);
        Head(p, 30, 0, 26, 16, 0.5f);  // chin down on the paws, turned a little towards the tail
        Tail(p, 4, 0, 0, 0, {-58, -58, -46});
        Ears(p, 14, 10);
        Eyes(p, true);
        return p;
    }

    Pose Huse() const {
        Pose p;
        // Flatter than Lie: the body is lower, the chin is down and the ears are laid back, with
        // the tail nearly straight behind.
        Body(p, 0, {0, lieDy_ - 0.004f, 0.004f});
        Leg(p, "FL", -84, -95, 0, -4);
        Leg(p, "FR", -84, -95, 0, -4);
        Leg(p, "BL", -86, 100, 0, 22);
        Leg(p, "BR", -86, 100, 0, 22);
        Head(p, 30, 0, 0, 0, 0.55f);
        Tail(p, 2, -2, 0, 0, {-10, -12, -10});
        Ears(p, 28, 14);
        return p;
    }

    // Standing up on the hind legs, nose-up by `a`, hips straight over the feet.
    Pose Upright(float a) const {
        Pose p;
        // Where the hip joint lands relative to the spine once the body is pitched. The move then
        // sets the hip one leg length plus 0.002 above the floor and back at its rest z, so the
        // hind feet stay where they stood. Front legs and head are left at rest for the caller to
        // set.
        const glm::vec2 hip = NoseUp({-r_.jointDrop, r_.hindZ}, a);
        Body(p, a, {0, r_.shape.leg - hip.x + 0.002f - r_.spineY, r_.hindZ - hip.y});
        Leg(p, "BL", 0, 0, a, 4);
        Leg(p, "BR", 0, 0, a, 4);
        Tail(p, -30, 32, 5, a);
        return p;
    }

    Pose Erect() const {
        Pose p = Upright(erectAngle_);
        // The front legs hang bent in front of the chest. Both are given erectAngle_, the pitch
        // Upright used, to keep these angles true to the world.
        Leg(p, "FL", -14, 36, erectAngle_, -6);
        Leg(p, "FR", -14, 36, erectAngle_, -6);
        Head(p, -2, erectAngle_, 0, 0, 0.55f);
        return p;
    }

    // Sitting up on the haunches (begging): rump on the floor, chest high.
    Pose SitUp(float a) const {
        Pose p;
        // The spine's centre goes up by the body radius plus most of the half-length's rise. At 60
        // degrees that is the radius plus about 0.74 of the half-length plus 0.004. Front legs and
        // head are left for the caller, as in Upright.
        const float spineY = r_.shape.radius + r_.shape.half * std::sin(glm::radians(a)) * 0.85f + 0.004f;
        Body(p, a, {0, spineY - r_.spineY, 0.01f});
        Leg(p, "BL", -80, 64, a, 12);
        Leg(p, "BR", -80, 64, a, 12);
        Tail(p, -10, -4, 6, a, {-22, -36, -40});
        return p;
    }

    // Sitting up tall and still, front paws hanging: a visiting dog being patted on the back.
    Pose SitHigh() const {
        Pose p = SitUp(begAngle_);
        Leg(p, "FL", -24, 8, begAngle_, -6);
        Leg(p, "FR", -24, 8, begAngle_, -6);
        Head(p, -14, begAngle_, 0, 0, 0.5f);
        return p;
    }

    Pose Beg(float phase) const {
        Pose p = SitUp(begAngle_);
        // The paws paddle against each other. At phase 0.25, w is 1: the left leg is at -72 and
        // -56 while the right is at -84 and -4. The head nods twice in the time the paws go round
        // once.
        const float w = S(phase);
        Leg(p, "FL", -78 + 6 * w, -30 - 26 * w, begAngle_, -14);
        Leg(p, "FR", -78 - 6 * w, -30 + 26 * w, begAngle_, -14);
        Head(p, -22 + 2 * S(phase * 2), begAngle_, 0, 6 * w, 0.5f);
        Ears(p, -6);
        return p;
    }

    // The front paw that washes the face: up at the mouth, the head bent down to it.
    void WashPaw(Pose& p, const std::string& leg, float reach, float lick, float base) const {
        // `reach` runs from 0 at the mouth to 1 over the face, and `lick` from 0 to 1 presses the
        // head down and opens the jaw. `base` must be the pitch of the pose underneath. The leg,
        // neck, head and jaw are replaced.
        Leg(p, leg, -148 + 8 * reach, -172 + 14 * reach, base, -18);
        // The shoulder rises inside the chest so that short legs reach the face too.
        const float lift = 0.02f + std::max(0.0f, 0.052f - r_.shape.leg) * 0.9f;
        p.Move(Upper(leg), {0, lift, 0.006f});
        Head(p, 40 - 14 * reach + 6 * lick, base, leg[1] == 'R' ? 16.0f : -16.0f, leg[1] == 'R' ? -14.0f : 14.0f, 0.6f);
        Jaw(p, 9 * lick);
    }

    Pose Walk(float phase, float stride = 24, float lift = 34) const {
        Pose p;
        const float offsets[] = {0.0f, 0.5f, 0.5f, 0.0f};  // FL, FR, BL, BR: diagonal pairs
        for (int i = 0; i < 4; ++i) {
            const float ph = phase + offsets[i];
            const bool hind = i >= 2;
            // The leg travels forward while the cosine is positive, and that is when it bends. At
            // ph = 0 with the defaults it passes under the body with the upper at 0 and the lower
            // at 34; at 0.25 it is straight at -24, ready to take weight.
            const float swing = -stride * S(ph);                       // forward while lifted
            const float bend = lift * std::max(0.0f, Cs(ph));  // the paw clears the floor on the way forward
            if (hind)
                Leg(p, kLegs[i], swing, swing + bend * 0.7f, 0);
            else
                Leg(p, kLegs[i], swing, swing + bend, 0);
        }
        // The body bobs twice per cycle, once for each diagonal pair, while its yaw and roll go
        // round once. The head nods at the same double rate.
        p.Move("spine", {0, 0.0022f * Cs(phase * 2), 0});
        p.Rot("spine", {0, 2.5f * S(phase), 1.5f * S(phase)});
        Head(p, -1.5f * Cs(phase * 2), 0);
        if (dog())
            Wag(p, 18 * S(phase * 2));
        else
            Wag(p, 9 * S(phase), 1.3f);
        return p;
    }

    // A bounding run: front pair and hind pair each together, the back flexing between.
    Pose Run(float phase, float stride = 42, float flex = 6) const {
        Pose p;
        for (const char* leg : {"FL", "FR"}) {
            // The right leg of a pair runs 0.06 of a cycle ahead, so the two paws do not move as
            // one.
            const float lag = leg[1] == 'R' ? 0.06f : 0.0f;
            const float f = -stride * Cs(phase + lag);
            Leg(p, leg, f, f + 40 * std::max(0.0f, S(phase + lag)), 0);
        }
        for (const char* leg : {"BL", "BR"}) {
            const float lag = leg[1] == 'R' ? 0.06f : 0.0f;
            const float h = stride * 0.9f * Cs(phase + 0.42f + lag);
            Leg(p, leg, h, h + 46 * std::max(0.0f, -S(phase + 0.42f + lag)), 0);
        }
        // The chest turns back 0.8 of the spine's flex, which keeps the front of the body nearly
        // level. With flex 6 at its peak the spine is at 6 and the chest at -4.8, leaving 1.2.
        p.Rot("spine", {flex * S(phase), 0, 0});
        p.Rot("chest", {-flex * 0.8f * S(phase), 0, 0});
        p.Move("spine", {0, 0.007f * std::max(0.0f, S(phase + 0.15f)) - 0.002f, 0});
        Head(p, 3 * S(phase), 0);
        Ears(p, 14);
        // Free tails stream out behind with a ripple in the second segment; the others only wag,
        // since Tail would drop the bend.
        if (tailFree()) {
            Tail(p, 8, 4 + 6 * S(phase), 2, 0);
        } else {
            Wag(p, 10 * S(phase));
        }
        return p;
    }

    Pose Crouch() const {
        Pose p;
        // A slight nose-down pitch with the body lowered by 0.016. The bent legs make up for the
        // lower height.
        Body(p, -4, {0, -0.016f, -0.004f});
        Leg(p, "FL", -18, 30, 0);
        Leg(p, "FR", -18, 30, 0);
        Leg(p, "BL", -34, 40, 0);
        Leg(p, "BR", -34, 40, 0);
        Head(p, 4, -4);
        return p;
    }

    Pose Leap(float height, float body) const {
        Pose p;
        // `height` is how far the spine rises above its rest height, and `body` is the nose-up
        // pitch. Front legs reach forward and hind legs trail, with left and right a few degrees
        // apart.
        Body(p, body, {0, height, 0.01f});
        Leg(p, "FL", -70, -40, body);
        Leg(p, "FR", -62, -34, body);
        Leg(p, "BL", 48, 60, body);
        Leg(p, "BR", 44, 56, body);
        Head(p, 6, body);
        Tail(p, 30, 10, 8, body);
        Ears(p, 10);
        return p;
    }

    float sitAngle() const { return sitAngle_; }
    float erectAngle() const { return erectAngle_; }
    float begAngle() const { return begAngle_; }

private:
    void Fit() {
        const float R = r_.shape.radius, half = r_.shape.half;
        // Sit as upright as the front legs can reach the floor, stretching them a little.
        const float target = dog() ? 34.0f : 38.0f;
        // The front leg's joint relative to the spine, as height and forward distance, in the form
        // NoseUp expects.
        const glm::vec2 front(r_.chestAt.y - r_.frontDrop, r_.chestAt.z + 0.004f);
        // Starts at the wanted angle and goes down one degree at a time until the front legs need
        // at most 0.036 of stretch. Lowering the chest brings the joint nearer the floor. The 12
        // degree limit ends the loop for any rig, and whatever stretch remains there is accepted.
        for (float a = target;; a -= 1.0f) {
            const float spineY = R + half * std::sin(glm::radians(a)) + 0.002f;
            const float stretch = spineY + NoseUp(front, a).x - r_.shape.leg;
            if (stretch <= 0.036f || a <= 12.0f) {
                sitAngle_ = a;
                sitDy_ = spineY - r_.spineY;
                // A joint already lower than the leg's length gives a negative stretch; it is held
                // at zero, so the leg is not pushed up into the body.
                sitStretch_ = std::max(0.0f, stretch);
                break;
            }
        }
        lieDy_ = R - r_.spineY;  // the belly just on the floor
        erectAngle_ = 68.0f;
        begAngle_ = 60.0f;
    }

    Rig r_;
    // These starting values are overwritten by Fit in the constructor. The Dy values are offsets
    // from the spine's rest height.
    float sitAngle_ = 30, sitDy_ = 0, sitStretch_ = 0, lieDy_ = 0;
    float erectAngle_ = 68, begAngle_ = 60;
};

// --- the motions ---

Pose Breathe(Pose p, float phase, float amount = 1.0f) {
    // Works on a copy and only adds, so it can be laid over any finished pose. Callers pass a
    // whole number of breaths per clip, such as t * 2, to keep the loop closed.
    p.AddMove("chest", {0, 0.0012f * amount * S(phase), 0});
    p.AddRot("head", {-0.8f * amount * S(phase), 0, 0});
    return p;
}

PoseClipRef StandIdle(const Poser& ps, const std::string& name, float length) {
    // Breathing, a sway (or a wag), an ear flick and a blink.
    const int n = 16;
    std::vector<Key> keys = Cycle(n, [&](float t) {
        Pose p = Breathe(ps.Stand(), t * 2);
        if (ps.dog())
            Poser::Wag(p, 16 * S(t * 5));
        else
            Poser::Wag(p, 7 * S(t), 1.5f);
        // 0.5625 is 9/16 and 0.8125 is 13/16, so each test matches exactly one of the 16 steps.
        // The flick and the blink last from the key before to the key after. Another step count
        // could miss them both.
        if (std::abs(t - 0.5625f) < 0.01f) Poser::Ears(p, 14, -8);
        if (std::abs(t - 0.8125f) < 0.01f) ps.Eyes(p, true);
        return p;
    });
    return MakeClip(name, length, true, keys);
}

PoseClipRef SitIdle(const Poser& ps, const std::string& name) {
    std::vector<Key> keys = Cycle(16, [&](float t) {
        Pose p = Breathe(ps.Sit(), t * 2);
        // The dog's wag and the cat's tail tip are added to the curl Sit gave the tail. The blink
        // and ear flick fall on steps 6 and 11 of 16.
        if (ps.dog())
            Poser::Wag(p, 10 * S(t * 4));
        else
            p.AddRot("tail3", {8 * S(t * 2), 10 * S(t), 0});
        if (std::abs(t - 0.375f) < 0.01f) ps.Eyes(p, true);
        if (std::abs(t - 0.6875f) < 0.01f) Poser::Ears(p, 12, -6);
        return p;
    });
    return MakeClip(name, 3.2f, true, keys);
}

// A cry on top of a pose: head up, mouth open, back to the pose.
PoseClipRef Cry(const std::string& name, const Pose& base) {
    // Head and neck are raised by adding to the base, while jaw and ears are overwritten. The ears
    // go back by 0.3 of the jaw's opening, 10.2 degrees at the widest.
    auto open = [&](float jaw, float up) {
        Pose p = base;
        Poser::Jaw(p, jaw);
        p.AddRot("head", {-up, 0, 0});
        p.AddRot("neck", {-up * 0.5f, 0, 0});
        Poser::Ears(p, jaw * 0.3f);
        return p;
    };
    return MakeClip(name, 1.1f, false,
                    {{0, base}, {0.15f, open(16, 6)}, {0.3f, open(34, 12)}, {0.62f, open(32, 12)}, {0.82f, open(4, 4)}, {1, base}});
}

PoseClipRef Sit(const Poser& ps, const std::string& name) { return SitIdle(ps, name); }

PoseClipRef Wash(const Poser& ps, const std::string& name, float length, bool lipsFirst) {
    const Pose sit = ps.Sit();
    const float a = ps.sitAngle();
    std::vector<Key> keys;
    // After a meal the clip starts from standing and sits down within its first tenth, since the
    // eating motion is done on four feet.
    keys.push_back({0, lipsFirst ? ps.Stand() : sit});
    float t0 = 0.1f;
    if (lipsFirst) {
        // Licking the lips after the meal, then the paw.
        keys.push_back({0.1f, sit});
        for (int i = 0; i < 3; ++i) {
            Pose p = sit;
            Poser::Jaw(p, 16);
            p.AddRot("head", {-4, 0, 0});
            keys.push_back({0.14f + 0.07f * static_cast<float>(i), p});
            keys.push_back({0.17f + 0.07f * static_cast<float>(i), sit});
        }
        t0 = 0.36f;
    }
    const int licks = 5;
    // Without the lip licking the strokes start at 0.1 and are 0.164 apart; with it they start at
    // 0.36 and are 0.112 apart.
    const float span = (0.92f - t0) / static_cast<float>(licks);
    for (int i = 0; i <= licks; ++i) {
        for (int half = 0; half < 2; ++half) {
            Pose p = sit;
            const float reach = i % 3 == 2 ? 1.0f : 0.3f * static_cast<float>(half);  // every third stroke wipes over the ear
            ps.WashPaw(p, "FR", reach, half == 0 ? 1.0f : 0.0f, a);
            ps.Eyes(p, half == 0);
            // Has to follow WashPaw, which overwrites the head. Strokes 2 and 5 tilt it further so
            // that the paw passes over the ear.
            if (i % 3 == 2) p.AddRot("head", {-10, 0, -8});
            keys.push_back({t0 + span * (static_cast<float>(i) + 0.5f * static_cast<float>(half)), p});
        }
    }
    // Starting from 0.1, the last half stroke would fall at 0.1 + 5.5 * 0.164 = 1.002, beyond the
    // closing key. Pulling it back leaves time to return to the sitting pose.
    keys.back().t = 0.92f;
    keys.push_back({1, sit});
    std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.t < y.t; });
    return MakeClip(name, length, false, keys);
}

PoseClipRef Pick(const Poser& ps, const std::string& name) {
    const Pose sit = ps.Sit();
    auto groom = [&](float nibble, float bob) {
        Pose p = sit;
        // The head turns 96 degrees to the side, shared equally by neck and head, to reach the
        // flank. The odd keys bob down and open the jaw, the even ones lift and close it.
        Poser::Head(p, 52 + 6 * bob, ps.sitAngle(), -96, 26, 0.55f);
        Poser::Jaw(p, 12 * nibble);
        ps.Eyes(p, true);
        return p;
    };
    std::vector<Key> keys{{0, sit}};
    for (int i = 0; i < 8; ++i) keys.push_back({0.15f + 0.09f * static_cast<float>(i), groom(i % 2 ? 1.0f : 0.0f, i % 2 ? 1.0f : 0.0f)});
    keys.push_back({1, sit});
    return MakeClip(name, 2.6f, false, keys);
}

PoseClipRef Eat(const Poser& ps, const std::string& name, bool pretend) {
    const float period = pretend ? 0.8f : 1.0f;
    std::vector<Key> keys = Cycle(8, [&](float t) {
        Pose p;
        ps.Body(p, -8, {0, -0.004f, 0});
        Poser::Leg(p, "FL", 4, -2, -8, 4);
        Poser::Leg(p, "FR", 4, -2, -8, 4);
        Poser::Leg(p, "BL", -6, 4, -8);
        Poser::Leg(p, "BR", -6, 4, -8);
        // Two bites per loop with the jaw shut in between. Eight steps put a key on each peak, at
        // t = 0.125 and 0.625.
        const float chew = std::max(0.0f, S(t * 2));
        Poser::Head(p, 40 + (pretend ? 8 * S(t) : 3 * S(t * 2)), -8, pretend ? 10 * S(t) : 0, 0, 0.7f);
        Poser::Jaw(p, (pretend ? 20 : 13) * chew);
        if (pretend) Poser::Ears(p, 8 * S(t), 4);
        if (ps.dog())
            Poser::Wag(p, 18 * S(t * 2));
        else
            Poser::Wag(p, 6 * S(t), 1.4f);
        return p;
    });
    return MakeClip(name, period, true, keys);
}

PoseClipRef Knead(const Poser& ps, const std::string& name) {
    std::vector<Key> keys = Cycle(8, [&](float t) {
        Pose p = ps.Lie();
        // Lifts the body above the lying height to make room for the front legs to tread. The
        // calls below replace the front legs and head from Lie but keep its hind legs and tail.
        p.AddMove("spine", {0, 0.012f, 0});
        // Each half of the cycle belongs to one paw. At t = 0.25 the left leg is at -66 and 20
        // while the right waits at -30 and -10.
        const float l = std::max(0.0f, S(t)), r = std::max(0.0f, -S(t));
        Poser::Leg(p, "FL", -30 - 36 * l, -10 + 30 * l, 0, -4);
        Poser::Leg(p, "FR", -30 - 36 * r, -10 + 30 * r, 0, -4);
        Poser::Head(p, 6 + 2 * S(t * 2), 0);
        p.AddRot("chest", {0, 0, 3 * S(t)});
        ps.Eyes(p, true);
        Poser::Ears(p, 6, 4);
        return p;
    });
    return MakeClip(name, 0.9f, true, keys);
}

PoseClipRef Scratch(const Poser& ps, const std::string& name) {
    const float a = 52;
    std::vector<Key> keys = Cycle(8, [&](float t) {
        Pose p = ps.Upright(a);
        // The front paws rake in opposite directions, each swinging 20 degrees at the upper leg
        // and 42 at the lower. The Tail call replaces the one made by Upright.
        const float l = S(t), r = -S(t);
        Poser::Leg(p, "FL", -138 + 20 * l, -150 + 42 * l, a, -4);
        Poser::Leg(p, "FR", -138 + 20 * r, -150 + 42 * r, a, -4);
        Poser::Head(p, 4, a, 0, 0, 0.5f);
        p.AddRot("spine", {0, 0, 3 * S(t)});
        ps.Tail(p, 40, 10, 4, a, {6 * S(t), 8 * S(t), 0});
        Poser::Ears(p, 12);
        return p;
    });
    return MakeClip(name, 0.7f, true, keys);
}

PoseClipRef Hang(const Poser& ps, const std::string& name) {
    // Hanging from the front paws, swinging about them like a pendulum.
    const Rig& r = ps.rig();
    const float a = 84;
    const float lift = r.shape.leg + 0.07f;
    const glm::vec3 rest(0, r.spineY, 0);
    const glm::vec3 spine0 = rest + glm::vec3(0, lift, -0.02f);
    // The paws' place: front joint plus the raised leg, in the pitched body.
    const glm::vec2 joint = NoseUp({r.chestAt.y - r.frontDrop, r.chestAt.z + 0.004f}, a);
    // The pivot is one leg length above the front joint, where the paws hold on. It is worked out
    // once from the unswung pose.
    const glm::vec3 pivot = spine0 + glm::vec3(0, joint.x + r.shape.leg, joint.y);
    std::vector<Key> keys = Cycle(12, [&](float t) {
        Pose p;
        const float swing = 14 * S(t);
        // Negative because nose-up is a negative x rotation: the spine's position then turns about
        // the pivot the same way as the pitch a + swing given to Body. `rest` is subtracted there
        // because the spine's move is an offset.
        const float s = glm::radians(-swing);
        const glm::vec3 d = spine0 - pivot;
        const glm::vec3 turned(d.x, d.y * std::cos(s) - d.z * std::sin(s), d.y * std::sin(s) + d.z * std::cos(s));
        ps.Body(p, a + swing, pivot + turned - rest);
        // Arms up either side of the head, not in front of the face.
        Poser::Leg(p, "FL", -176, -178, a + swing, 26);
        Poser::Leg(p, "FR", -176, -178, a + swing, 26);
        // The hind legs take back part of the swing, so they do not follow the body stiffly.
        Poser::Leg(p, "BL", 4 - swing * 0.5f, 14 - swing * 0.6f, a + swing, 6);
        Poser::Leg(p, "BR", 4 - swing * 0.5f, 14 - swing * 0.6f, a + swing, 6);
        Poser::Head(p, 6, a + swing, 0, 0, 0.5f);
        ps.Tail(p, -82 - swing * 0.3f, -4 - 6 * S(t), -4, a + swing);
        Poser::Ears(p, 6);
        return p;
    });
    return MakeClip(name, 1.6f, true, keys);
}

PoseClipRef Floating(const Poser& ps, const std::string& name) {
    std::vector<Key> keys = Cycle(12, [&](float t) {
        Pose p;
        // The roll runs a quarter turn ahead of the pitch, so the body circles through its tilts
        // instead of rocking on one line. The same 6 * S(t) is passed as pitch to legs, head and
        // tail.
        ps.Body(p, 6 * S(t), {0, 0.05f + 0.01f * S(t), 0}, 0, 7 * S(t + 0.25f));
        Poser::Leg(p, "FL", -20 + 12 * S(t), 18 + 10 * S(t), 6 * S(t));
        Poser::Leg(p, "FR", -20 - 12 * S(t), 18 - 10 * S(t), 6 * S(t));
        Poser::Leg(p, "BL", 24 + 10 * S(t + 0.3f), 36, 6 * S(t), 8);
        Poser::Leg(p, "BR", 24 - 10 * S(t + 0.3f), 36, 6 * S(t), 8);
        Poser::Head(p, -6 * S(t), 6 * S(t), 8 * S(t * 0.5f + 0.1f));
        // Each segment has its own phase offset, which makes a wave travel through the tail.
        ps.Tail(p, 4 + 10 * S(t), 10 * S(t + 0.2f), 12 * S(t + 0.4f), 6 * S(t), {14 * S(t), 18 * S(t + 0.2f), 20 * S(t + 0.4f)});
        Poser::Ears(p, -4 * S(t), 6);
        return p;
    });
    return MakeClip(name, 2.4f, true, keys);
}

PoseClipRef Freeze(const Poser& ps, const std::string& name) {
    std::vector<Key> keys = Cycle(6, [&](float t) {
        Pose p;
        ps.Body(p, -3, {0.0006f * S(t * 3), 0.006f, 0});
        // Upper and lower share one angle, so the legs are straight and stiff: front ones 6
        // degrees forward, hind ones 6 back, all splayed.
        for (const char* leg : kLegs) Poser::Leg(p, leg, leg[0] == 'F' ? -6.0f : 6.0f, leg[0] == 'F' ? -6.0f : 6.0f, -3, 9);
        Poser::Head(p, 8, -3);
        ps.Tail(p, 86, 2, 0, -3);
        Poser::Ears(p, 40, 24);
        return p;
    });
    return MakeClip(name, 0.4f, true, keys);
}

PoseClipRef Kune(const Poser& ps, const std::string& name) {
    const Rig& r = ps.rig();
    std::vector<Key> keys = Cycle(12, [&](float t) {
        Pose p;
        const float roll = 180 + 32 * S(t);
        // Rolled over about its length, the body rests on its back at about one radius above the
        // floor. The leg angles below count within the rolled body, so a leg at 0 points up.
        ps.Body(p, 0, {0, r.shape.radius * 1.02f - r.spineY, 0.004f}, 8 * S(t * 2), roll);
        p.Rot("chest", {0, 12 * S(t), 0});
        Poser::Leg(p, "FL", -50 + 20 * S(t), 20 + 30 * S(t), 0, -10);
        Poser::Leg(p, "FR", -50 - 20 * S(t), 20 - 30 * S(t), 0, -10);
        Poser::Leg(p, "BL", -40 - 14 * S(t), 30, 0, 18);
        Poser::Leg(p, "BR", -40 + 14 * S(t), 30, 0, 18);
        // On its back the head would sink into the floor: the neck reaches forward, the face upside down.
        p.Rot("neck", {72, 0, 0});
        p.Rot("head", {-48, 0, 24 * S(t + 0.1f)});
        ps.Tail(p, 0, 0, 0, 0, {26 * S(t), 30 * S(t + 0.15f), 30 * S(t + 0.3f)});
        // On the 12 steps S(t * 2) passes 0.7 at keys 1, 2, 7 and 8, so the eyes close twice per
        // loop.
        ps.Eyes(p, S(t * 2) > 0.7f);
        return p;
    });
    return MakeClip(name, 1.4f, true, keys);
}

PoseClipRef PatLie(const Poser& ps, const std::string& name) {
    // Rolled half onto the back, paws up, being stroked.
    const Rig& r = ps.rig();
    std::vector<Key> keys = Cycle(8, [&](float t) {
        Pose p;
        // At 0.92 of the radius the body settles slightly into the floor. The roll rocks between
        // 104 and 116 degrees.
        ps.Body(p, 0, {0, r.shape.radius * 0.92f - r.spineY, 0.004f}, 0, 110 + 6 * S(t));
        Poser::Leg(p, "FL", -60, 10, 0, -6);
        Poser::Leg(p, "FR", -52, 30, 0, -6);
        Poser::Leg(p, "BL", -50, 40, 0, 16);
        Poser::Leg(p, "BR", -44, 46, 0, 10);
        // The neck bends up off the floor, the head tilted into the hand.
        p.Rot("neck", {0, 0, -62});
        p.Rot("head", {-8, -12, -34 + 6 * S(t)});
        ps.Tail(p, 0, 0, 0, 0, {-20 + 10 * S(t), -20, -16});
        ps.Eyes(p, true);
        Poser::Ears(p, 10, 6);
        return p;
    });
    return MakeClip(name, 2.0f, true, keys);
}

PoseClipRef PatStand(const Poser& ps, const std::string& name, bool entry) {
    // Leaning into the hand: head pushed up, eyes shut, tail high and quivering.
    std::vector<Key> keys = Cycle(8, [&](float t) {
        Pose p;
        ps.Body(p, entry ? -4.0f : 0.0f, {0, entry ? -0.006f : 0.0f, 0});
        // Only the entry crouches, so only it needs the legs bent; without it they stay at rest.
        // The -4 matches the body's pitch above.
        if (entry)
            for (const char* leg : kLegs) Poser::Leg(p, leg, leg[0] == 'F' ? -10.0f : -8.0f, leg[0] == 'F' ? 12.0f : 10.0f, -4);
        // The roll covers half a turn per loop: it leans to 12 degrees and comes back to 0,
        // without crossing to the other side.
        Poser::Head(p, -22 + 4 * S(t), entry ? -4.0f : 0.0f, 0, 12 * S(t * 0.5f));
        ps.Eyes(p, true);
        Poser::Ears(p, 10, 6);
        if (ps.dog())
            Poser::Wag(p, 26 * S(t * 4));
        else
            ps.Tail(p, 86, 6, 30, entry ? -4.0f : 0.0f, {2 * S(t * 4), 0, 8 * S(t * 2)});
        return p;
    });
    return MakeClip(name, 1.6f, true, keys);
}

PoseClipRef Punch(const Poser& ps, const std::string& name, const std::string& leg) {
    const Pose sit = ps.Sit();
    const float a = ps.sitAngle();
    const float side = leg[1] == 'R' ? 1.0f : -1.0f;
    auto paw = [&](float upper, float lower, float lean) {
        Pose p = sit;
        Poser::Leg(p, leg, upper, lower, a, -10);
        // The lean is mirrored by `side`. For the right paw the body yaws by 6 on the wind-up and
        // by -8 on the strike, with half as much roll the opposite way.
        p.AddRot("spine", {0, side * lean, -side * lean * 0.5f});
        Poser::Ears(p, 18, 8);
        return p;
    };
    return MakeClip(name, 0.75f, false,
                    {{0, sit}, {0.22f, paw(-120, -168, 6)}, {0.4f, paw(-70, -62, -8)}, {0.55f, paw(-64, -50, -8)}, {1, sit}});
}

PoseClipRef Paw(const Poser& ps, const std::string& name, bool loop) {
    const Pose sit = ps.Sit();
    const float a = ps.sitAngle();
    auto give = [&](const char* leg) {
        Pose p = sit;
        // Replaces only the leg's rotation; the stretch that Sit put on the shoulder stays. The
        // head turns and tilts according to which paw is given.
        Poser::Leg(p, leg, -72, -88, a, -6);
        Poser::Head(p, -10, a, leg[1] == 'R' ? -8.0f : 8.0f, leg[1] == 'R' ? 8.0f : -8.0f);
        if (ps.dog()) Poser::Wag(p, 20);
        return p;
    };
    // The single version holds out the right paw from 0.25 to 0.7 of the clip. The loop gives
    // right, then left, and passes through the sitting pose between them so both ends match.
    if (!loop) return MakeClip(name, 1.2f, false, {{0, sit}, {0.25f, give("FR")}, {0.7f, give("FR")}, {1, sit}});
    return MakeClip(name, 2.0f, true,
                    {{0, sit}, {0.15f, give("FR")}, {0.4f, give("FR")}, {0.5f, sit}, {0.65f, give("FL")}, {0.9f, give("FL")}, {1, sit}});
}

PoseClipRef Erect(const Poser& ps, const std::string& name) {
    std::vector<Key> keys = Cycle(8, [&](float t) {
        Pose p = ps.Erect();
        // Added on top of the pose from Poser::Erect, so the balance sway and the paws' small
        // opposite movements keep its angles.
        p.AddRot("spine", {2 * S(t), 0, 3 * S(t + 0.25f)});
        p.AddRot("leg_FL_lower", {8 * S(t), 0, 0});
        p.AddRot("leg_FR_lower", {-8 * S(t), 0, 0});
        if (ps.dog()) Poser::Wag(p, 20 * S(t * 3));
        return p;
    });
    return MakeClip(name, 2.0f, true, keys);
}

PoseClipRef Jump(const Poser& ps, const std::string& name, bool loop) {
    const Pose stand = ps.Stand(), crouch = ps.Crouch();
    if (loop)
        return MakeClip(name, 1.0f, true,
                        {{0, crouch}, {0.2f, ps.Leap(0.04f, 18)}, {0.45f, ps.Leap(0.085f, 2)}, {0.7f, ps.Leap(0.03f, -12)}, {0.85f, crouch}, {1, crouch}});
    return MakeClip(name, 1.2f, false,
                    {{0, stand},
                     {0.2f, crouch},
                     {0.38f, ps.Leap(0.04f, 18)},
                     {0.55f, ps.Leap(0.09f, 2)},
                     {0.72f, ps.Leap(0.03f, -12)},
                     {0.84f, crouch},
                     {1, stand}});
}

PoseClipRef Airborne(const Poser& ps, const std::string& name) {
    // Leap gets a height of 0, so unlike Jump this clip does not lift the body. It does not loop,
    // and its state is given no pose to go on to.
    return MakeClip(name, 0.35f, false, {{0, ps.Crouch()}, {0.4f, ps.Leap(0.0f, 14)}, {1, ps.Leap(0.0f, 4)}});
}

// --- the controller ---

bool InList(std::string_view name, std::initializer_list<std::string_view> list) {
    // Compares the text, not the pointers, so equal names match wherever they are stored.
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

bool KeepsHeadStill(std::string_view m) {
    // MakePetController tags these motions "OffLookIK". They are matched by name, so a new motion
    // that needs its own head pose kept has to be added here.
    return InList(m, {CatAnim::SLEEP, CatAnim::LIE, CatAnim::HUSE, CatAnim::KUNE, CatAnim::EAT, CatAnim::PRETEND_EAT,
                      CatAnim::EAT_WASH, CatAnim::WASH, CatAnim::PICK, CatAnim::SCRATCH, CatAnim::KEAD, CatAnim::HANG,
                      CatAnim::FLOATING, CatAnim::PAT_LIE, CatAnim::FREEZE});
}

AnimatorControllerRef MakePetController(const Rig& rig) {
    const Poser ps(rig);
    auto c = std::make_shared<AnimatorController>();
    c->name = std::string(rig.Dog() ? "Dog_" : "Cat_") + std::string(rig.shape.name);
    c->AddFloat("AnimSpeed", 1.0f).AddFloat("MoveSpeed", 0.0f).AddBool(kBegLoop, false);

    const auto walk = [&](const std::string& name, float length, float stride, float lift) {
        // Capturing by reference is fine here: Cycle calls the function while building the keys,
        // and these hold finished poses.
        return MakeClip(name, length, true, Cycle(12, [&](float t) { return ps.Walk(t, stride, lift); }));
    };
    const auto run = [&](const std::string& name, float length, int cycles, float stride, float flex) {
        // Phase runs on past 1 when there are several cycles, which is harmless because Run uses
        // it only inside sines and cosines. Ten steps per cycle keep the sampling equally fine.
        return MakeClip(name, length, true, Cycle(10 * cycles, [&](float t) { return ps.Run(t * static_cast<float>(cycles), stride, flex); }));
    };

    struct Motion {
        const char* name;
        PoseClipRef clip;
        const char* next = nullptr;  // a one-shot goes on to this pose when it ends
        float fade = 0.2f;
    };
    const Pose sit = ps.Sit();
    std::vector<Motion> motions = {
        {CatAnim::STAND, StandIdle(ps, CatAnim::STAND, 3.0f)},
        {CatAnim::STAND_CRY, Cry(CatAnim::STAND_CRY, ps.Stand()), CatAnim::STAND},
        {CatAnim::SIT, Sit(ps, CatAnim::SIT), nullptr, 0.35f},
        {CatAnim::SIT_CRY, Cry(CatAnim::SIT_CRY, sit), CatAnim::SIT},
        {CatAnim::PICK, Pick(ps, CatAnim::PICK), CatAnim::SIT},
        {CatAnim::WASH, Wash(ps, CatAnim::WASH, 3.2f, false), CatAnim::SIT},
        {CatAnim::RUN, run(CatAnim::RUN, 0.5f, 1, 40, 6)},
        {CatAnim::WALK, walk(CatAnim::WALK, 1.0f, 24, 34)},
        {CatAnim::EAT_WASH, Wash(ps, CatAnim::EAT_WASH, 3.5f, true), CatAnim::SIT},
        {CatAnim::SLEEP, MakeClip(CatAnim::SLEEP, 3.4f, true, Cycle(8, [&](float t) { return Breathe(ps.Sleep(), t, 1.6f); })), nullptr, 0.6f},
        {CatAnim::LIE, MakeClip(CatAnim::LIE, 3.0f, true, Cycle(8, [&](float t) {
             Pose p = Breathe(ps.Lie(), t);
             p.AddRot("tail3", {0, 14 * S(t), 0});
             return p;
         })), nullptr, 0.45f},
        {CatAnim::HUSE, MakeClip(CatAnim::HUSE, 3.0f, true, Cycle(8, [&](float t) { return Breathe(ps.Huse(), t); })), nullptr, 0.45f},
        {CatAnim::KUNE, Kune(ps, CatAnim::KUNE), nullptr, 0.4f},
        {CatAnim::CHODAI_ENTRY, MakeClip(CatAnim::CHODAI_ENTRY, 0.9f, true, Cycle(12, [&](float t) {
             Pose p = ps.Walk(t, 22, 32);
             // Tail replaces the wag Walk put there. Tails that cannot be raised keep that wag.
             if (ps.tailFree()) ps.Tail(p, 84, 10, 34, 0, {0, 4 * S(t), 10 * S(t)});
             Poser::Head(p, -12, 0);
             return p;
         }))},
        {CatAnim::CHODAI_DIRECT, MakeClip(CatAnim::CHODAI_DIRECT, 0.9f, true, Cycle(12, [&](float t) { return ps.Beg(t); })), nullptr, 0.3f},
        {CatAnim::EAT, Eat(ps, CatAnim::EAT, false)},
        {CatAnim::PAT_ENTRY, PatStand(ps, CatAnim::PAT_ENTRY, true)},
        {CatAnim::PAT_STAND, PatStand(ps, CatAnim::PAT_STAND, false), nullptr, 0.4f},
        {CatAnim::PAT_LIE, PatLie(ps, CatAnim::PAT_LIE), nullptr, 0.5f},
        {CatAnim::PUNCH_L, Punch(ps, CatAnim::PUNCH_L, "FL"), CatAnim::SIT, 0.12f},
        {CatAnim::PUNCH_R, Punch(ps, CatAnim::PUNCH_R, "FR"), CatAnim::SIT, 0.12f},
        {CatAnim::PLAY_JUMP, Jump(ps, CatAnim::PLAY_JUMP, false), CatAnim::STAND, 0.12f},
        {CatAnim::PLAY_JUMP_LOOP, Jump(ps, CatAnim::PLAY_JUMP_LOOP, true)},
        {CatAnim::RUSH, run(CatAnim::RUSH, 0.36f, 1, 54, 9)},
        {CatAnim::ERECT, Erect(ps, CatAnim::ERECT), nullptr, 0.35f},
        {CatAnim::KEAD, Knead(ps, CatAnim::KEAD), nullptr, 0.4f},
        {CatAnim::SCRATCH, Scratch(ps, CatAnim::SCRATCH), nullptr, 0.3f},
        {CatAnim::FREEZE, Freeze(ps, CatAnim::FREEZE), nullptr, 0.1f},
        {CatAnim::HANG, Hang(ps, CatAnim::HANG), nullptr, 0.3f},
        {CatAnim::FLOATING, Floating(ps, CatAnim::FLOATING), nullptr, 0.4f},
        {CatAnim::PRETEND_EAT, Eat(ps, CatAnim::PRETEND_EAT, true)},
        {CatAnim::PAW, Paw(ps, CatAnim::PAW, false), CatAnim::SIT},
        {CatAnim::PAW_LOOP, Paw(ps, CatAnim::PAW_LOOP, true)},
        {CatAnim::STAND_TPS, nullptr, nullptr, 0.15f},
        {CatAnim::JUMP_TPS, Airborne(ps, CatAnim::JUMP_TPS), nullptr, 0.08f},
        {CatAnim::SIT_DIRECT, Sit(ps, CatAnim::SIT_DIRECT), nullptr, 0.0f},
        {"SitHigh", MakeClip("SitHigh", 3.0f, true, Cycle(8, [&](float t) { return Breathe(ps.SitHigh(), t); })), nullptr, 0.4f},
    };
    for (const Motion& m : motions) {
        std::vector<std::string> tags;
        if (KeepsHeadStill(m.name)) tags.push_back("OffLookIK");
        auto& state = c->AddMotion(m.name, m.clip, tags, m.fade);
        state.speedParameter = "AnimSpeed";
        // Every one-shot above names a pose to go on to, except JUMP_TPS, which has none.
        if (m.next) {
            state.next = m.next;
            state.nextFade = 0.3f;
        }
        // This is the entry with a null clip; its movement comes from the blend instead. The run
        // packs two cycles into 1 second, the same 0.5 seconds per bound as RUN.
        if (std::string_view(m.name) == CatAnim::STAND_TPS) {
            // Standing, walking and running by the stick: clips of one length, so the feet keep time.
            state.blendParameter = "MoveSpeed";
            state.blend = {{0.0f, StandIdle(ps, "Stand_TPS_Idle", 1.0f)},
                           {0.35f, walk("Stand_TPS_Walk", 1.0f, 24, 34)},
                           {1.0f, run("Stand_TPS_Run", 1.0f, 2, 40, 6)}};
        }
    }
    // Begging: walking up to the player, then the paws go up while "Chodai_Chodai" is on.
    auto& beg = c->AddState(kBegLoop, MakeClip(kBegLoop, 0.9f, true, Cycle(12, [&](float t) { return ps.Beg(t); })));
    beg.speedParameter = "AnimSpeed";
    // kBegLoop names both the state and the bool parameter. Turning the parameter on leads from
    // the walk-up to begging, and turning it off leads back.
    c->AddTransition({CatAnim::CHODAI_ENTRY, kBegLoop, "", kBegLoop, true, 0.3f});
    c->AddTransition({kBegLoop, CatAnim::CHODAI_ENTRY, "", kBegLoop, false, 0.3f});
    return c;
}

const AnimatorControllerRef& CatController() {
    // Built on the first call and kept for the rest of the program. The poses are fitted to this
    // one shape's legs; other shapes need their own controller from MakePetController.
    static const AnimatorControllerRef c = MakePetController(MakeRig(BodyShapes()[1]));
    return c;
}

const AnimatorControllerRef& DogController() {
    static const AnimatorControllerRef c = MakePetController(MakeRig(BodyShapes()[7]));
    return c;
}

const AnimatorControllerRef& WingController() {
    static const AnimatorControllerRef c = [] {
        auto w = std::make_shared<AnimatorController>();
        w->name = "Wings";
        w->AddTrigger("Stop");
        auto idle = std::make_shared<PoseClip>("Idle", 2.4f, true);
        auto flap = std::make_shared<PoseClip>("Flap", 0.32f, true);
        for (int i = 0; i <= 8; ++i) {
            const float t = static_cast<float>(i) / 8.0f;
            // Closes the loop as Cycle does, with phase 0 at the last key. The wing tracks are
            // written straight to the clips, without Pose or MakeClip.
            const float ph = i == 8 ? 0.0f : t;
            idle->Rotate("wing_L", t * 2.4f, glm::vec3(0, -6 * S(ph), 4 * S(ph)));
            idle->Rotate("wing_R", t * 2.4f, glm::vec3(0, 6 * S(ph), -4 * S(ph)));
            // The beat is not centred on rest: the angle runs from 46 down to -34. The right wing
            // has both signs reversed to mirror it.
            flap->Rotate("wing_L", t * 0.32f, glm::vec3(0, -14 * S(ph), 40 * Cs(ph) + 6));
            flap->Rotate("wing_R", t * 0.32f, glm::vec3(0, 14 * S(ph), -40 * Cs(ph) - 6));
        }
        w->AddState("Idle", idle);
        w->AddMotion("Flap", flap, {}, 0.15f);
        w->AddTransition({"", "Idle", "Stop", "", true, 0.3f});
        return w;
    }();
    return c;
}

}  // namespace purr::pets
