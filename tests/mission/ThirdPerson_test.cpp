// The third-person pet and its camera on a bare test ground: steering relative to the view,
// jumps, bounces, walls, the camera's limits and its pull-in, and riding a car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/TransData.h"
#include "mission/CatCtrl_TP.h"
#include "mission/MainCamParent_TP.h"
#include "mission/MissionCatCollision.h"
#include "mission/MovingTargetItem.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using namespace platform;

// Far from whatever the boot scene has, on a ground of its own.
constexpr glm::vec3 kHere{100.0f, 0.0f, 0.0f};

// Builds a small world of box colliders away from the boot scene, puts a pet or a camera rig in it
// and steers by scripted sticks and direct calls. Positions, speeds and flags are then read after
// whole runs or after single steps where the exact frame matters. Expected numbers come from a
// walking speed of 1.4, a jump speed of 3.1 and a gravity of 6. The ground's top lies at height 0,
// so heights in the tests count from there.
class ThirdPersonTest : public testing::GameFixture {
  protected:
    void SetUp() override {
        StartGame();
        ASSERT_TRUE(RunUntilScene(TransData::makingScene));
        Block("Ground", kHere + glm::vec3(0, -0.1f, 0), {20.0f, 0.2f, 20.0f});
    }
    // A scripted stick holds its value until it is set again, so both are let go here, also when
    // an assertion ended the test early.
    void TearDown() override {
        Input::Of(E()).SetScriptedStick(Stick::Move, glm::vec2(0.0f));
        Input::Of(E()).SetScriptedStick(Stick::Rotate, glm::vec2(0.0f));
    }
    Engine& E() { return Host().engine(); }

    // The size is the full extent and the position the centre: the ground, 0.2 thick and centred
    // at -0.1, has its top at 0.
    GameObject& Block(const char* name, glm::vec3 centre, glm::vec3 size) {
        GameObject& o = E().CreateGameObject(name);
        o.transform().SetPosition(centre);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }

    // A pet the size of a level-3 one, with a camera at the given pitch and yaw.
    CatCtrl_TP& Pet(glm::vec3 at, float camPitch = 20.0f, float camYaw = 0.0f, double settle = 0.5) {
        GameObject& cam = E().CreateGameObject("Cam");
        cam.transform().SetEulerAngles({camPitch, camYaw, 0.0f});
        GameObject& holder = E().CreateGameObject("CatHolder");
        holder.transform().SetPosition(at);
        auto& cc = holder.AddComponent<CharacterController>();
        cc.SetRadius(0.05f);
        cc.SetHeight(0.13f);
        cc.SetCenter({0.0f, 0.07f, 0.0f});
        cc.SetStepOffset(0.03f);
        cc.SetSkinWidth(0.01f);
        auto& ctrl = holder.AddComponent<CatCtrl_TP>();
        // The references are set before the first frame runs, so the controller has its body and
        // camera from its first update.
        ctrl.cc = &cc;
        ctrl.mainCam = &cam;
        holder.AddComponent<MissionCatCollision>();
        // With a settle time of 0 no frame runs here, and the caller sees the pet's fall from the
        // start.
        Run(settle);  // on the ground
        return ctrl;
    }
    void Stick(Stick which, glm::vec2 v) { Input::Of(E()).SetScriptedStick(which, v); }
};

