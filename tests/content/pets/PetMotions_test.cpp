// The pets' motions: every motion name is a state its own trigger reaches, with the parameters and
// the still-head tag the game relies on; one-shots come back to a rest pose; and each pose shows
// what its name says on the real bones, with the feet on the floor for every body.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/pets/PetMotions.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HeadGaze.h"
#include "tests/content/pets/PetFixture.h"

namespace purr::testing {
namespace {

using platform::Animator;
using platform::AnimParameterType;
using platform::GameObject;
using platform::Transform;

// Every test starts with a freshly spawned pet of its shape, standing in the fixture's own engine.
// If the Animator is missing, the assertion in SetUp keeps the test's body from running on a null
// pointer.
class ShapeMotions : public PetFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        pet = &Spawn(GetParam());
        anim = pet->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
    }
    // Frames until the state is playing on its own, or -1.
    int Reach(const std::string& state, int limit = 90) {
        // Steps first and looks afterwards, so a state that is already playing gives 1 and never
        // 0. That is why callers test for more than 0. The default limit of 90 frames is a second
        // and a half.
        for (int i = 1; i <= limit; ++i) {
            engine.Step(kStep);
            if (anim->CurrentStateIs(state) && !anim->IsInTransition()) return i;
        }
        return -1;
    }
    GameObject* pet = nullptr;
    Animator* anim = nullptr;
};

// A motion's name has to serve twice in the controller, as a state and as a trigger parameter. The
// first loop checks the tables, the second plays them.
TEST_P(ShapeMotions, EveryMotionIsAStateItsOwnTriggerReaches) {
    const auto& c = *anim->Controller();
    for (const char* m : CatAnim::ALL) {
        ASSERT_GE(c.StateIndex(m), 0) << m;
        const int p = c.ParameterIndex(m);
        // Has to stop the test on failure, because p is the index into the parameters on the next
        // line.
        ASSERT_GE(p, 0) << m;
        EXPECT_EQ(c.parameters[static_cast<size_t>(p)].type, AnimParameterType::Trigger) << m;
    }
    // From one motion straight into the next, through the whole list.
    for (const char* m : CatAnim::ALL) {
        // The pet is not reset in between, so each trigger has to work from wherever the motion
        // before it has got to.
        anim->SetTrigger(m);
        EXPECT_GT(Reach(m), 0) << m;
    }
}

TEST_P(ShapeMotions, TheControllerHasTheSpeedMoveAndBeggingParameters) {
    const auto& c = *anim->Controller();
    struct Param {
        const char* name;
        AnimParameterType type;
    } params[] = {{"AnimSpeed", AnimParameterType::Float}, {"MoveSpeed", AnimParameterType::Float}, {"Chodai_Chodai", AnimParameterType::Bool}};
    for (const auto& p : params) {
        const int i = c.ParameterIndex(p.name);
        ASSERT_GE(i, 0) << p.name;
        EXPECT_EQ(c.parameters[static_cast<size_t>(i)].type, p.type) << p.name;
    }
    // Read before any frame has run, so this is the controller's default value. It matters for
    // every motion, as the loop below requires each state to take its speed from this parameter.
    EXPECT_FLOAT_EQ(anim->GetFloat("AnimSpeed"), 1.0f) << "normal speed to start";
    EXPECT_FALSE(anim->GetBool("Chodai_Chodai"));
    for (const auto& s : c.states) EXPECT_EQ(s.speedParameter, "AnimSpeed") << s.name << " ignores the playback speed";
}

