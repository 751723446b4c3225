// Agents: walking round an obstacle at their speed, stopping where asked, warping, pausing,
// turning, waiting for a surface, and several of them at once.
#include "NavFixture.h"

#include <glm/gtc/constants.hpp>

#include "platform/physics/SphereCollider.h"

namespace purr::testing {
namespace {

// The floor runs from -3 to 3 on both axes, so the wall leaves a gap 1 m wide at each of its ends.
// It has to be placed before the bake, since later colliders only count at the next one. A failed
// ASSERT in SetUp keeps the test body from running.
class AgentWalkTest : public NavTest {
  protected:
    void SetUp() override {
        NavTest::SetUp();
        Obstacle("Wall", {0, 0.25f, 0}, {0.2f, 0.5f, 4});  // x -0.1..0.1, z -2..2
        ASSERT_TRUE(surface.Bake());
    }
};

TEST_F(AgentWalkTest, AnAgentWalksRoundTheWallAtItsSpeedAndStopsAtTheDestination) {
    NavAgent& a = Agent("Pet", {-2, 0, 0}, 1.0f);
    const glm::vec3 goal(2, 0, 0);
    // The planned route gives the yardstick for the timing below: the flat lengths between
    // neighbouring corners are summed, starting at 1 so that each corner has one before it.
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav.CalculatePath({-2, 0, 0}, goal, corners));
    float pathLength = 0;
    for (size_t i = 1; i < corners.size(); ++i) pathLength += Flat(corners[i - 1], corners[i]);

    ASSERT_TRUE(a.SetDestination(goal));
    Transform& t = a.transform();
    glm::vec3 last = t.Position();
    // The -1 stands for "not arrived yet" and keeps the loop going, for at most 900 frames or 15
    // s.
    float fastest = 0, took = -1;
    int facingChecks = 0, facingGood = 0;
    for (int i = 0; i < 15 * 60 && took < 0; ++i) {
        engine.Step(kFrame);
        const glm::vec3 p = t.Position();
        // The wall's half width of 0.1 is widened by 0.05, so the agent's centre has to keep a
        // little away from its faces, not merely outside it.
        EXPECT_FALSE(std::fabs(p.x) < 0.1f + 0.05f && std::fabs(p.z) < 2.0f)
            << "through the wall at frame " << i;
        const float speed = Flat(p, last) / kFrame;
        fastest = std::max(fastest, speed);
        // Slow frames are left out because the direction of a tiny step means little, and
        // normalizing a step of zero length gives NaN. A dot product of 0.9 allows about 26
        // degrees between facing and walking.
        if (speed > 0.5f) {
            ++facingChecks;
            const glm::vec3 dir = glm::normalize(glm::vec3(p.x - last.x, 0, p.z - last.z));
            if (glm::dot(t.Forward(), dir) > 0.9f) ++facingGood;
        }
        last = p;
        // Both conditions are needed: an agent whose path is still pending may have none yet, and
        // that is not arrival. The frame just stepped counts, hence i + 1.
        if (!a.PathPending() && !a.HasPath()) took = (i + 1) * kFrame;
    }
    ASSERT_GT(took, 0) << "never arrived";
    EXPECT_LT(Flat(t.Position(), goal), 0.02f);
    EXPECT_LE(fastest, 1.0f * 1.05f) << "never faster than its speed";
    // Speeding up and braking cost time, so the walk must take longer than length over speed, but
    // less than a second longer: a 6 m path has to take between 6 and 7 s.
    EXPECT_GT(took, pathLength / 1.0f);
    EXPECT_LT(took, pathLength / 1.0f + 1.0f) << "at its speed most of the way";
    // Multiplying before dividing keeps the integer share exact enough, so 350 checks need more
    // than 315 good ones. With no checks at all, 0 > 0 fails, so an agent that never moved cannot
    // pass.
    EXPECT_GT(facingGood, facingChecks * 9 / 10) << "faces where it walks";
    EXPECT_LT(a.RemainingDistance(), 0.02f);