TEST_F(ThirdPersonTest, StickUpMovesAlongTheViewFlattenedAtFullSpeed) {
    struct Case {
        float pitch, yaw, expectedDistance;
    };
    // Looking straight down there is no forward on the ground at all.
    for (Case c : {Case{0, 0, 1.4f}, Case{45, 30, 1.4f}, Case{89, -120, 1.4f}, Case{90, 0, 0.0f}}) {
        CatCtrl_TP& pet = Pet(kHere, c.pitch, c.yaw);
        const glm::vec3 before = pet.transform().Position();
        Stick(Stick::Move, {0.0f, 1.0f});
        Run(1.0);
        Stick(Stick::Move, glm::vec2(0.0f));
        const glm::vec3 moved = pet.transform().Position() - before;
        EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), c.expectedDistance, 0.03f) << "pitch " << c.pitch;
        EXPECT_NEAR(moved.y, 0.0f, 0.01f) << "pitch " << c.pitch;
        // Without movement there is no direction to normalise, so the straight-down case checks
        // the distance alone.
        if (c.expectedDistance > 0) {
            const float yaw = glm::radians(c.yaw);
            // The view's forward on the ground is (sin yaw, cos yaw), for instance (0.5, 0.87) at
            // 30 degrees. A dot product over 0.999 allows less than 3 degrees of error.
            EXPECT_GT(glm::dot(glm::normalize(glm::vec2(moved.x, moved.z)), glm::vec2(std::sin(yaw), std::cos(yaw))),
                      0.999f)
                << "pitch " << c.pitch;
        }
        E().Destroy(&pet.gameObject());
        // Gives the old pet time to go before the next one is put on the same spot.
        Run(0.1);
    }
}

TEST_F(ThirdPersonTest, TheStickRightGoesAlongTheCameraRightAndThePetTurnsThatWay) {
    CatCtrl_TP& pet = Pet(kHere, 20.0f, 90.0f);  // the camera looks along +x; its right is -z
    Stick(Stick::Move, {1.0f, 0.0f});
    Run(1.5);
    const glm::vec3 p = pet.transform().Position() - kHere;
    // At 1.4 a second, 1.5 s could give 2.1; the bound leaves some room.
    EXPECT_LT(p.z, -1.9f);
    EXPECT_NEAR(p.x, 0.0f, 0.02f);
    EXPECT_GT(glm::dot(pet.transform().Forward(), glm::vec3(0, 0, -1)), 0.98f);
}

TEST_F(ThirdPersonTest, TwoJumpPressesInTheAirMakeOneJump) {
    CatCtrl_TP& pet = Pet(kHere);
    const float ground = pet.transform().Position().y;
    pet.Jump();
    float peak = 0;
    int frames = 0;
    for (; frames < 180; ++frames) {
        Host().Step();
        // At 0.2 s the pet is about half a metre up and still rising, so a second jump taken here
        // would raise the peak and delay the landing.
        if (frames == 12) pet.Jump();  // again, high in the air
        peak = std::max(peak, pet.transform().Position().y - ground);
        // Looked at only after the second press; otherwise the loop could end before that press
        // was made.
        if (frames > 12 && !pet.Jumping()) break;
    }
    // v² / 2g of one jump: 3.1² / 12.
    EXPECT_NEAR(peak, 3.1f * 3.1f / 12.0f, 0.04f);
    // Up and down again takes 2 * 3.1 / 6 = 1.03 s, about 62 frames.
    EXPECT_NEAR(frames / 60.0f, 2 * 3.1f / 6.0f, 0.06f) << "landed when one jump lands";
    EXPECT_NEAR(pet.transform().Position().y, ground, 0.01f);
}

TEST_F(ThirdPersonTest, TrampolineBouncesGrowThenStartAgain) {
    CatCtrl_TP& pet = Pet(kHere);
    const float factors[] = {1.3f, 1.9f, 3.0f, 1.3f, 1.9f};
    for (float f : factors) {
        pet.Jump_Trampoline();
        // The speed is set anew, not added to: with a jump speed of 3.1 the three steps give 4.03,
        // 5.89 and 9.3, and the fourth starts at 4.03 again.
        EXPECT_FLOAT_EQ(pet.movePower.y, pet.jumpSpeed * f);
        EXPECT_TRUE(pet.Jumping());
    }
    pet.ResetTrampolineCount();  // ignored in the air
    // Five bounces are one full round of three and two more.
    EXPECT_EQ(pet.trampolineCount, 2);
    // The last launch, at 5.89, takes about 2 s to come down, so the pet stands on the ground when
    // the count is reset again.
    Run(3.0);
    pet.ResetTrampolineCount();
    EXPECT_EQ(pet.trampolineCount, 0);
}

