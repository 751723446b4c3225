// The toys on the real play stage: the ball drifting home, falling back in, settling after a throw
// and kicked by pets; the drone over a pet's head; the robot cleaner giving up; the food bowls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/stage/Bowls.h"
#include "core/ResData.h"
#include "core/TransMethod.h"
#include "pet/BallController.h"
#include "pet/CatCtrl_AI.h"
#include "pet/DroneCtrl.h"
#include "pet/Food.h"
#include "pet/Roomba.h"
#include "pet/StackBox.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "play/PlaceItemRefs.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

using platform::GameObject;
using platform::Prefab;
using platform::Resources;
using platform::WeakRef;
using testing::PlayPet;

// Half the side of a square, not a radius: InMiddle compares x and z with it separately.
constexpr float kMiddle = BallController::kCentralRange;

class ToysTest : public testing::PlayPetsFixture {
  protected:
    // Two frames of game time pass before this returns, so started components can be read at once.
    // The object stays in the scene until the test destroys it, which matters when a test spawns
    // in a loop.
    GameObject& Spawn(const std::string& name) {
        auto prefab = Resources::Load<Prefab>("PlaceItems/" + name);
        EXPECT_NE(prefab, nullptr) << name;
        GameObject& o = E().Instantiate(*prefab);
        Run(kFrame * 2);  // its components start
        return o;
    }
    // The ball the stage placed, lying still at `at`.
    BallController& StageBall() {
        // Takes the first ball in the stage's own list, so OpenPlay has to run before this is
        // called.
        auto* refs = E().FindObjectOfType<PlaceItemRefs>();
        EXPECT_TRUE(refs && !refs->balls.empty());
        return *refs->balls.at(0)->GetComponent<BallController>();
    }
    // Clears both velocities so motion from an earlier case cannot carry over. It leaves the
    // ball's state and elapsedTime alone; a test that depends on those sets them itself.
    static void Put(BallController& ball, const glm::vec3& at) {
        ball.transform().SetPosition(at);
        ball.rb->SetVelocity(glm::vec3(0.0f));
        ball.rb->SetAngularVelocity(glm::vec3(0.0f));
    }
    // Takes the pets off the stage, so nothing but the ball's own logic moves it.
    void ClearPets() {
        // The pets are switched off, not destroyed, so the generator's list still holds valid
        // objects.
        for (GameObject* cat : Generator().cats) cat->SetActive(false);
    }
    // Holds a pet at rest at `at`, facing +z, for long enough for any test.
    void Rest(int i, const glm::vec3& at) {
        // glm::quat takes w first, so (1, 0, 0, 0) is no rotation at all, which leaves the pet
        // facing +z.
        Holder(i).transform().SetPositionAndRotation(at, glm::quat(1, 0, 0, 0));
        Ctrl(i).ReturnStill(CatCtrl_AI::ReturnStillMode::NoMotionChange);
        // Set after ReturnStill so that this value stands whatever that call does to the wait. The
        // longest wait in these tests is about ten seconds, far below 1000.
        Ctrl(i).stillWaitTime = 1000.0f;
        Ctrl(i).ignoreMovingItem = false;
        Run(kFrame);
    }
};

// Height is ignored. The slack widens the square equally on both axes.
bool InMiddle(const glm::vec3& p, float slack = 0.0f) {
    return std::abs(p.x) <= kMiddle + slack && std::abs(p.z) <= kMiddle + slack;
}

// --- the ball ---

struct LyingCase {
    glm::vec3 at;
    bool glides;
};

