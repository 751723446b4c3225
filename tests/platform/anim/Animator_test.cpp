// The animator on a small rig (body → spine → neck → head, body → tail): states by trigger with
// cross-fades, tags, one-shots that return, playback speed and blending by parameters, a bool
// that selects a looping sub-state, and the pose in the bones.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"

using namespace purr::platform;

namespace {

// Steps an Animator at 60 frames a second on a hand-built body and compares state names, tags,
// fades and bone rotations with worked values. The tests set triggers and parameters first, then
// step the engine, because states and poses move on only in a step. The fixture supplies the
// shared rig and controller. The last test builds its own, since it adds bones and swaps
// controllers while the animator is running.
constexpr float kStep = 1.0f / 60.0f;
// Six steps of kStep. The tests use the same value to wait out a fade, so changing it moves their
// timing too.
constexpr float kFade = 0.1f;

// Angle in degrees of a bone's rotation from its rest about one axis.
float AngleAbout(const Transform& bone, const glm::vec3& axis) {
    // This is the local rotation, so the result is an offset from rest only for bones whose rest
    // is the identity. For the tail the tests take its rest out first.
    const glm::quat q = bone.LocalRotation();
    // A unit quaternion holds half the angle: 30 degrees about x gives x = sin 15 and w = cos 15,
    // and twice the arctangent is 30 again. The sign follows the axis.
    const float a = 2.0f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), axis), q.w);
    return glm::degrees(a);
}

// Equal keys at both ends make a pose that is the same at any time in the clip, so an angle check
// does not depend on when it samples. The length matters for one-shots.
PoseClipRef Hold(const char* name, const char* bone, glm::vec3 euler, bool loop = true, float length = 1.0f) {
    auto c = std::make_shared<PoseClip>(name, length, loop);
    c->Rotate(bone, 0, euler).Rotate(bone, length, euler);
    return c;
}

// Stand is added first and so is the starting state. States made with AddMotion are entered in the
// tests by a trigger of their own name, while Chodai_Chodai comes from AddState and is reached
// through the bool.
AnimatorControllerRef SmallController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Small";
    c->AddFloat("AnimSpeed", 1).AddFloat("MoveSpeed", 0).AddBool("Chodai_Chodai");
    auto sway = std::make_shared<PoseClip>("Sway", 1.0f, true);
    // Crosses 0 at 0.25 s, peaks at +20 at 0.5 s and ends on its first key, so the loop has no
    // jump.
    sway->Rotate("tail", 0, {0, -20, 0}).Rotate("tail", 0.5f, {0, 20, 0}).Rotate("tail", 1.0f, {0, -20, 0});
    c->AddMotion("Stand", sway, {}, kFade).speedParameter = "AnimSpeed";
    c->AddMotion("Sit", Hold("Sit", "spine", {30, 0, 0}), {"OffLookIK"}, kFade);
    auto& punch = c->AddMotion("Punch_R", Hold("Punch", "spine", {0, 0, 10}, false, 0.5f), {}, kFade);
    punch.speedParameter = "AnimSpeed";
    punch.next = "Sit";
    punch.nextFade = kFade;
    // No clip of its own: the blend list below supplies the pose, weighted by MoveSpeed.
    auto& move = c->AddMotion("Walk", nullptr, {}, kFade);
    move.blendParameter = "MoveSpeed";
    move.blend = {{0.0f, Hold("Walk", "tail", {0, 20, 0})}, {1.0f, Hold("Run", "tail", {0, 40, 0})}};
    c->AddMotion("Chodai_Entry", Hold("Entry", "neck", {-10, 0, 0}), {}, kFade);
    c->AddState("Chodai_Chodai", Hold("Beg", "neck", {-40, 0, 0}));
    // The two transitions mirror each other on one bool: true leads into the loop and false leads
    // back out.
    c->AddTransition({"Chodai_Entry", "Chodai_Chodai", "", "Chodai_Chodai", true, kFade});
    c->AddTransition({"Chodai_Chodai", "Chodai_Entry", "", "Chodai_Chodai", false, kFade});
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        GameObject& body = engine.CreateGameObject("Body");
        spine = &engine.CreateGameObject("spine", &body.transform()).transform();
        neck = &engine.CreateGameObject("neck", spine).transform();
        head = &engine.CreateGameObject("head", neck).transform();
        tail = &engine.CreateGameObject("tail", &body.transform()).transform();
        // A turned rest tells rotation about the bone's own axes from rotation about its parent's;
        // with an identity rest both would look the same. It is set before the controller arrives,
        // so the animator meets the tail already turned.
        tail->SetLocalRotation(EulerDegrees({0, 0, 90}));  // a rest pose of its own
        anim = &body.AddComponent<Animator>();
        anim->SetController(SmallController());
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest step; plain truncation could lose one when the
        // division lands just under a whole number. 0.25 s gives 15 steps.
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) engine.Step(kStep);
    }
    // Frames until the animator reports `state` as current and out of transition.
    int FramesUntil(const char* state, int limit = 600) {
        // Steps before it looks, so the smallest result is 1, and -1 means the state never settled
        // within the limit.
        for (int i = 1; i <= limit; ++i) {
            engine.Step(kStep);
            if (anim->CurrentStateIs(state) && !anim->IsInTransition()) return i;
        }
        return -1;
    }

    // Declared before the engine that refers to it, so it is built first and destroyed last.
    ManualClock clock;
    Engine engine{clock, 9};
    Transform *spine, *neck, *head, *tail;
    Animator* anim;
};