TEST_P(ShapeMotions, TheHeadIsLeftAloneExactlyInTheStillMotions) {
    const auto& c = *anim->Controller();
    const char* still[] = {CatAnim::SLEEP,   CatAnim::LIE,  CatAnim::HUSE, CatAnim::KUNE,    CatAnim::EAT,        CatAnim::PRETEND_EAT,
                           CatAnim::EAT_WASH, CatAnim::WASH, CatAnim::PICK, CatAnim::SCRATCH, CatAnim::KEAD,       CatAnim::HANG,
                           CatAnim::FLOATING, CatAnim::PAT_LIE, CatAnim::FREEZE};
    // The counterpart to the list above: without it, a controller that tagged all its states would
    // pass. Both lists are written by hand, so a new motion is covered only when it is added to
    // one of them.
    const char* looking[] = {CatAnim::STAND, CatAnim::SIT, CatAnim::WALK, CatAnim::RUN, CatAnim::CHODAI_DIRECT, CatAnim::PAT_ENTRY,
                             CatAnim::PUNCH_L, CatAnim::STAND_TPS};
    for (const char* m : still) EXPECT_TRUE(c.states[static_cast<size_t>(c.StateIndex(m))].HasTag("OffLookIK")) << m;
    for (const char* m : looking) EXPECT_FALSE(c.states[static_cast<size_t>(c.StateIndex(m))].HasTag("OffLookIK")) << m;
}

TEST_P(ShapeMotions, OneShotsComeBackToStandingOrSitting) {
    struct OneShot {
        const char* motion;
        const char* after;
    } shots[] = {{CatAnim::STAND_CRY, CatAnim::STAND}, {CatAnim::PLAY_JUMP, CatAnim::STAND}, {CatAnim::SIT_CRY, CatAnim::SIT},
                 {CatAnim::PICK, CatAnim::SIT},       {CatAnim::WASH, CatAnim::SIT},       {CatAnim::EAT_WASH, CatAnim::SIT},
                 {CatAnim::PUNCH_L, CatAnim::SIT},    {CatAnim::PUNCH_R, CatAnim::SIT},    {CatAnim::PAW, CatAnim::SIT}};
    for (const auto& s : shots) {
        // All shots are played by the same pet, each starting from the rest pose that the one
        // before it ended in.
        anim->SetTrigger(s.motion);
        // Waiting for the motion itself first is essential. Most shots end in SIT, so the pet may
        // already be sitting from the shot before, and the next line would then pass without the
        // motion ever having played.
        ASSERT_GT(Reach(s.motion), 0) << s.motion;
        // 300 frames, or five seconds, for the motion to play out, in place of the 90 that are
        // enough for a transition.
        EXPECT_GT(Reach(s.after, 60 * 5), 0) << s.motion << " does not end in " << s.after;
    }
}

TEST_P(ShapeMotions, BeggingLoopsWhileTheBoolIsOnAndWalksOnWhenItIsOff) {
    anim->SetTrigger(CatAnim::CHODAI_ENTRY);
    ASSERT_GT(Reach(CatAnim::CHODAI_ENTRY), 0);
    // The bool is turned on only once the entry motion plays by itself, so the move into the loop
    // is put down to the bool and not to the trigger.
    anim->SetBool("Chodai_Chodai", true);
    EXPECT_GT(Reach(pets::kBegLoop), 0);
    // Two seconds are 120 further frames with the bool left on; a loop that ended by itself in
    // that time would show up in the next check.
    Run(2.0f);
    EXPECT_TRUE(anim->CurrentStateIs(pets::kBegLoop)) << "begging has no end of its own";
    anim->SetBool("Chodai_Chodai", false);
    // Turning the bool off leads back through the entry motion, the same state the pet came in by.
    EXPECT_GT(Reach(CatAnim::CHODAI_ENTRY), 0);
}

// Every body: all shapes, each fitted controller.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeMotions, ::testing::Range(0, 12));

// Looks only at the state tables of these two shared controllers, so no body is spawned and no
// frame is run.
TEST_F(PetFixture, TheClassicCatAndDogControllersOfferEveryMotionToo) {
    for (const auto* c : {pets::CatController().get(), pets::DogController().get()})
        for (const char* m : CatAnim::ALL) EXPECT_GE(c->StateIndex(m), 0) << c->name << " " << m;
}

// --- what the poses look like ---

glm::vec3 Dir(const Transform& t, glm::vec3 local) { return glm::normalize(t.TransformDirection(local)); }