TEST_F(ToysTest, AnIdleBallOffTheMiddleGlidesBackAtItsNextCheckAndOneInTheMiddleStays) {
    // Together the two cases expect the edge of the middle to lie between 0.8 and 2.0. The first
    // is out on x alone, which is enough to send the ball home.
    const std::vector<LyingCase> cases = {{{2.0f, 0.0f, 0.5f}, true}, {{0.8f, 0.0f, -0.6f}, false}};
    OpenPlay({PlayPet{}});
    ClearPets();
    BallController& ball = StageBall();
    for (const LyingCase& c : cases) {
        Put(ball, c.at);
        ball.state = BallController::State::Idle;
        // Restarting the timer makes the next check fall at a known moment: not yet after 6.8 s,
        // but done by 7.2 s. Without it, time left from the previous case would shift the check.
        ball.elapsedTime = 0.0f;
        Run(6.8);
        EXPECT_EQ(ball.state, BallController::State::Idle) << c.at.x;
        EXPECT_NEAR(ball.transform().Position().x, c.at.x, 0.02f) << "nothing moves it before the check";
        Run(0.4);
        if (!c.glides) {
            EXPECT_EQ(ball.state, BallController::State::Idle);
            EXPECT_NEAR(glm::distance(ball.transform().Position(), c.at), 0.0f, 0.02f);
            continue;
        }
        ASSERT_EQ(ball.state, BallController::State::Moving);
        EXPECT_TRUE(InMiddle(ball.target)) << ball.target.x << ", " << ball.target.z;
        EXPECT_NEAR(ball.target.y, c.at.y, 0.02f) << "it glides along the floor";
        // Copied because the ball's own target may change once it has arrived, and the distance
        // below must be measured against this glide.
        const glm::vec3 target = ball.target;
        ASSERT_TRUE(RunUntil([&] { return ball.state == BallController::State::Idle; }, 8.0));
        EXPECT_LE(glm::distance(ball.transform().Position(), target), 0.1f + 1e-4f);
        EXPECT_FALSE(ball.rb->IsKinematic()) << "it rolls freely again once home";
        // Home, it stays put rather than sinking or flying off.
        Run(1.0);
        // The slack equals the arrival distance: a target on the very edge lets the ball stop up
        // to 0.1 outside the square.
        EXPECT_TRUE(InMiddle(ball.transform().Position(), 0.1f));
        EXPECT_GT(ball.transform().Position().y, -0.02f);
    }
}

TEST_F(ToysTest, ABallThatFallsOffTheWorldComesBackInTheMiddle) {
    OpenPlay({PlayPet{}});
    ClearPets();
    BallController& ball = StageBall();
    for (auto state : {BallController::State::Idle, BallController::State::BeingThrown}) {
        // The height starts below the -1.0 waited for, and falling only takes it lower, so the
        // wait can end only when the ball is brought back up.
        Put(ball, {2.5f, -2.9f, 2.5f});  // under the floor, falling
        if (state == BallController::State::BeingThrown) ball.Thrown();
        ASSERT_TRUE(RunUntil([&] { return ball.transform().Position().y > -1.0f; }, 2.0));
        // No slack here, since the position is read in the very frame the ball returns, before it
        // can roll.
        EXPECT_TRUE(InMiddle(ball.transform().Position())) << static_cast<int>(state);
        Run(1.0);
        EXPECT_GT(ball.transform().Position().y, -0.02f) << "it lands on the floor, not through it";
        EXPECT_LT(glm::length(ball.rb->Velocity()), 0.5f);
    }
}

TEST_F(ToysTest, AThrownBallNobodyChasesSettlesFiveSecondsAfterTheThrow) {
    OpenPlay({PlayPet{}});
    ClearPets();
    BallController& ball = StageBall();
    Put(ball, {0.0f, 0.3f, 0.0f});
    ball.Held();
    EXPECT_TRUE(ball.IsHeld());
    EXPECT_TRUE(ball.rb->IsKinematic());
    ball.Thrown();
    EXPECT_FALSE(ball.rb->IsKinematic());
    // The push comes after Thrown because Held has made the body kinematic, and Thrown is what
    // gives it back to the physics.
    ball.rb->SetVelocity({0.4f, 1.0f, 0.2f});
    // 4.8 s and then 0.4 s more bracket the five seconds, leaving 0.2 s on either side for frame
    // rounding.
    Run(4.8);
    EXPECT_EQ(ball.state, BallController::State::BeingThrown);
    Run(0.4);
    EXPECT_EQ(ball.state, BallController::State::Idle);
    // The timer starts again on settling. Carried over from the throw it would read about 5;
    // restarted, it reads about 0.2.
    EXPECT_LT(ball.elapsedTime, 0.5f);
}