TEST_F(AnimatorTest, ATriggerCrossFadesToItsStateWhichThenReportsItsTags) {
    engine.Step(kStep);
    EXPECT_EQ(anim->CurrentStateName(), "Stand") << "a body starts in the first state";
    anim->SetTrigger("Sit");
    engine.Step(kStep);
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_EQ(anim->CurrentStateName(), "Stand") << "the state being left stays current while fading";
    EXPECT_EQ(anim->NextStateName(), "Sit");
    EXPECT_FALSE(anim->CurrentStateHasTag("OffLookIK"));
    // One step of the fade has already gone, so these six finish it with one to spare.
    Run(kFade);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_EQ(anim->CurrentStateName(), "Sit");
    EXPECT_TRUE(anim->CurrentStateHasTag("OffLookIK"));
    EXPECT_NEAR(AngleAbout(*spine, {1, 0, 0}), 30.0f, 0.01f);
}

TEST_F(AnimatorTest, TheCrossFadeBlendsThePoses) {
    anim->SetTrigger("Sit");
    engine.Step(kStep);  // fade begins: 1/60 s into 0.1 s
    for (int i = 0; i < 2; ++i) engine.Step(kStep);  // halfway: 3/60 = 0.05 s
    // Stand leaves the spine at rest, so half of Sit's 30 degrees is 15.
    EXPECT_NEAR(AngleAbout(*spine, {1, 0, 0}), 15.0f, 0.2f);
}

TEST_F(AnimatorTest, AOneShotReturnsToItsNextStateSoonerWhenPlayedFaster) {
    struct Case {
        float speed;
        float seconds;  // the clip's pass plus the fade out of it
    } cases[] = {{1.0f, 0.5f + kFade}, {2.0f, 0.25f + kFade}, {0.5f, 1.0f + kFade}};
    for (const auto& c : cases) {
        // The case before ended in Sit. Half a second outlasts the fade, so each punch starts from
        // a settled Stand.
        anim->SetTrigger("Stand");
        Run(0.5f);
        anim->SetFloat("AnimSpeed", c.speed);
        anim->SetTrigger("Punch_R");
        // Speed shortens the clip but not the fade: about 36 frames at speed 1, 21 at speed 2 and
        // 66 at speed 0.5.
        const int frames = FramesUntil("Sit");
        EXPECT_NEAR(frames * kStep, c.seconds, 1.5f * kStep) << "AnimSpeed " << c.speed;
    }
}

TEST_F(AnimatorTest, BonesFollowTheKeysOverTheirRestPoseAndUnnamedBonesStayAtRest) {
    const glm::quat tailRest = tail->LocalRotation();
    Run(0.25f);  // a quarter into the sway: from -20 to +20 over half a second → 0
    // The sway turns 80 degrees a second, about 1.3 a frame, so the tolerance allows for one
    // frame.
    EXPECT_NEAR(AngleAbout(*tail, glm::normalize(tailRest * glm::vec3(0, 1, 0))), 0.0f, 1.5f);
    EXPECT_EQ(spine->LocalRotation(), glm::quat(1, 0, 0, 0)) << "the sway does not name the spine";
    Run(0.25f);
    // The pose is rest times offset, so multiplying by the inverse rest on the left leaves the
    // key's turn alone, with yaw in y.
    const glm::quat offset = glm::inverse(tailRest) * tail->LocalRotation();
    EXPECT_NEAR(glm::degrees(2.0f * std::atan2(offset.y, offset.w)), 20.0f, 1.0f)
        << "keys turn the bone about its own rest axes";
}

TEST_F(AnimatorTest, MoveSpeedBlendsTheClipsOfAState) {
    // Halfway between 20 and 40 gives 30, and a speed past the last blend point stays at 40.
    struct Case {
        float moveSpeed, tailYaw;
    } cases[] = {{0.0f, 20}, {0.5f, 30}, {1.0f, 40}, {1.41f, 40}};
    anim->SetTrigger("Walk");
    Run(0.2f);
    for (const auto& c : cases) {
        anim->SetFloat("MoveSpeed", c.moveSpeed);
        engine.Step(kStep);
        const glm::quat offset = glm::inverse(EulerDegrees({0, 0, 90})) * tail->LocalRotation();
        EXPECT_NEAR(glm::degrees(2.0f * std::atan2(offset.y, offset.w)), c.tailYaw, 0.1f) << c.moveSpeed;
    }
}

