// The pet camera in the real stage: wherever the pet stands (by the fence, in a corner, against the
// room's walls, behind the sofa) and however far the camera is zoomed out and turned, it stays
// inside the yard or the room and nothing of the stage stands between it and the pet; the player's
// own figure steps out of the picture when it is in the way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/stage/Stage.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widget.h"
#include "play/CatCamParent.h"
#include "play/SwitchCam.h"
#include "storage/SaveKey.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

using platform::GameObject;
using testing::PlayPet;

struct View {
    const char* what;
    int location;        // 0 yard, 1 room
    glm::vec2 pet;       // x, z
    float yaw, pitch;    // the camera's heading and tilt round the pet, degrees
    bool zoomedOut;      // pushed out to its farthest
};

class PetCameraViewTest : public testing::PlayPetsFixture {
  protected:
    int location = 0;
    bool sofa = false;

    void BeforePlay() override {
        Store().SetInt(SaveKey::location, location);
        if (sofa) {
            SaveMethod::Save_HaveFixed(14);
            SaveMethod::Save_FixedSlot(13, {14, 0});  // against the left wall
        }
    }

    void Open(int where, bool withSofa = false) {
        location = where;
        sofa = withSofa;
        OpenPlay({PlayPet{.shape = 1, .level = 6}});
        Settle();
    }
    // The other location, as the move dialog would open it.
    void MoveTo(int where) {
        location = where;
        Store().SetInt(SaveKey::location, where);
        E().Scenes().LoadScene("PlayScene");
        Settle();
    }
    void Settle() {
        Run(0.5);
        // An advert may greet the opening; it holds time until closed.
        if (auto* close = platform::FindShownWidget<platform::Button>(E(), "adCloseBtn")) close->Click();
        Run(kFrame * 2);
        E().FindObjectOfType<SwitchCam>()->SetView(SwitchCam::View::Cam);
        Run(kFrame * 2);
    }
    CatCamParent& Rig() { return *E().FindObjectOfType<CatCamParent>(); }
    platform::Camera& Cam() { return *Rig().cam->GetComponent<platform::Camera>(); }
    GameObject& Figure() { return *Rig().playerFigure; }

    void ZoomAllTheWay(float direction) {
        auto& input = platform::Input::Of(E());
        input.SetScriptedStick(platform::Stick::Zoom, {0.0f, direction});
        Run(4.0);
        input.SetScriptedStick(platform::Stick::Zoom, {0.0f, 0.0f});
    }
    void Place(glm::vec2 pet, float yaw, float pitch) {
        Holder(0).transform().SetPosition({pet.x, 0.0f, pet.y});
        Ctrl(0).ReturnStill(CatCtrl_AI::ReturnStillMode::NoMotionChange);
        Rig().roteuler = {pitch, yaw, 0.0f};
        Rig().transform().SetLocalEulerAngles(Rig().roteuler);
        Run(1.0);  // in at once, and out again at its own pace where it was held
    }
    glm::vec3 Seen() { return Rig().lookPoint->Position(); }

    // The first solid piece of the stage (furniture, walls, ground, barriers) on the line from the
    // camera to the pet; pets, toys and sensing triggers do not count.
    std::string Blocker() {
        const glm::vec3 from = Cam().transform().Position(), to = Seen();
        const float length = glm::length(to - from);
        if (length < 1e-3f) return {};
        platform::RaycastHit hit;
        const platform::ColliderFilter solidStage = [](const platform::Collider& c) {
            if (c.AttachedRigidbody()) return false;
            for (const platform::Transform* t = &c.transform(); t; t = t->Parent())
                if (t->Owner().CompareTag("Cat")) return false;
            return true;
        };
        // Up to the pet's body: what it stands in or on (the present box) is no screen before it.
        if (platform::Physics::SphereCast(from, 0.02f, to - from, hit, length - 0.15f, platform::kAllLayers,
                                          platform::QueryTriggers::Ignore, solidStage))
            return hit.gameObject().Name();
        return {};
    }
    // Whether the figure, while shown, crosses the line from the camera to the pet.
    bool FigureCoversThePet() {
        if (!Figure().ActiveInHierarchy()) return false;
        const glm::vec3 from = Cam().transform().Position(), to = Seen();
        const glm::vec3 feet = Figure().transform().Position();
        for (int i = 0; i <= 40; ++i) {
            const glm::vec3 p = from + (to - from) * (static_cast<float>(i) / 40.0f);
            if (p.y < 1.75f && glm::length(glm::vec2(p.x - feet.x, p.z - feet.z)) < 0.3f) return true;
        }
        return false;
    }
    void ExpectClearAndInside(const std::string& what) {
        SCOPED_TRACE(what);
        const glm::vec3 c = Cam().transform().Position();
        constexpr float kEdge = stage::kCameraWallEdge;
        EXPECT_LT(std::abs(c.x), kEdge) << "camera at x " << c.x;
        EXPECT_LT(std::abs(c.z), kEdge) << "camera at z " << c.z;
        EXPECT_GT(c.y, 0.0f);
        if (location == 1) {
            EXPECT_LT(c.y, stage::kRoomCeiling);
        }
        EXPECT_EQ(Blocker(), "") << "camera at " << c.x << ", " << c.y << ", " << c.z;
        EXPECT_FALSE(FigureCoversThePet());
        // The pet is in the picture, not at its rim.
        const glm::vec2 screen(1280, 720);
        const glm::vec3 p = Cam().WorldToScreenPoint(Seen(), screen);
        EXPECT_GT(p.z, 0.0f);
        EXPECT_GT(p.x, screen.x * 0.2f);
        EXPECT_LT(p.x, screen.x * 0.8f);
        EXPECT_GT(p.y, screen.y * 0.15f);
        EXPECT_LT(p.y, screen.y * 0.9f);
    }
};

