// Cameras headless: world points land on the expected pixels, rays through pixels go back through
// the same points and hit what stands there, split screens, and which camera is the main one.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

using namespace purr::platform;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // Stands before the engine, which is constructed with it: members are built in this order and
    // destroyed in the reverse.
    ManualClock clock;
    Engine engine{clock, 1};
    // Handed to the projection calls explicitly, so no window is needed.
    const glm::vec2 screen{1280, 720};

    // Makes an object tagged MainCamera, which is what Camera::Main looks for first. The field of
    // view is in degrees and spans the view's height. When both points are equal the turn is left
    // out, as there is no direction to look in.
    Camera& MakeCamera(glm::vec3 at, glm::vec3 lookAt, float fov = 60) {
        GameObject& o = engine.CreateGameObject("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetPosition(at);
        if (lookAt != at) o.transform().LookAt(lookAt);
        auto& c = o.AddComponent<Camera>();
        c.fieldOfView = fov;
        return c;
    }
};

TEST_F(CameraTest, WorldPointsInFrontProjectToTheExpectedPixel) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1}, 60);
    const float t = std::tan(glm::radians(30.0f));  // half the view's height at one metre
    const float aspect = 1280.0f / 720.0f;
    // Expected x and y are pixels counted from the top left, with y growing downwards, and z is
    // the distance ahead in metres. At 5 m and 60 degrees half the view's height is about 2.89, so
    // a point half that far below the middle lands at 360 + 180 = 540.
    const struct {
        glm::vec3 world;
        glm::vec3 screen;
    } cases[] = {
        {{0, 0, 5}, {640, 360, 5}},
        {{0, t * 5, 5}, {640, 0, 5}},            // top edge
        {{0, -t * 2.5f, 5}, {640, 540, 5}},      // half way down
        {{t * aspect * 10, 0, 10}, {1280, 360, 10}},  // right edge
        {{-t * aspect * 5, t * 5, 5}, {0, 0, 5}},     // top left corner
    };
    for (const auto& c : cases) {
        const glm::vec3 p = cam.WorldToScreenPoint(c.world, screen);
        EXPECT_NEAR(p.x, c.screen.x, 0.01f) << c.world.x;
        EXPECT_NEAR(p.y, c.screen.y, 0.01f) << c.world.y;
        EXPECT_NEAR(p.z, c.screen.z, 1e-4f);
    }
    // A point behind the camera still gets a result; the negative z is what tells it apart.
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -3}, screen).z, 0.0f);  // behind
}

TEST_F(CameraTest, AMovedAndTurnedCameraSeesItsTargetInTheMiddle) {
    Camera& cam = MakeCamera({3, 2, -4}, {0, 0.5f, 1});
    const glm::vec3 p = cam.WorldToScreenPoint({0, 0.5f, 1}, screen);
    EXPECT_NEAR(p.x, 640, 0.01f);
    EXPECT_NEAR(p.y, 360, 0.01f);
    // The target lies on the line of sight, so its depth is the whole distance, about 6.02.
    EXPECT_NEAR(p.z, glm::length(glm::vec3(3, 1.5f, -5)), 1e-4f);
    // Something to the camera's right shows right of the middle, something above it higher.
    EXPECT_GT(cam.WorldToScreenPoint(glm::vec3(0, 0.5f, 1) + cam.transform().Right(), screen).x, 640);
    // Higher in the world means a smaller y on the screen.
    EXPECT_LT(cam.WorldToScreenPoint({0, 1.5f, 1}, screen).y, 360);
}

// Turns each pixel into a ray, then projects points along that ray back, so the two conversions
// are checked against each other.
TEST_F(CameraTest, RaysThroughPixelsGoBackThroughThem) {
    Camera& cam = MakeCamera({1, 1.6f, -2}, {0, 0, 0}, 50);
    for (glm::vec2 px : {glm::vec2(640, 360), glm::vec2(0, 0), glm::vec2(1279, 719), glm::vec2(200, 600)}) {
        const Ray ray = cam.ScreenPointToRay(px, screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Three depths are tried because a ray with a wrong origin or direction could still cross
        // the right pixel's line at one of them.
        for (float d : {0.5f, 3.0f, 40.0f}) {
            const glm::vec3 p = cam.WorldToScreenPoint(ray.origin + ray.direction * d, screen);
            EXPECT_NEAR(p.x, px.x, 0.02f);
            EXPECT_NEAR(p.y, px.y, 0.02f);
        }
    }
}

// A view taken from behind the camera's object sees and aims from there, while the object stays put.
TEST_F(CameraTest, AViewOffsetMovesTheEyeButNotTheObject) {
    Camera& cam = MakeCamera({0, 1, 0}, {0, 1, 1});
    cam.viewOffset = {0, 0, -2};
    // The camera faces along +z, so an offset of -2 on z puts the eye straight behind the object.
    EXPECT_EQ(cam.EyePosition(), glm::vec3(0, 1, -2));
    EXPECT_EQ(cam.transform().Position(), glm::vec3(0, 1, 0));
    // From the eye at z = -2 to the point at z = 3 is 5; measured from the object it would be 3.
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 1, 3}, screen).z, 5.0f, 1e-4f);
    const Ray ray = cam.ScreenPointToRay({640, 360}, screen);
    // The ray starts on the near plane, not at the eye itself.
    EXPECT_NEAR(ray.origin.z, -2.0f + cam.nearClipPlane, 1e-4f);
    for (glm::vec2 px : {glm::vec2(100, 80), glm::vec2(900, 650)}) {
        const Ray r = cam.ScreenPointToRay(px, screen);
        const glm::vec3 p = cam.WorldToScreenPoint(r.origin + r.direction * 4.0f, screen);
        EXPECT_NEAR(p.x, px.x, 0.02f);
        EXPECT_NEAR(p.y, px.y, 0.02f);
    }
}