struct PoseCheck {
    const char* motion;
    // Chosen per motion, and the test looks at this one moment only. Run turns it into whole
    // frames, so 0.45 is 27 steps and 1.5 is 90.
    float at;  // seconds after the trigger
    // More than a message: PoseCases searches this text for the word "tail" to decide which shapes
    // get the check, so rewording it can change what is tested.
    const char* what;
    // Gets the bone lookup as its last argument. The poses are judged from the transforms after
    // the frames have run.
    std::function<bool(PetFixture&, GameObject&, Transform& (*)(GameObject&, const char*))> holds;
};

// Searches depth first below the pet's root and returns the first match, so the root's own name is
// not considered. The name must exist in the body, as the result is a reference.
Transform& Bone(GameObject& pet, const char* name) {
    Transform* t = nullptr;
    // A std::function, because a lambda held in an auto variable cannot call itself by name.
    std::function<Transform*(Transform&)> find = [&](Transform& r) -> Transform* {
        for (Transform* c : r.Children()) {
            if (c->Owner().Name() == name) return c;
            if (Transform* f = find(*c)) return f;
        }
        return nullptr;
    };
    t = find(pet.transform());
    EXPECT_NE(t, nullptr) << name;
    return *t;
}

// The checks take the floor as y = 0, so a negative result means that some drawn vertex lies below
// it.
float Lowest(GameObject& pet) { return PetFixture::DrawnBounds(pet).min.y; }