TEST_F(ToysTest, AThrownBallThatHitsAPetSettlesAtOnce) {
    OpenPlay({PlayPet{}});
    Rest(0, {0.0f, 0.0f, 0.0f});
    BallController& ball = StageBall();
    // From 0.45 away at 3 units a second the ball would reach the pet's centre in 0.15 s. The half
    // second allowed is far too short for the five-second settling to be the cause.
    Put(ball, {0.45f, 0.08f, 0.0f});
    ball.Thrown();
    ball.rb->SetVelocity({-3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(RunUntil([&] { return ball.state == BallController::State::Idle; }, 0.5));
}

struct SightCase {
    bool thrown;
    bool chased;
};

TEST_F(ToysTest, OnlyAThrownBallInARestingPetsSightStartsAChase) {
    OpenPlay({PlayPet{}});
    BallController& ball = StageBall();
    // Both cases use the same pose and the same ball position, so the throw is the only
    // difference. The lying case must see its whole half second pass without a chase.
    for (const SightCase& c : {SightCase{false, false}, SightCase{true, true}}) {
        Rest(0, {0.0f, 0.0f, 0.0f});
        Put(ball, {0.05f, 0.05f, 0.35f});  // just ahead of its nose
        ball.state = BallController::State::Idle;
        if (c.thrown) ball.Thrown();
        const bool chased = RunUntil([&] { return Ctrl(0).IsStateStroll_Ball(); }, 0.5);
        EXPECT_EQ(chased, c.chased) << (c.thrown ? "thrown" : "lying");
    }
}

struct KickCase {
    std::string ball;
    // A horizontal unit vector, as the angle measured in the test assumes; (-0.6, 0, -0.8) also
    // has length 1.
    glm::vec3 catDir;
};

TEST_F(ToysTest, AKickGoesWithinSixtyDegreesOfThePetsFacingAndABeachBallGoesUp) {
    const std::vector<KickCase> cases = {
        {"Ball", {0, 0, 1}},      {"Ball", {-1, 0, 0}},
        {"BeachBall", {0, 0, 1}}, {"BeachBall", {-0.6f, 0, -0.8f}},
        {"BeachBall", {1, 0, 0}},
    };
    OpenPlay({PlayPet{}});
    ClearPets();
    const float power = 0.2f;
    for (const KickCase& c : cases) {
        GameObject& o = Spawn(c.ball);
        auto& ball = *o.GetComponent<BallController>();
        const bool beach = c.ball == "BeachBall";
        ASSERT_EQ(ball.type, beach ? BallController::Type::Beach : BallController::Type::Normal);
        float leftmost = 0.0f, rightmost = 0.0f;
        // The direction varies from kick to kick, so one kick proves nothing about the spread. If
        // turns were even over -60 to 60 degrees, the chance of 40 kicks all missing the part
        // below -20 would be (2/3)^40, about one in ten million.
        for (int i = 0; i < 40; ++i) {
            Put(ball, {0.0f, 0.5f, 0.0f});
            const glm::vec3 before = ball.rb->Velocity();
            ball.Blown(c.catDir, power);
            // No frame runs between the two readings, so gravity and drag have no part in the
            // change. It is the kick alone: an impulse of `power` divided by the mass.
            const glm::vec3 dv = ball.rb->Velocity() - before;
            ASSERT_NEAR(glm::length(dv), power / ball.rb->Mass(), 1e-3f) << c.ball;
            const glm::vec3 dir = glm::normalize(dv);
            if (beach) {
                // For a unit vector, y is the sine of its angle above the floor, so 60 degrees
                // means at least 0.866.
                EXPECT_GE(dir.y, std::sin(glm::radians(60.0f)) - 1e-3f) << "lifted by 60 .. 90 degrees";
            } else {
                EXPECT_NEAR(dir.y, 0.0f, 1e-4f) << "a rubber ball rolls along the floor";
            }
            const glm::vec3 flat(dir.x, 0.0f, dir.z);
            // A flat part below 0.05 means within about 3 degrees of vertical, where normalizing
            // would turn tiny differences into large turns.
            if (glm::length(flat) < 0.05f) continue;  // nearly straight up: no heading to check
            const glm::vec3 h = glm::normalize(flat);
            // Signed angle about the vertical: the cross product's y gives the sine and the dot
            // product the cosine. From +z to +x these are 1 and 0, so the turn is +90; the other
            // way it is -90.
            const float turn = glm::degrees(std::atan2(glm::cross(c.catDir, h).y, glm::dot(c.catDir, h)));
            EXPECT_LE(std::abs(turn), 60.0f + 0.01f) << c.ball;
            leftmost = std::min(leftmost, turn);
            rightmost = std::max(rightmost, turn);
        }
        EXPECT_LT(leftmost, -20.0f) << c.ball << ": kicks spread to both sides";
        EXPECT_GT(rightmost, 20.0f) << c.ball;
        // The frame after Destroy lets the old ball go before the next case spawns one at the same
        // place.
        E().Destroy(&o);
        Run(kFrame);
    }
}

// --- the drone ---

TEST_F(ToysTest, ADroneOverALevelEightPetHoversJustAboveItsHead) {
    PlayPet pet;
    pet.level = 8;
    OpenPlay({pet});
    Rest(0, {0.5f, 0.0f, -0.4f});
    // Turned away from the default +z so that the offset ahead of the pet shows up on x. An offset
    // fixed to the world's z axis would fail the checks below.
    Holder(0).transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // facing +x
    ASSERT_EQ(Param(0).level, 8);
    GameObject& drone = Spawn("Drone");
    auto& flight = *drone.GetComponent<DroneCtrl>();

    const glm::vec3 pet0 = Holder(0).transform().Position();
    const glm::vec3 target = flight.GetDestination_Cat();
    // Height grows evenly with level, from 0.23 at level 1 to 0.515 at level 15. Level 8 is
    // halfway: 0.23 + 7 * 0.285 / 14 = 0.3725.
    EXPECT_NEAR(target.y - pet0.y, 0.3725f, 1e-4f);
    EXPECT_NEAR(target.x - pet0.x, 0.04f, 1e-4f) << "a little ahead, over its head";
    EXPECT_NEAR(target.z - pet0.z, 0.0f, 1e-4f);
    // Asking for a destination has a side effect: the chosen pet now refers to this drone.
    EXPECT_EQ(Ctrl(0).lockedDrone.Get(), &drone);

    const glm::vec3 from = drone.transform().Position();
    // The flight is started by hand, with state and target set together, so the drone heads for
    // the point just checked and not one of its own choosing.
    flight.state = DroneCtrl::State::Moving;
    flight.moveTarget = target;
    ASSERT_TRUE(RunUntil([&] { return flight.state == DroneCtrl::State::Idle; }, 10.0));
    EXPECT_LE(glm::distance(drone.transform().Position(), target), 0.05f + 1e-4f);
    EXPECT_LT(glm::distance(Holder(0).transform().Position(), pet0), 1e-3f) << "the pet waited below";
    // It turned to the way it flew, about the vertical only.
    const glm::vec3 heading = drone.transform().Forward();
    // Height is dropped from the path because the drone stays level while it climbs. A dot product
    // above 0.95 allows about 18 degrees between the two headings.
    const glm::vec3 way = glm::normalize(glm::vec3(target.x - from.x, 0.0f, target.z - from.z));
    EXPECT_NEAR(heading.y, 0.0f, 1e-4f);
    EXPECT_GT(glm::dot(heading, way), 0.95f);

    // Level 22 shows that the line goes on past level 15 and is not capped: 0.23 + 21 * 0.285 / 14
    // = 0.6575.
    for (auto [level, height] : std::vector<std::pair<int, float>>{{1, 0.23f}, {15, 0.515f}, {22, 0.6575f}})
        EXPECT_NEAR(DroneCtrl::GetHeightAboveCat(level), height, 1e-5f) << level;
}

TEST_F(ToysTest, ADroneWithNoPetsToVisitFliesToARandomSpot) {
    OpenPlay({PlayPet{}});
    auto& flight = *Spawn("Drone").GetComponent<DroneCtrl>();
    // A new generator without pets takes the place of the stage's own. Pet 0 is still on the stage
    // but cannot be found through it, which is why it must stay unlocked at the end.
    auto& none = E().CreateGameObject("NoPets").AddComponent<CatGenerator>();
    flight.catGenerator = &none;
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 p = flight.GetDestination_Cat();
        EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), 2.82f + 1e-5f);
        EXPECT_GE(p.y, DroneCtrl::HEIGHT_L1 - 1e-5f);
        EXPECT_LE(p.y, DroneCtrl::HEIGHT_L15 + 1e-5f);
    }
    EXPECT_FALSE(Ctrl(0).lockedDrone) << "no pet was chosen";
}