TEST_F(AnimatorTest, ABoolSelectsTheLoopingSubStateAndBack) {
    anim->SetTrigger("Chodai_Entry");
    EXPECT_GT(FramesUntil("Chodai_Entry"), 0);
    Run(1.0f);
    EXPECT_EQ(anim->CurrentStateName(), "Chodai_Entry") << "no bool, no move";
    anim->SetBool("Chodai_Chodai", true);
    EXPECT_GT(FramesUntil("Chodai_Chodai"), 0);
    Run(2.0f);
    EXPECT_EQ(anim->CurrentStateName(), "Chodai_Chodai") << "it loops while the bool holds";
    EXPECT_NEAR(AngleAbout(*neck, {1, 0, 0}), -40.0f, 0.01f);
    anim->SetBool("Chodai_Chodai", false);
    EXPECT_GT(FramesUntil("Chodai_Entry"), 0);
}

TEST_F(AnimatorTest, TheLastTriggerOfAFrameWinsAndUnknownNamesChangeNothing) {
    // Both triggers come before any step, so just one of them can take effect.
    anim->SetTrigger("Walk");
    anim->SetTrigger("Sit");
    EXPECT_GT(FramesUntil("Sit"), 0);
    anim->SetTrigger("NoSuchMotion");
    anim->SetFloat("NoSuchFloat", 3);
    anim->SetBool("AnimSpeed", true);  // a float, not a bool
    Run(0.5f);
    EXPECT_EQ(anim->CurrentStateName(), "Sit");
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_EQ(anim->GetFloat("AnimSpeed"), 1.0f);
}

TEST_F(AnimatorTest, TheSameTriggerAgainRestartsItsState) {
    anim->SetTrigger("Punch_R");
    Run(0.3f);
    // About 0.6: 0.3 s into a clip of 0.5 s. The restart has to bring this down, and the state
    // fades into itself to do so.
    const float before = anim->NormalizedTime();
    anim->SetTrigger("Punch_R");
    engine.Step(kStep);
    EXPECT_LT(anim->NormalizedTime(), before);
    EXPECT_EQ(anim->NextStateName(), "Punch_R");
}

}  // namespace

TEST(AnimatorBones, ABoneTheBodyGainsIsPosedAfterRebindAndANewControllerPosesItsOwnBones) {
    ManualClock clock;
    Engine engine{clock, 9};
    GameObject& body = engine.CreateGameObject("Body");
    Transform& spine = engine.CreateGameObject("spine", &body.transform()).transform();
    auto clip = std::make_shared<PoseClip>("Perk", 1.0f, true);
    // The body has no ear yet, so this track has nothing to turn when the controller is bound.
    clip->Rotate("ear", 0, {0, 0, 25}).Rotate("ear", 1.0f, {0, 0, 25});
    clip->Rotate("spine", 0, {10, 0, 0}).Rotate("spine", 1.0f, {10, 0, 0});
    auto perk = std::make_shared<AnimatorController>();
    perk->AddState("Perk", clip);
    Animator& anim = body.AddComponent<Animator>();
    anim.SetController(perk);
    engine.Step(kStep);
    EXPECT_NEAR(AngleAbout(spine, {1, 0, 0}), 10.0f, 0.01f) << "a missing bone leaves the others posed";

    Transform& ear = engine.CreateGameObject("ear", &body.transform()).transform();
    engine.Step(kStep);
    EXPECT_EQ(ear.LocalRotation(), glm::quat(1, 0, 0, 0)) << "bones are found at binding, not every frame";
    anim.Rebind();
    engine.Step(kStep);
    EXPECT_NEAR(AngleAbout(ear, {0, 0, 1}), 25.0f, 0.01f);
    EXPECT_NEAR(AngleAbout(spine, {1, 0, 0}), 10.0f, 0.01f);

    // Another controller whose clip names the bones in another order, on other bones.
    auto nod = std::make_shared<AnimatorController>();
    auto nodClip = std::make_shared<PoseClip>("Nod", 1.0f, true);
    nodClip->Rotate("ear", 0, {0, 0, -5}).Rotate("ear", 1.0f, {0, 0, -5});
    // The second bone is now the neck where the first clip had the spine. Bindings carried over by
    // position would turn the wrong bone.
    nodClip->Rotate("neck", 0, {-30, 0, 0}).Rotate("neck", 1.0f, {-30, 0, 0});
    nod->AddState("Nod", nodClip);
    // Created before the controller is set, so that binding finds it without a Rebind.
    Transform& neck = engine.CreateGameObject("neck", &spine).transform();
    // The test lets go of the first controller and clip before the swap, so the switch may free
    // them. The animator must not rely on tracks from the old clip afterwards.
    perk.reset();
    clip.reset();
    anim.SetController(nod);
    engine.Step(kStep);
    EXPECT_NEAR(AngleAbout(neck, {1, 0, 0}), -30.0f, 0.01f);
    EXPECT_NEAR(AngleAbout(ear, {0, 0, 1}), -5.0f, 0.01f);
}