TEST_F(PetCameraViewTest, TheCameraStaysInsideTheStageWithAClearLineToThePet) {
    // yaw 0 puts the camera on the pet's -z side, 90 on its -x side.
    const View views[] = {
        {"yard, by the near fence, looking in", 0, {0.3f, -2.7f}, 0, 20, true},
        {"yard, by the left fence", 0, {-2.7f, 0.4f}, 90, 20, true},
        {"yard, by the right fence, low", 0, {2.7f, -0.5f}, -90, -5, true},
        {"yard, by the house", 0, {-1.2f, 2.7f}, 180, 30, true},
        {"yard, near right corner", 0, {2.6f, -2.6f}, -45, 20, true},
        {"yard, far left corner, high", 0, {-2.6f, 2.6f}, 135, 70, true},
        {"yard, by the far fence, close up", 0, {1.8f, 2.7f}, 180, 10, false},
        {"yard, in the middle", 0, {0.0f, 0.5f}, 30, 20, true},
        {"room, by the near wall", 1, {0.0f, -2.7f}, 0, 20, true},
        {"room, by the window wall", 1, {0.5f, 2.7f}, 180, 20, true},
        {"room, by the right wall", 1, {2.7f, 1.0f}, -90, 45, true},
        {"room, in a corner", 1, {-2.6f, -2.6f}, 45, 20, true},
        {"room, looking up from the middle", 1, {0.0f, 0.0f}, 0, 70, true},
    };
    Open(0);
    for (const View& v : views) {
        if (v.location != location) MoveTo(v.location);
        ZoomAllTheWay(v.zoomedOut ? -1.0f : 1.0f);
        Place(v.pet, v.yaw, v.pitch);
        ExpectClearAndInside(v.what);
    }
}

TEST_F(PetCameraViewTest, FurnitureBetweenCameraAndPetPullsTheCameraIn) {
    Open(1, /*withSofa=*/true);
    ZoomAllTheWay(-1.0f);
    // The sofa stands against the left wall at z -0.1; the pet sits before it, the camera behind.
    Place({-1.4f, -0.1f}, 90, 15);
    ExpectClearAndInside("behind the sofa");
    const float arm = glm::length(Cam().transform().Position() - Seen());
    const float wanted = glm::length(Rig().WantedLocalPosition() - Rig().lookPoint->LocalPosition());
    EXPECT_LT(arm, wanted - 0.2f) << "held short of the sofa";
    // Turned away from the sofa the camera goes back out to where the zoom put it.
    Place({-1.4f, -0.1f}, -90, 15);
    Run(1.0);
    EXPECT_NEAR(glm::length(Cam().transform().Position() - Seen()), wanted, 0.02f);
}

TEST_F(PetCameraViewTest, ThePlayersFigureHidesOnlyWhileItStandsBetweenCameraAndPet) {
    Open(0);
    struct Case {
        const char* what;
        glm::vec2 player;
        bool shown;
    };
    // The pet at the middle, the camera 0.95 m behind it on the -z side.
    const Case cases[] = {
        {"right behind the pet, legs in the view", {0.0f, -0.45f}, false},
        {"behind the camera", {0.0f, -1.6f}, true},
        {"off to the side", {1.2f, -0.5f}, true},
        {"in front of the pet", {0.0f, 0.9f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player().transform().SetPosition({c.player.x, 0.0f, c.player.y});
        Place({0.0f, 0.3f}, 0, 20);
        EXPECT_EQ(Figure().ActiveSelf(), c.shown);
        EXPECT_FALSE(FigureCoversThePet());
    }
    // Back in the player's own view the figure is never drawn: the eyes sit inside it.
    GameObject& figure = Figure();
    E().FindObjectOfType<SwitchCam>()->SetView(SwitchCam::View::Player);
    Run(kFrame * 2);
    EXPECT_FALSE(figure.ActiveSelf());
}

}  // namespace
}  // namespace purr