    const glm::vec3 at = t.Position();
    Run(1.0f);
    EXPECT_LT(glm::distance(t.Position(), at), 1e-4f) << "stays stopped";
    EXPECT_LT(glm::length(a.Velocity()), 1e-4f);
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from NavTest.
class StoppingTest : public AgentWalkTest, public ::testing::WithParamInterface<float> {};

TEST_P(StoppingTest, ItStopsStoppingDistanceShortOfTheDestination) {
    // At z = -2.5 the way passes between the wall's end at -2 and the floor's edge at -3, so it is
    // straight and the flat distance to the goal equals the walk that is left.
    NavAgent& a = Agent("Pet", {-2, 0, -2.5f}, 1.5f);
    a.SetStoppingDistance(GetParam());
    a.SetDestination({2, 0, -2.5f});
    // RunUntilArrived returns its limit when time runs out, so a result below the limit means the
    // agent arrived.
    ASSERT_LT(RunUntilArrived(a, 10), 10);
    const float d = Flat(a.transform().Position(), {2, 0, -2.5f});
    // A stopping distance of 0.5 must end between 0.45 and 0.51 m from the goal: overshooting is
    // allowed a little more room than stopping early.
    EXPECT_LE(d, GetParam() + 0.01f);
    EXPECT_GE(d, GetParam() - 0.05f);
    EXPECT_LE(a.RemainingDistance(), GetParam() + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Distances, StoppingTest, ::testing::Values(0.0f, 0.5f, 1.2f));

TEST_F(AgentWalkTest, WarpMovesItAtOnceAndDropsThePath) {
    NavAgent& a = Agent("Pet", {-2, 0, 0});
    a.SetDestination({2, 0, 0});
    Run(0.5f);
    ASSERT_TRUE(a.Warp({1, 0.2f, 1}));
    EXPECT_LT(Flat(a.transform().Position(), {1, 0, 1}), 1e-3f) << "before any frame";
    EXPECT_NEAR(a.transform().Position().y, 0.0f, 0.05f) << "on the surface";
    EXPECT_FALSE(a.HasPath());
    // Half a second more shows that the old destination does not pull the agent away again after
    // the warp.
    Run(0.5f);
    EXPECT_LT(Flat(a.transform().Position(), {1, 0, 1}), 1e-3f);

    // A refused warp has to leave the agent where it was, which the next check relies on.
    EXPECT_FALSE(a.Warp({20, 0, 20})) << "nowhere near the surface";
    EXPECT_LT(Flat(a.transform().Position(), {1, 0, 1}), 1e-3f);
}

TEST_F(AgentWalkTest, StoppedItBrakesAndStaysThenResumesToTheDestination) {
    NavAgent& a = Agent("Pet", {-2, 0, -2.5f}, 1.0f);
    a.SetAcceleration(4.0f);
    a.SetDestination({2, 0, -2.5f});
    // At 4 m/s² the agent reaches 1 m/s after 0.25 s, and after 1.5 s it has covered less than
    // half of the 4 m, so it is caught at full speed and not while braking for the goal.
    Run(1.5f);
    ASSERT_GT(glm::length(a.Velocity()), 0.9f);
    a.SetStopped(true);
    Run(0.5f);  // 1 m/s at 4 m/s² stops within 0.25 s
    const glm::vec3 held = a.transform().Position();
    EXPECT_LT(glm::length(a.Velocity()), 0.01f);
    Run(1.0f);
    EXPECT_LT(glm::distance(a.transform().Position(), held), 1e-3f);
    // No destination is set again: the one given before the stop has to survive it.
    a.SetStopped(false);
    ASSERT_LT(RunUntilArrived(a, 10), 10);
    EXPECT_LT(Flat(a.transform().Position(), {2, 0, -2.5f}), 0.02f);
}

TEST_F(AgentWalkTest, ItTurnsNoFasterThanItsAngularSpeed) {
    NavAgent& a = Agent("Pet", {-2, 0, 2});
    // This replaces the fixture's 360 degrees per second, and allows 1.5 degrees in a frame of
    // 1/60 s.
    a.SetAngularSpeed(90);
    a.transform().SetEulerAngles({0, 0, 0});  // facing +z
    a.SetDestination({-2, 0, -2.5f});         // straight behind it
    glm::vec3 f = a.transform().Forward();
    // Turning by 180 degrees takes 2 s and the loop lasts 2.5 s. The walk is 4.5 m at 1 m/s, so
    // the agent is still on its way when its final facing is checked.
    for (int i = 0; i < 150; ++i) {
        engine.Step(kFrame);
        const glm::vec3 g = a.transform().Forward();
        // Rounding can lift the dot product of two unit vectors just above 1, where acos returns
        // NaN and the comparison below would fail.
        const float turned = glm::degrees(std::acos(std::clamp(glm::dot(f, g), -1.0f, 1.0f)));
        EXPECT_LE(turned, 90 * kFrame + 0.01f) << "frame " << i;
        f = g;
    }
    EXPECT_GT(glm::dot(f, glm::vec3(0, 0, -1)), 0.99f) << "faces its walk once it has had 2 s at 90°/s";
}

TEST_F(AgentWalkTest, SettingItsTransformPutsItThereAndItCarriesOn) {
    NavAgent& a = Agent("Pet", {-2, 0, -2.5f});
    a.SetDestination({2, 0, -2.5f});
    Run(0.5f);
    // The position is written straight to the transform, without Warp, and lands on the far side
    // of the yard. The agent must accept it and find a new way to the same destination.
    a.transform().SetPosition({-2, 0, 2.5f});
    engine.Step(kFrame);
    // The frame may already include a step of the walk, at most about 0.017 m at 1 m/s, so the
    // position is not compared exactly.
    EXPECT_LT(Flat(a.transform().Position(), {-2, 0, 2.5f}), 0.1f);
    ASSERT_LT(RunUntilArrived(a, 15), 15);
    EXPECT_LT(Flat(a.transform().Position(), {2, 0, -2.5f}), 0.02f);
}

TEST_F(AgentWalkTest, SwitchedOffItStandsStillAndSwitchedOnItCarriesOn) {
    NavAgent& a = Agent("Pet", {-2, 0, -2.5f});
    a.SetDestination({2, 0, -2.5f});
    Run(0.5f);
    a.SetEnabled(false);
    const glm::vec3 held = a.transform().Position();
    Run(1.0f);
    // The comparison is exact on purpose, so even the slightest drift while disabled fails.
    EXPECT_EQ(a.transform().Position(), held);
    EXPECT_EQ(nav.AgentCount(), 0);
    a.SetEnabled(true);
    ASSERT_LT(RunUntilArrived(a, 10), 10);
    EXPECT_LT(Flat(a.transform().Position(), {2, 0, -2.5f}), 0.02f);
}

struct OffCase {
    const char* name;
    glm::vec3 destination;
    glm::vec3 expected;  // on the floor, flat
    float tolerance;
};

class OffSurfaceTest : public NavTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(OffSurfaceTest, ADestinationOffTheSurfaceLeadsToTheNearestReachablePoint) {
    Obstacle("Block", {2, 0.3f, -2}, {1, 0.6f, 1});  // walkable on top, cut off from the floor
    ASSERT_TRUE(surface.Bake());
    NavAgent& a = Agent("Pet", {-2, 0, 0}, 2.0f);
    // A destination off the surface is still accepted; the agent heads for the closest point it
    // can reach.
    ASSERT_TRUE(a.SetDestination(GetParam().destination));
    ASSERT_LT(RunUntilArrived(a, 10), 10);
    const glm::vec3 p = a.transform().Position();
    EXPECT_LT(Flat(p, GetParam().expected), GetParam().tolerance);
    EXPECT_LT(p.y, 0.1f) << "still on the floor";
}

// The surface ends 0.15 m inside the floor's edge at 3, so 2.85 is the farthest x an agent can
// reach.
const float kEdge = 3.0f - 0.15f;
// OnTheBlock aims 0.2 m inside the block's face at z = -1.5. That face is the nearest one, so the
// walk should end 0.15 m in front of it, at z = -1.35. The last argument names each case by its
// own label instead of a number.
INSTANTIATE_TEST_SUITE_P(Places, OffSurfaceTest,
                         ::testing::Values(OffCase{"PastTheEdge", {10, 0, 0}, {kEdge, 0, 0}, 0.08f},
                                           OffCase{"BelowTheFloor", {-1, -3, 1}, {-1, 0, 1}, 0.02f},
                                           OffCase{
                                               "OnTheBlock", {2, 0.6f, -1.7f}, {2, 0, -1.5f + 0.15f}, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, AnAgentMadeBeforeTheBakeWaitsAndThenWalks) {
    NavAgent& a = Agent("Pet", {-2, 0.3f, 0});
    EXPECT_TRUE(a.SetDestination({2, 0, 1}));
    Run(0.5f);
    EXPECT_TRUE(a.PathPending());
    EXPECT_FALSE(a.IsOnNavMesh());
    // A waiting agent is neither dropped to the floor nor moved towards its goal, so the position
    // has to match exactly.
    EXPECT_EQ(a.transform().Position(), glm::vec3(-2, 0.3f, 0));
    ASSERT_TRUE(surface.Bake());
    // No frame is stepped after the bake, so it is the bake itself that puts the waiting agent on
    // the surface.
    EXPECT_TRUE(a.IsOnNavMesh());
    EXPECT_NEAR(a.transform().Position().y, 0.0f, 0.05f) << "put on the surface";
    ASSERT_LT(RunUntilArrived(a, 10), 10);
    EXPECT_LT(Flat(a.transform().Position(), {2, 0, 1}), 0.02f);
}

TEST_F(NavTest, RebakingKeepsAgentsWalking) {
    ASSERT_TRUE(surface.Bake());
    NavAgent& a = Agent("Pet", {-2, 0, 0});
    a.SetDestination({2, 0, 0});
    Run(1.0f);
    // The crate covers x 0.75 to 1.25 on the straight line to the goal. After one second the agent
    // is no farther than x = -1, so it must find its way round on the new surface without being
    // given the destination again.
    Obstacle("Crate", {1, 0.25f, 0}, glm::vec3(0.5f));
    ASSERT_TRUE(surface.Bake());
    ASSERT_LT(RunUntilArrived(a, 10), 10);
    EXPECT_LT(Flat(a.transform().Position(), {2, 0, 0}), 0.02f);
}

TEST_F(NavTest, FourAgentsSwappingCornersAllArriveWithoutWalkingThroughEachOther) {
    ASSERT_TRUE(surface.Bake());
    const glm::vec3 corners[4] = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 4; ++i) {
        agents.push_back(&Agent("Pet" + std::to_string(i), corners[i], 1.0f));
        // Two corners on is the opposite one, 0 to 2 and 1 to 3, so all four diagonals cross in
        // the middle at about the same time.
        agents.back()->SetDestination(corners[(i + 2) % 4]);
    }
    float closest = 1e9f;
    // The loop runs the full 15 s even if all have arrived, so agents that push each other off
    // their goals afterwards are noticed too. Starting j at i + 1 compares each of the six pairs
    // once.
    for (int f = 0; f < 15 * 60; ++f) {
        engine.Step(kFrame);
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                closest = std::min(
                    closest, Flat(agents[i]->transform().Position(), agents[j]->transform().Position()));
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(Flat(agents[i]->transform().Position(), corners[(i + 2) % 4]), 0.05f) << "agent " << i;
    EXPECT_GT(closest, 0.15f) << "they keep out of each other's way";
}

// One walking right through where another stands: the walker goes round or stops, the one
// standing stays where it is.
TEST_F(NavTest, AnAgentStandingStillIsNotShovedByOneWalkingIntoIt) {
    ASSERT_TRUE(surface.Bake());
    NavAgent& still = Agent("Resting", {0, 0, 0}, 1.0f);
    NavAgent& walker = Agent("Walker", {-2, 0, 0}, 1.0f);
    // The goal lies 0.05 m from the resting agent, so the walker may never get there. The test
    // therefore steps a fixed 8 s instead of waiting for arrival.
    walker.SetDestination({0.05f, 0, 0});
    for (int f = 0; f < 8 * 60; ++f) engine.Step(kFrame);
    EXPECT_LT(Flat(still.transform().Position(), {0, 0, 0}), 1e-3f);
    EXPECT_LT(Flat(walker.transform().Position(), {0, 0, 0}), 1.0f) << "the walker came up to it";
}

TEST_F(NavTest, AnAgentCarriesItsTriggerIntoAWaypoint) {
    ASSERT_TRUE(surface.Bake());
    struct Counter : Component {
        int enters = 0, exits = 0;
        // CompareTag adds 1 for the waypoint and 0 for anything else, so touching other colliders
        // does not disturb the counts.
        void OnTriggerEnter(Collider& o) override { enters += o.gameObject().CompareTag("Waypoint"); }
        void OnTriggerExit(Collider& o) override { exits += o.gameObject().CompareTag("Waypoint"); }
    };
    GameObject& wp = engine.CreateGameObject("Waypoint");
    wp.SetTag("Waypoint");
    wp.transform().SetPosition({0, 0.1f, 0});
    auto& sphere = wp.AddComponent<SphereCollider>();
    sphere.SetRadius(0.1f);
    sphere.SetTrigger(true);
    NavAgent& a = Agent("Pet", {-2, 0, 0});
    auto& body = a.gameObject().AddComponent<SphereCollider>();
    body.SetRadius(0.1f);
    // Raising the sphere to 0.1 puts its centre level with the waypoint's, so the two meet head on
    // as the agent passes the origin.
    body.SetCenter({0, 0.1f, 0});
    auto& counter = a.gameObject().AddComponent<Counter>();
    a.SetDestination({2, 0, 0});
    ASSERT_LT(RunUntilArrived(a, 10), 10);
    Run(0.1f);
    // The spheres overlap from about x = -0.2 to 0.2, some 24 frames at 1 m/s, so a count of 1
    // shows that entering is reported per crossing and not per frame.
    EXPECT_EQ(counter.enters, 1);
    EXPECT_EQ(counter.exits, 1);
}

}  // namespace
}  // namespace purr::testing
