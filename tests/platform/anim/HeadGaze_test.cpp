// The head-gaze solver: the weight fades in and out, the turn keeps to its limits, and on an
// animated body it works from each fresh pose rather than piling up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/anim/HeadGaze.h"
#include "platform/scene/Engine.h"

using namespace purr::platform;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Where the head's forward points, as yaw (about +y, towards +x) and pitch (up positive), degrees.
glm::vec2 Aim(const Transform& head) {
    const glm::vec3 f = head.Forward();
    return {glm::degrees(std::atan2(f.x, f.z)), glm::degrees(std::atan2(f.y, std::hypot(f.x, f.z)))};
}

// Degrees between where the head faces and the way to `point` from where the head is now.
float Miss(const Transform& head, const glm::vec3& point) {
    const float c = glm::dot(head.Forward(), glm::normalize(point - head.Position()));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

class GazeTest : public ::testing::Test {
protected:
    GazeTest() {
        body = &engine.CreateGameObject("Body");
        neck = &engine.CreateGameObject("neck", &body->transform()).transform();
        neck->SetLocalPosition({0, 0.1f, 0.1f});
        head = &engine.CreateGameObject("head", neck).transform();
        head->SetLocalPosition({0, 0.05f, 0.05f});
    }
    HeadGaze& AddGaze(bool withNeck) {
        auto& g = body->AddComponent<HeadGaze>();
        g.head = head;
        g.neck = withNeck ? neck : nullptr;
        return g;
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) engine.Step(kStep);
    }
    // A point at `yawDegrees` to the side of the head, level with it, 1 away.
    glm::vec3 Beside(float yawDegrees) {
        const float a = glm::radians(yawDegrees);
        return head->Position() + glm::vec3(std::sin(a), 0, std::cos(a));
    }

    ManualClock clock;
    Engine engine{clock, 4};
    GameObject* body;
    Transform *neck, *head;
};

TEST_F(GazeTest, TheWeightFadesInAndOutAndTheHeadFollowsIt) {
    HeadGaze& g = AddGaze(true);
    g.targetPoint = Beside(40);
    engine.Step(kStep);
    g.FadeWeight(1, 0.5f);
    Run(0.25f);
    EXPECT_NEAR(g.Weight(), 0.5f, 0.02f);
    const float halfway = Aim(*head).x;
    EXPECT_GT(halfway, 10.0f);
    EXPECT_LT(halfway, 30.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(g.Weight(), 1.0f);
    EXPECT_LT(Miss(*head, g.targetPoint), 0.1f) << "at full weight the head looks right at it";
    g.FadeWeight(0, 0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(g.Weight(), 0.0f);
    EXPECT_NEAR(Aim(*head).x, 0.0f, 1e-3) << "and back to the pose when faded out";
}

TEST_F(GazeTest, TheTurnKeepsToItsLimits) {
    struct Case {
        glm::vec3 offset;  // from the head
        glm::vec2 aim;
    } cases[] = {
        {{1, 0, 0}, {70, 0}},             // straight to the side: yaw stops at the limit
        {{0, 1, 0.2f}, {0, 40}},          // overhead: pitch stops at the limit
        {{0, -0.3f, 1}, {0, -16.70f}},    // a little below: within limits, exact
    };
    HeadGaze& g = AddGaze(false);
    g.SetWeight(1);
    for (const auto& c : cases) {
        g.targetPoint = head->Position() + c.offset;
        engine.Step(kStep);
        EXPECT_NEAR(Aim(*head).x, c.aim.x, 0.05f);
        EXPECT_NEAR(Aim(*head).y, c.aim.y, 0.05f);
    }
}

TEST_F(GazeTest, OnAnAnimatedBodyTheGazeWorksFromEachPose) {
    auto c = std::make_shared<AnimatorController>();
    auto nod = std::make_shared<PoseClip>("Nod", 1.0f, true);
    nod->Rotate("neck", 0, {20, 0, 0}).Rotate("neck", 1.0f, {20, 0, 0});
    c->AddMotion("Nod", nod);
    body->AddComponent<Animator>().SetController(c);
    HeadGaze& g = AddGaze(true);
    GameObject& ball = engine.CreateGameObject("ball");
    g.target = &ball;
    g.SetWeight(1);
    engine.Step(kStep);
    ball.transform().SetPosition(Beside(30));
    Run(1.0f);
    const glm::vec2 after1 = Aim(*head);
    Run(1.0f);
    EXPECT_NEAR(Aim(*head).x, after1.x, 1e-3) << "turns do not pile up from frame to frame";
    EXPECT_LT(Miss(*head, ball.transform().Position()), 0.1f) << "the gaze comes after the pose and still finds the ball";
    g.SetWeight(0);
    engine.Step(kStep);
    EXPECT_NEAR(Aim(*head).y, -20.0f, 0.05f) << "without the gaze the pose alone: the nod";
}

}  // namespace