// --- the robot cleaner ---

TEST_F(ToysTest, ARobotCleanerRestsThenSetsOffAndGivesUpOnASpotItCannotReach) {
    OpenPlay({PlayPet{}});
    GameObject& robot = Spawn("Roomba");
    EXPECT_EQ(robot.Tag(), "Roomba");
    auto& roomba = *robot.GetComponent<Roomba>();
    ASSERT_NE(roomba.agent, nullptr);
    EXPECT_TRUE(roomba.agent->IsOnNavMesh());
    EXPECT_EQ(roomba.state, Roomba::State::Idle);

    // Stops 0.3 s before the rest ends; the next run goes 0.2 s past it.
    Run(Roomba::kIdleTime - 0.3);
    EXPECT_EQ(roomba.state, Roomba::State::Idle);
    Run(0.5);
    ASSERT_EQ(roomba.state, Roomba::State::Moving);
    EXPECT_GE(roomba.agent->Speed(), 0.15f);
    EXPECT_LE(roomba.agent->Speed(), 0.25f);
    EXPECT_LE(std::max(std::abs(roomba.target.x), std::abs(roomba.target.z)), 2.82f + 1e-5f);

    // Beyond the fence: it gets as near as it can and never within reach.
    const glm::vec3 beyond{4.5f, 0.0f, 4.5f};
    // The robot's target, the agent's destination and the timer are changed together. The give-up
    // time then counts from here, and the agent really heads for the spot the robot believes it is
    // going to.
    roomba.target = beyond;
    roomba.agent->SetDestination(beyond);
    roomba.elapsedTime = 0.0f;
    Run(Roomba::kGiveUpTime - 0.3);
    EXPECT_EQ(roomba.state, Roomba::State::Moving);
    EXPECT_EQ(roomba.target, beyond);
    Run(0.5);
    // The timer must have restarted on giving up, about 0.2 s ago. The state alone would not show
    // this, since the robot may already be moving again.
    EXPECT_LT(roomba.elapsedTime, 0.5f);
    EXPECT_TRUE(roomba.state == Roomba::State::Idle || roomba.target != beyond)
        << "it rests or picks a new spot";
}