const std::vector<PoseCheck>& Checks() {
    using B = Transform& (*)(GameObject&, const char*);
    // The checks read one component of a bone's unit direction, which is the sine of its angle: a
    // spine whose forward y is over 0.3 rises more than about 17 degrees, over 0.85 more than
    // about 58. Legs point along local -y, so a y below -0.95 is within about 18 degrees of
    // straight down.
    static const std::vector<PoseCheck> checks = {
        {CatAnim::SIT, 1.5f, "the chest is up and the thighs fold forward",
         [](PetFixture&, GameObject& p, B b) {
             return Dir(b(p, "spine"), {0, 0, 1}).y > 0.3f && Dir(b(p, "leg_BL_upper"), {0, -1, 0}).z > 0.5f &&
                    Dir(b(p, "leg_FL_upper"), {0, -1, 0}).y < -0.95f;
         }},
        {CatAnim::LIE, 1.5f, "the body is down on the floor with the forelegs out in front",
         [](PetFixture&, GameObject& p, B b) {
             // Forelegs stretched out along the floor point along z, where the same bones point
             // down in the sitting check above.
             return b(p, "spine").Position().y < 0.06f && Dir(b(p, "leg_FL_upper"), {0, -1, 0}).z > 0.8f;
         }},
        {CatAnim::SLEEP, 1.5f, "curled up: head round to the side, the eyes shut",
         [](PetFixture&, GameObject& p, B b) {
             // The lid and the iris are compared by their local positions, so the result does not
             // depend on how the head is turned.
             const bool shut = glm::length(b(p, "lid_L").LocalPosition() - b(p, "iris_L").LocalPosition()) < 0.01f;
             // The absolute value lets the head curl to either side; 0.4 is about 24 degrees away
             // from straight ahead.
             return std::abs(Dir(b(p, "head"), {0, 0, 1}).x) > 0.4f && shut;
         }},
        {CatAnim::SLEEP, 1.5f, "the tail comes round the body",
         [](PetFixture&, GameObject& p, B b) { return std::abs(b(p, "tail3").Position().x - b(p, "tail1").Position().x) > 0.03f; }},
        {CatAnim::STAND_CRY, 0.45f, "the mouth is open",
         [](PetFixture&, GameObject& p, B b) { return Dir(b(p, "jaw"), {0, 0, 1}).y < Dir(b(p, "head"), {0, 0, 1}).y - 0.3f; }},
        {CatAnim::SIT_CRY, 0.45f, "the mouth is open",
         [](PetFixture&, GameObject& p, B b) { return Dir(b(p, "jaw"), {0, 0, 1}).y < Dir(b(p, "head"), {0, 0, 1}).y - 0.3f; }},
        {CatAnim::ERECT, 1.5f, "up on the hind legs",
         [](PetFixture&, GameObject& p, B b) { return Dir(b(p, "spine"), {0, 0, 1}).y > 0.85f && Dir(b(p, "leg_BL_upper"), {0, -1, 0}).y < -0.95f; }},
        {CatAnim::HANG, 1.5f, "hanging from the raised front paws",
         [](PetFixture&, GameObject& p, B b) {
             // The signs turn round here: the front legs point up from the shoulder, with the paw
             // above the chest. The hind paw only has to stay above the floor.
             return Dir(b(p, "leg_FL_upper"), {0, -1, 0}).y > 0.8f && Dir(b(p, "leg_FR_upper"), {0, -1, 0}).y > 0.8f &&
                    b(p, "leg_FL_lower_paw").Position().y > b(p, "chest").Position().y &&
                    b(p, "leg_BL_lower_paw").Position().y > 0.0f;
         }},
        {CatAnim::CHODAI_DIRECT, 1.5f, "sitting up with both front paws raised",
         [](PetFixture&, GameObject& p, B b) {
             // A y above -0.5 means the leg is more than 60 degrees away from hanging straight
             // down.
             return Dir(b(p, "spine"), {0, 0, 1}).y > 0.75f && Dir(b(p, "leg_FL_upper"), {0, -1, 0}).y > -0.5f &&
                    Dir(b(p, "leg_FR_upper"), {0, -1, 0}).y > -0.5f;
         }},
        {CatAnim::KUNE, 1.5f, "on its back", [](PetFixture&, GameObject& p, B b) { return Dir(b(p, "spine"), {0, 1, 0}).y < -0.3f; }},
        {CatAnim::WASH, 1.4f, "a front paw is up at the face",
         [](PetFixture&, GameObject& p, B b) {
             const glm::vec3 paw = b(p, "leg_FR_lower_paw").Position();
             // Taken from the skull's world scale, so the distance allowed below grows with the
             // head. At a scale of 1 it is 0.06, and with the extra 0.03 the paw may be 0.09 from
             // the head bone.
             const float skull = b(p, "skull").LossyScale().y * 0.06f;
             return paw.y > b(p, "leg_FL_lower_paw").Position().y + 0.03f && glm::distance(paw, b(p, "head").Position()) < skull + 0.03f;
         }},
        {CatAnim::FREEZE, 1.0f, "the tail stands straight up",
         [](PetFixture&, GameObject& p, B b) { return b(p, "tail3").Position().y > b(p, "tail1").Position().y + 0.04f; }},
        {CatAnim::FLOATING, 1.5f, "off the floor", [](PetFixture&, GameObject& p, B) { return Lowest(p) > 0.01f; }},
    };
    return checks;
}

// The parameter is the shape and an index into Checks(), so the order of that list decides which
// check a test name refers to.
class PoseTest : public PetFixture, public ::testing::WithParamInterface<std::tuple<int, std::size_t>> {};

TEST_P(PoseTest, ThePoseShowsWhatItsNameSays) {
    const auto [shape, which] = GetParam();
    const PoseCheck& check = Checks()[which];
    GameObject& pet = Spawn(shape);
    pet.GetComponent<Animator>()->SetTrigger(check.motion);
    Run(check.at);
    EXPECT_TRUE(check.holds(*this, pet, &Bone)) << check.motion << ": " << check.what;
}