TEST_F(ThirdPersonTest, LandingOnATrampolineBouncesHigherThreeTimesThenLowAgain) {
    GameObject& trampoline = Block("Trampoline", kHere + glm::vec3(0.0f, 0.08f, 0.0f), {0.9f, 0.16f, 0.9f});
    trampoline.SetTag("Trampoline");
    // No settling here: a bounce made before the count is first read would be missed.
    CatCtrl_TP& pet = Pet(kHere + glm::vec3(0.0f, 0.5f, 0.0f), 20.0f, 0.0f, 0.0);
    std::vector<float> launches;
    int count = pet.trampolineCount;
    // Twelve seconds are enough: the four flights between the five launches last about 1.3, 2, 3.1
    // and 1.3 s.
    for (int i = 0; i < 60 * 12 && launches.size() < 5; ++i) {
        Host().Step();
        // The count changes with each bounce, also when it wraps back, so a difference is the sign
        // of a launch and a greater-than test would miss the wrap.
        if (pet.trampolineCount != count) {
            count = pet.trampolineCount;
            // Read in the very step of the bounce: one more frame of gravity would take 0.1 off,
            // well past the 0.02 allowed below.
            launches.push_back(pet.movePower.y);
        }
    }
    ASSERT_EQ(launches.size(), 5u);
    const float factors[] = {1.3f, 1.9f, 3.0f, 1.3f, 1.9f};
    for (size_t i = 0; i < launches.size(); ++i)
        EXPECT_NEAR(launches[i], pet.jumpSpeed * factors[i], 0.02f) << "bounce " << i + 1;
}

TEST_F(ThirdPersonTest, WallsStopThePetWalkingRunningOrJumpingIntoThem) {
    // A thin wall half a metre ahead, taller than any jump.
    Block("Wall", kHere + glm::vec3(0.0f, 1.0f, 0.55f), {6.0f, 2.0f, 0.1f});
    CatCtrl_TP& pet = Pet(kHere);
    Stick(Stick::Move, {0.0f, 1.0f});
    for (int i = 0; i < 240; ++i) {
        // A jump lasts about 62 frames, so every other press comes in the air and the rest start a
        // jump against the wall.
        if (i % 40 == 0) pet.Jump();
        Host().Step();
        // The wall is 0.1 thick and centred at 0.55, so its near face is at 0.5. Less the pet's
        // radius of 0.05, the centre may reach 0.45, with 2 mm to spare.
        ASSERT_LT(pet.transform().Position().z, kHere.z + 0.5f - 0.05f + 0.002f) << "frame " << i;
    }
    // Slanting into it, the pet slides along it and still never passes.
    Stick(Stick::Move, {0.7f, 0.7f});
    const float x0 = pet.transform().Position().x;
    Run(2.0);
    EXPECT_GT(pet.transform().Position().x - x0, 1.0f);
    EXPECT_LT(pet.transform().Position().z, kHere.z + 0.5f - 0.05f + 0.002f);
}

TEST_F(ThirdPersonTest, TheCameraPitchStaysInItsLimitsAndTheYawIsFree) {
    GameObject& rig = E().CreateGameObject("Rig");
    rig.transform().SetPosition(kHere);
    auto& parent = rig.AddComponent<MainCamParent_TP>();
    parent.minAngle = -12.0f;
    parent.maxAngle = 55.0f;
    Run(0.1);
    struct Case {
        glm::vec2 stick;
        float seconds;
    };
    // The sticks drive the pitch into both limits, and the last one, half down for 9 s, leaves it
    // at the upper one.
    for (Case c : {Case{{0, 1}, 3}, Case{{0, -1}, 4}, Case{{0.3f, 1}, 0.2f}, Case{{0, 1}, 10}, Case{{0, -0.5f}, 9}}) {
        Stick(Stick::Rotate, c.stick);
        for (int i = 0; i < static_cast<int>(c.seconds * 60); ++i) {
            Host().Step();
            // Checked after every step, since a pitch that overshoots and is pulled back would
            // pass a check at the end.
            ASSERT_GE(parent.roteuler.x, parent.minAngle);
            ASSERT_LE(parent.roteuler.x, parent.maxAngle);
            ASSERT_FLOAT_EQ(parent.roteuler.z, 0.0f);
        }
    }
    EXPECT_FLOAT_EQ(parent.roteuler.x, parent.maxAngle);  // held down long enough to reach it
    const float yaw0 = parent.roteuler.y;
    Stick(Stick::Rotate, {1.0f, 0.0f});
    Run(5.0);
    EXPECT_NEAR(parent.roteuler.y - yaw0, 5.0f * parent.speed_h, 3.0f);
}