TEST_F(CameraTest, ARayThroughTheScreenCentreHitsTheBoxAhead) {
    MakeCamera({0, 1, -6}, {0, 1, 0});
    auto mesh = std::make_shared<Mesh>();
    // Two opposite corners are enough, as the test uses only the bounds and draws nothing.
    for (glm::vec3 corner : {glm::vec3(-0.5f), glm::vec3(0.5f)}) mesh->vertices.push_back(Vertex{corner});
    mesh->RecalculateBounds();
    GameObject& ahead = engine.CreateGameObject("Box");
    ahead.transform().SetPosition({0, 1, 0});
    ahead.AddComponent<MeshRenderer>(mesh, nullptr);
    GameObject& aside = engine.CreateGameObject("Box");
    aside.transform().SetPosition({3, 1, 0});
    aside.AddComponent<MeshRenderer>(mesh, nullptr);

    Camera* main = Camera::Main(engine);
    ASSERT_NE(main, nullptr);
    const Ray ray = main->ScreenPointToRay(ScreenSize(engine) * 0.5f);
    const auto hit = ahead.GetComponent<MeshRenderer>()->WorldBounds().IntersectRay(ray.origin, ray.direction);
    ASSERT_TRUE(hit.has_value());
    // The box reaches from z = -0.5 to 0.5 and the camera stands at z = -6, so the first hit is on
    // the near face.
    EXPECT_NEAR(glm::length(ray.origin + ray.direction * *hit - glm::vec3(0, 1, -0.5f)), 0.0f, 1e-3f);
    EXPECT_FALSE(aside.GetComponent<MeshRenderer>()->WorldBounds().IntersectRay(ray.origin, ray.direction));
    // The tap aim for the box is where the camera shows its middle.
    const auto aim = MainCameraScreenPointOf(engine, ahead);
    ASSERT_TRUE(aim.has_value());
    // Nothing in this test sets a screen size, so these numbers hold only while the engine's own
    // is 1280 by 720.
    EXPECT_NEAR(aim->x, 640, 0.01f);
    EXPECT_NEAR(aim->y, 360, 0.01f);
}

TEST_F(CameraTest, ASplitScreenCameraMapsIntoItsOwnRectangle) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam.rect = {0.5f, 0.0f, 0.5f, 0.5f};  // the top right quarter
    const glm::vec3 p = cam.WorldToScreenPoint({0, 0, 3}, screen);
    // The rectangle holds fractions of the screen, counted from the top left. Its middle is 640 +
    // 320 = 960 across and 0 + 180 down.
    EXPECT_NEAR(p.x, 960, 0.01f);
    EXPECT_NEAR(p.y, 180, 0.01f);
    const Ray ray = cam.ScreenPointToRay({960, 180}, screen);
    EXPECT_NEAR(ray.direction.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ray.direction.y, 0.0f, 1e-5f);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneAndTapsAimThroughIt) {
    GameObject& other = engine.CreateGameObject("PetCam");
    auto& petCam = other.AddComponent<Camera>();
    petCam.depth = -5;
    EXPECT_EQ(Camera::Main(engine), &petCam);  // untagged, it serves until a main one comes
    Camera& main = MakeCamera({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::Main(engine), &main);
    main.SetEnabled(false);
    // A disabled main camera is passed over, and the untagged one serves again.
    EXPECT_EQ(Camera::Main(engine), &petCam);
    main.SetEnabled(true);

    UseMainCameraForScreenPoints(engine);
    GameObject& pet = engine.CreateGameObject("Cat");
    pet.transform().SetPosition({0, 0, 4});
    const auto point = Input::Of(engine).ScreenPointOf(pet);
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(point->x, 640, 0.01f);
    // Behind the camera there is no pixel to tap, so the result is empty, not a mirrored point.
    pet.transform().SetPosition({0, 0, -4});
    EXPECT_FALSE(Input::Of(engine).ScreenPointOf(pet).has_value());
}

}  // namespace
