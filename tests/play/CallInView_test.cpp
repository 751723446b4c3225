// Where a pet that comes when called ends: in the lower middle of the player's view, clear of the
// buttons, close enough to stroke. 24 seeded calls from all over the yard and the room, and the
// newborn's first call from where it is born.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "pet/CatSetter_Play.h"
#include "pet/UIinCat.h"
#include "platform/render/Camera.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetFade.h"
#include "play/LockOnManager.h"
#include "storage/SaveKey.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

using State = CatCtrl_AI::State;
using testing::PlayPet;

class CallInViewTest : public testing::PlayPetsFixture {
  protected:
    struct Ending {
        bool reached = false;    // stopped within the near distance, with its meow
        bool inView = false;     // in the lower middle of the screen
        bool uncovered = false;  // no button or stick over it
    };
    // Calls pet 0 and runs until it stops coming.
    Ending Call() {
        E().FindObjectOfType<LockOnManager>()->CallBtn();
        Logged("voice");
        RunUntil([&] { return Ctrl(0).state != State::Call; }, 13.0);
        Ending e;
        e.reached = !Logged("voice").empty();
        const glm::vec2 screen = platform::ScreenSize(E());
        // The middle of the body, a little above the ground.
        const glm::vec3 p = platform::Camera::Main(E())->WorldToScreenPoint(
            Holder(0).transform().Position() + glm::vec3(0, 0.05f, 0), screen);
        e.inView = p.z > 0 && p.x > screen.x * 0.25f && p.x < screen.x * 0.75f && p.y > screen.y * 0.35f &&
                   p.y < screen.y * 0.9f;
        e.uncovered = e.inView && !platform::UiBlocksPointer(E(), glm::vec2(p));
        return e;
    }

    // Stroking the pet that came: where "Stroke me!" shows. Empty when it sits well (inside the
    // screen, above the buttons and sticks along the bottom, off the pet's plate), else what is wrong.
    std::string StrokeHint() {
        Run(kFrame * 3);
        auto* pat = platform::FindShownWidget<platform::Button>(E(), "patBtn");
        if (!pat) {
            std::string shown = "no pat button among";
            for (platform::Widget* w : platform::ShownWidgets(E()))
                if (dynamic_cast<platform::Button*>(w)) shown += " " + w->gameObject().Name();
            return shown;
        }
        pat->Click();
        Run(kFrame * 3);
        const std::vector<platform::WidgetPlacement> layout = platform::UiSystem::Of(E()).Layout();
        const platform::GameObject* plate = &Holder(0).GetComponent<CatSetter_Play>()->uiInCat->gameObject();
        const platform::WidgetPlacement* hint = nullptr;
        const platform::WidgetPlacement* plateAt = nullptr;
        float bottomRowTop = platform::ScreenSize(E()).y;
        for (const platform::WidgetPlacement& w : layout) {
            if (!w.visible) continue;
            if (w.widget->gameObject().Name() == "touchMeTxt") hint = &w;
            if (&w.widget->gameObject() == plate) plateAt = &w;
        }
        if (!hint) return "no hint shows";
        for (const platform::WidgetPlacement& w : layout) {
            const bool control = dynamic_cast<platform::Button*>(w.widget) || dynamic_cast<platform::Joystick*>(w.widget);
            if (w.visible && !w.overlay && control && w.rect.Center().y > 0.7f * platform::ScreenSize(E()).y &&
                w.rect.max.x > hint->rect.min.x && w.rect.min.x < hint->rect.max.x)
                bottomRowTop = std::min(bottomRowTop, w.rect.min.y);
        }
        std::string why;
        const glm::vec2 screen = platform::ScreenSize(E());
        const platform::UiRect& r = hint->rect;
        if (r.min.x < 0 || r.min.y < 0 || r.max.x > screen.x || r.max.y > screen.y) why += " off the screen;";
        if (r.max.y > bottomRowTop) why += " down among the buttons;";
        // The pet it asks for stays in sight: its body is not under the words.
        const glm::vec3 body = platform::Camera::Main(E())->WorldToScreenPoint(
            Holder(0).transform().Position() + glm::vec3(0, 0.06f, 0), screen);
        if (body.z > 0 && r.Contains(glm::vec2(body))) why += " over the pet;";
        auto* fade = plate->GetComponent<platform::WidgetFade>();
        if (plateAt && (!fade || fade->alpha > 0.05f) && !r.Intersect(plateAt->rect).Empty()) why += " over the plate;";
        if (auto* done = platform::FindShownWidget<platform::Button>(E(), "finishPatBtn")) done->Click();
        Run(kFrame * 3);
        return why;
    }
};

TEST_F(CallInViewTest, TheNewbornsFirstCallReachesThePlayerInView) {
    OpenPlay({PlayPet{.shape = 1, .level = 1}});
    const Ending e = Call();
    EXPECT_TRUE(e.reached);
    EXPECT_TRUE(e.inView);
    EXPECT_TRUE(e.uncovered);
}

TEST_F(CallInViewTest, CallsFromAllOverTheYardAndTheRoomEndInView) {
    int reached = 0, visible = 0, strokable = 0, hinted = 0, calls = 0;
    for (int location : {0, 1}) {
        SCOPED_TRACE(location);
        if (location == 0) {
            OpenPlay({PlayPet{.shape = 3, .level = 6}});
        } else {
            Store().SetInt(SaveKey::location, 1);
            E().Scenes().LoadScene("PlayScene");
            Run(0.5);
            // An advert may greet the new opening; it holds time until closed.
            if (auto* close = platform::FindShownWidget<platform::Button>(E(), "adCloseBtn")) close->Click();
            Run(0.5);
        }
        std::mt19937 rng(1234 + location);
        std::uniform_real_distribution<float> across(-2.6f, 2.6f);
        for (int i = 0; i < 12; ++i, ++calls) {
            Holder(0).transform().SetPosition({across(rng), 0.0f, across(rng)});
            Ctrl(0).ReturnStill(CatCtrl_AI::ReturnStillMode::NoMotionChange);
            Run(kFrame * 2);
            const Ending e = Call();
            reached += e.reached;
            visible += e.reached && e.inView;
            strokable += e.reached && e.inView && e.uncovered;
            if (e.reached) {
                const std::string why = StrokeHint();
                EXPECT_EQ(why, "") << "call " << i << ": the hint is";
                hinted += why.empty();
            }
        }
    }
    std::printf("calls %d: reached %d, in view %d, in view and uncovered %d, hint well placed %d\n", calls, reached,
                visible, strokable, hinted);
    EXPECT_EQ(calls, 24);
    EXPECT_GE(reached, 22);
    EXPECT_GE(strokable, 20);
}

}  // namespace
}  // namespace purr