// The classic cat and dog, the short-legged cat and corgi, the shiba; a curled or stub tail keeps
// its own shape, so the tail checks are for the others.
std::vector<std::tuple<int, std::size_t>> PoseCases() {
    std::vector<std::tuple<int, std::size_t>> out;
    // Shapes below 9 get all 13 checks, while 11 and 9 skip the two whose text mentions the tail.
    // That makes 3 x 13 + 2 x 11 = 61 cases.
    for (int shape : {1, 7, 0, 11, 9})
        for (std::size_t i = 0; i < Checks().size(); ++i)
            if (shape < 9 || std::string_view(Checks()[i].what).find("tail") == std::string_view::npos) out.emplace_back(shape, i);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Poses, PoseTest, ::testing::ValuesIn(PoseCases()),
                         [](const auto& info) {
                             // The index at the end keeps names unique, because SLEEP is listed
                             // twice, once for the head and eyes and once for the tail.
                             return "Shape" + std::to_string(std::get<0>(info.param)) + "_" + Checks()[std::get<1>(info.param)].motion + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Resting poses keep the body on the floor whatever the legs' length: not sunk, not floating.
struct Rest {
    const char* motion;
    // A positive depth; the test negates it to get the lowest y allowed.
    float sink;  // how far folded legs may press into the floor under the body
};
const Rest kRests[] = {{CatAnim::STAND, 0.004f}, {CatAnim::SIT, 0.016f},           {CatAnim::ERECT, 0.016f},
                       {CatAnim::CHODAI_DIRECT, 0.016f}, {CatAnim::SCRATCH, 0.016f}, {CatAnim::EAT, 0.016f},
                       {CatAnim::LIE, 0.026f},   {CatAnim::SLEEP, 0.026f},         {CatAnim::HUSE, 0.026f}};

class FloorTest : public PetFixture, public ::testing::WithParamInterface<std::tuple<int, Rest>> {};

TEST_P(FloorTest, TheBodyRestsOnTheFloor) {
    const auto [shape, rest] = GetParam();
    GameObject& pet = Spawn(shape);
    pet.GetComponent<Animator>()->SetTrigger(rest.motion);
    Run(1.6f);
    // The accepted window is from -sink to 0.012, so a sitting pet passes between -0.016 and
    // 0.012. The upper limit is the same for all the poses, only the lower one varies.
    const float low = Lowest(pet);
    EXPECT_GT(low, -rest.sink) << rest.motion << " sinks into the floor";
    EXPECT_LT(low, 0.012f) << rest.motion << " floats above the floor";
}

// Combine pairs each of the 12 shapes with each of the 9 rests, 108 tests in all. The names carry
// no index, so a motion may appear only once in kRests.
INSTANTIATE_TEST_SUITE_P(Rests, FloorTest, ::testing::Combine(::testing::Range(0, 12), ::testing::ValuesIn(kRests)),
                         [](const auto& info) { return "Shape" + std::to_string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).motion; });

TEST_F(PetFixture, TheSpeedParameterPlaysAMotionFasterAndMoveSpeedTurnsStandingIntoRunning) {
    // Every call spawns a new pet, so no state or speed is carried over from the call before.
    auto washEndsWithin = [&](float speed, float seconds) {
        GameObject& pet = Spawn(1);
        auto* anim = pet.GetComponent<Animator>();
        // Set before the trigger, so that the whole motion plays at this speed.
        anim->SetFloat("AnimSpeed", speed);
        anim->SetTrigger(CatAnim::WASH);
        Run(seconds);
        return anim->CurrentStateIs(CatAnim::SIT);
    };
    // The same 2.2 seconds are too short at normal speed and long enough at double speed. The pair
    // pins the effect of the parameter; either line alone could hold with the speed ignored.
    EXPECT_FALSE(washEndsWithin(1.0f, 2.2f));
    EXPECT_TRUE(washEndsWithin(2.0f, 2.2f));

    // How far the front leg swings over a second on the stick.
    auto swing = [&](float move) {
        GameObject& pet = Spawn(1);
        auto* anim = pet.GetComponent<Animator>();
        anim->SetTrigger(CatAnim::STAND_TPS);
        anim->SetFloat("MoveSpeed", move);
        // Lets 18 frames pass before measuring, so the start of the motion is not counted as
        // swing.
        Run(0.3f);
        // A component of a unit vector lies between -1 and 1, so starting from the opposite ends
        // makes the first sample set both limits.
        float lo = 1, hi = -1;
        for (int i = 0; i < 60; ++i) {
            engine.Step(kStep);
            const float z = Dir(Bone(pet, "leg_FL_upper"), {0, -1, 0}).z;
            lo = std::min(lo, z), hi = std::max(hi, z);
        }
        // The range of the leg's forward lean: swinging from -0.3 to 0.3 gives 0.6, and a leg held
        // still gives 0 at whatever angle it stands.
        return hi - lo;
    };
    const float still = swing(0.0f), walking = swing(0.35f), running = swing(1.0f);
    EXPECT_LT(still, 0.05f);
    EXPECT_GT(walking, 0.3f);
    EXPECT_GT(running, walking);
}

TEST_F(PetFixture, KneadingPressesThePawsInTurn) {
    GameObject& pet = Spawn(1);
    pet.GetComponent<Animator>()->SetTrigger(CatAnim::KEAD);
    Run(1.0f);
    std::vector<float> lead;  // left paw higher than the right
    // 54 frames are 0.9 seconds of kneading, measured after a full second to get into the motion.
    for (int i = 0; i < 54; ++i) {
        engine.Step(kStep);
        lead.push_back(Bone(pet, "leg_FL_lower").Position().y - Bone(pet, "leg_FR_lower").Position().y);
    }
    // Both signs are needed. Paws moving together would keep the difference near 0, and one paw
    // held up would keep it on one side.
    EXPECT_GT(*std::max_element(lead.begin(), lead.end()), 0.005f);
    EXPECT_LT(*std::min_element(lead.begin(), lead.end()), -0.005f);
}

TEST_F(PetFixture, TheHeadTurnsTowardsWhatThePetLooksAt) {
    GameObject& pet = Spawn(1);
    auto* gaze = pet.GetComponent<platform::HeadGaze>();
    ASSERT_NE(gaze, nullptr);
    Run(0.5f);
    Transform& head = Bone(pet, "head");
    // Establishes the starting point, within about 9 degrees of straight ahead, so that the turn
    // measured at the end must come from the gaze.
    EXPECT_LT(std::abs(Dir(head, {0, 0, 1}).x), 0.15f) << "looking ahead at rest";
    // Placed relative to the head, at its own height and almost straight to the side: the
    // direction's x is about 0.98. The check asks for only 0.5, or 30 degrees, so the head need
    // not face the point fully.
    gaze->targetPoint = head.Position() + glm::vec3(0.5f, 0, 0.1f);
    gaze->SetWeight(1.0f);
    Run(0.5f);
    EXPECT_GT(Dir(head, {0, 0, 1}).x, 0.5f) << "turned to the side";
}

TEST_F(PetFixture, WingsFlapOnTheirTriggerAndFoldOnStop) {
    const auto& c = *pets::WingController();
    // Checks the type as well as the name, since a trigger and a bool are set in different ways.
    for (const char* t : {"Flap", "Stop"}) {
        const int i = c.ParameterIndex(t);
        ASSERT_GE(i, 0) << t;
        EXPECT_EQ(c.parameters[static_cast<size_t>(i)].type, AnimParameterType::Trigger);
    }
    GameObject& pet = Spawn(1);
    auto* body = pet.GetComponent<CatBody>();
    // The wings have to be put on first, because the wing animator that the rest of the test reads
    // belongs to the worn item.
    body->SetBack(0);
    ASSERT_NE(body->wingAnim, nullptr);
    body->SwitchWingAnim(true);
    Run(0.4f);
    EXPECT_TRUE(body->wingAnim->CurrentStateIs("Flap"));
    // Stopping is judged by the state the wings settle in, "Idle", which is not named after the
    // "Stop" trigger.
    body->SwitchWingAnim(false);
    Run(0.5f);
    EXPECT_TRUE(body->wingAnim->CurrentStateIs("Idle"));
}

}  // namespace
}  // namespace purr::testing