// --- the bowls ---

struct BowlCase {
    int collar;
    int expected;  // the collar whose colour the bowl shows
};

TEST_F(ToysTest, ABowlTakesThePetsCollarColourAndWashesBackToIt) {
    // -1 stands for no collar and shows the colour of collar 11. The other collars show their own,
    // including 12, which lies past the last index of a list of just 12 materials.
    const std::vector<BowlCase> cases = {{-1, 11}, {0, 0}, {4, 4}, {11, 11}, {12, 12}};
    OpenPlay({PlayPet{}});
    for (auto* bowlTemplate : {stage::MilkBowlTemplate().get(), stage::DryFoodBowlTemplate().get()}) {
        for (const BowlCase& c : cases) {
            GameObject& bowl = E().Instantiate(*bowlTemplate);
            EXPECT_EQ(bowl.Tag(), "Food");
            EXPECT_TRUE(bowl.Name() == "MilkBowl(Clone)" || bowl.Name() == "DryFoodBowl(Clone)")
                << bowl.Name();
            auto& food = *bowl.GetComponent<Food>();
            ASSERT_GE(food.bowlMats.size(), 12u);
            const platform::Color collar = ResData::GetRingMat(c.expected)->color;
            food.SetBowlMat(c.collar);
            // Colours are compared here, not material objects, so the bowl may use a different
            // material of the same colour. The paint checks below do require the very same
            // material object.
            EXPECT_EQ(food.mr_bowl->material->color, collar) << bowl.Name() << " collar " << c.collar;

            food.PaintPenki(1);
            EXPECT_EQ(food.mr_bowl->material, TransMethod::GetPenkiMat(1));
            EXPECT_EQ(food.mr_karikari->material, TransMethod::GetPenkiMat(1));
            // Washing works from the collar passed in, not from what the bowl showed before the
            // paint. The contents go back to the material kept in karikariMat.
            food.WashPenki(c.collar);
            EXPECT_EQ(food.mr_bowl->material->color, collar) << "washed, collar " << c.collar;
            EXPECT_EQ(food.mr_karikari->material, food.karikariMat);
            E().Destroy(&bowl);
        }
        Run(kFrame);
    }
}