TEST_F(ThirdPersonTest, TheCameraPullsInBeforeAWallBehindAndGoesBackOutWhenItIsGone) {
    GameObject& rig = E().CreateGameObject("Rig");
    rig.transform().SetPosition(kHere);
    auto& parent = rig.AddComponent<MainCamParent_TP>();
    GameObject& cam = E().CreateGameObject("Cam", &rig.transform());
    parent.cam = &cam.transform();
    // The arm's length with nothing in the way: from its root to the camera's resting offset.
    const float fullArm = glm::length(parent.camOffset - parent.armRoot);
    GameObject& wall = Block("WallBehind", kHere + glm::vec3(0.0f, 1.0f, -0.6f), {4.0f, 2.0f, 0.1f});
    Run(0.2);
    const glm::vec3 p = cam.transform().Position();
    // The wall's front face is at -0.55, and the camera must stay its own radius before it, less 3
    // cm of tolerance.
    EXPECT_GT(p.z, kHere.z - 0.55f + parent.camRadius - 0.03f) << "in front of the wall, a ball's width clear";
    EXPECT_LT(parent.ArmLength(), fullArm);
    for (Collider* c : Physics::OverlapSphere(p, 0.04f)) EXPECT_NE(&c->gameObject(), &wall);
    // Turned round, the arm points away from the wall and is long again.
    parent.Look(kHere + glm::vec3(0, 0, -5));
    Run(2.0);
    EXPECT_NEAR(parent.ArmLength(), fullArm, 1e-3f);
    // The point looked at lies along -z, which is a yaw of 180.
    EXPECT_NEAR(parent.roteuler.y, 180.0f, 0.5f);
}

TEST_F(ThirdPersonTest, RidingACarAndThenTouchingTheGroundDetaches) {
    GameObject& car = Block("MovingCar", kHere + glm::vec3(0.0f, 0.18f, 0.0f), {0.6f, 0.36f, 1.0f});
    car.SetTag("MovingCar");
    GameObject& goal = E().CreateGameObject("Goal");
    // Six metres at 0.5 a second take 12 s, so the car is still moving all through the test.
    goal.transform().SetPosition(kHere + glm::vec3(0.0f, 0.18f, 6.0f));
    auto& mover = car.AddComponent<MovingTargetItem>();
    mover.target = &goal.transform();
    mover.moveSpeed = 0.5f;
    // The roof is at 0.36. Falling the 0.24 to it takes about 0.3 s, within the settling time, so
    // the pet is riding when Pet returns.
    CatCtrl_TP& pet = Pet(kHere + glm::vec3(0.0f, 0.6f, 0.0f));  // dropped onto its roof
    auto* collision = pet.GetComponent<MissionCatCollision>();
    ASSERT_EQ(collision->Riding(), &car);
    const float zOnCar = pet.transform().Position().z;
    Run(1.0);
    EXPECT_NEAR(pet.transform().Position().z - zOnCar, 0.5f, 0.03f) << "carried along";
    // Off the side: the first step on the ground lets go, where the pet is.
    Stick(Stick::Move, {1.0f, 0.0f});
    glm::vec3 last = pet.transform().Position();
    for (int i = 0; i < 120 && collision->Riding(); ++i) {
        // Kept from before each step, so the check below measures the single step in which the pet
        // let go.
        last = pet.transform().Position();
        Host().Step();
    }
    Stick(Stick::Move, glm::vec2(0.0f));
    EXPECT_EQ(collision->Riding(), nullptr);
    // A parent left over would go on moving the pet along with the car.
    EXPECT_EQ(pet.transform().Parent(), nullptr);
    EXPECT_LT(glm::length(pet.transform().Position() - last), 0.1f) << "no jump on letting go";
    const float z = pet.transform().Position().z;
    Run(1.0);
    EXPECT_NEAR(pet.transform().Position().z, z, 0.01f) << "no longer carried";
}

}  // namespace
}  // namespace purr