TEST_F(ToysTest, ABowlNobodyComesToIsRemovedFiveSecondsLater) {
    OpenPlay({PlayPet{}});
    GameObject& bowl = E().Instantiate(*stage::MilkBowlTemplate());
    // A weak reference can still be tested after the bowl is gone, when the plain reference would
    // dangle.
    WeakRef<GameObject> left = &bowl;
    // This call starts the countdown; the two runs after it end 0.2 s before and 0.2 s after the
    // bowl's time is up.
    bowl.GetComponent<Food>()->PreDestroyFood();
    Run(Food::kUntouchedLife - 0.2);
    EXPECT_TRUE(left);
    Run(0.4);
    EXPECT_FALSE(left);
}

TEST_F(ToysTest, StackedBoxesEachTakeAnOpaqueColourOfTheirOwn) {
    OpenPlay({PlayPet{}});
    // Half transparent on purpose, so that full alpha and opaque blending at the end can only come
    // from the boxes' own change.
    auto shared =
        platform::MakeMaterial(platform::Color{0.5f, 0.5f, 0.5f, 0.5f}, platform::BlendMode::Transparent);
    std::vector<platform::MeshRenderer*> boxes;
    for (int i = 0; i < 2; ++i) {
        GameObject& box = E().CreateGameObject("StackBox");
        box.AddComponent<StackBox>();
        // The mesh is a child of the box and is added after StackBox, but before any frame runs,
        // so it is in place when the box starts.
        boxes.push_back(&E().CreateGameObject("Mesh", &box.transform())
                             .AddComponent<platform::MeshRenderer>(nullptr, shared));
    }
    Run(kFrame * 2);
    EXPECT_EQ(shared->color, (platform::Color{0.5f, 0.5f, 0.5f, 0.5f}))
        << "the shared material is left alone";
    EXPECT_NE(boxes[0]->material, shared);
    // Separate material objects are needed as well as separate colours: with a single one,
    // colouring the second box would recolour the first.
    EXPECT_NE(boxes[0]->material, boxes[1]->material);
    for (auto* r : boxes) {
        EXPECT_EQ(r->material->color.a, 1.0f);
        EXPECT_EQ(r->material->blend, platform::BlendMode::Opaque);
    }
    EXPECT_NE(boxes[0]->material->color, boxes[1]->material->color);
}

}  // namespace
}  // namespace purr
