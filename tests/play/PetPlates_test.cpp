// Name plates with four pets about: a plate shrinks with its pet's distance, the nearer one draws
// on top, one that would cover another fades, and none lies over a button or a stick of the
// screen (the care buttons at the bottom, the view buttons down the right, the top-right row).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetFade.h"
#include "play/PlateArranger.h"
#include "play/SwitchCam.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

using platform::UiRect;
using testing::PlayPet;

float Area(const UiRect& r) {
    return r.Empty() ? 0.0f : r.Size().x * r.Size().y;
}

class PetPlatesTest : public testing::PlayPetsFixture {
  protected:
    struct Plate {
        float distance = 0;
        float scale = 1;
        int sibling = 0;
        UiRect rect;  // as laid out for drawing
        float alpha = 1;
    };

    void Open() {
        OpenPlay({PlayPet{.shape = 1, .level = 6, .name = "Momo"}, PlayPet{.shape = 7, .level = 9, .name = "Taro"},
                  PlayPet{.shape = 3, .level = 3, .name = "Hana"}, PlayPet{.shape = 9, .level = 14, .name = "Kuro"}});
        Run(0.5);
        if (auto* close = platform::FindShownWidget<platform::Button>(E(), "adCloseBtn")) close->Click();
        Run(kFrame * 2);
    }
    // Sets the pets down and lets the plates settle; the plates as drawn, nearest first.
    std::vector<Plate> PlatesWith(const std::vector<glm::vec2>& spots, float maxShift = 150.0f) {
        for (size_t i = 0; i < spots.size(); ++i) {
            Holder(static_cast<int>(i)).transform().SetPosition({spots[i].x, 0.0f, spots[i].y});
            Ctrl(static_cast<int>(i)).ReturnStill(CatCtrl_AI::ReturnStillMode::NoMotionChange);
        }
        Run(kFrame * 2);
        auto& arranger = *E().FindObjectOfType<PlateArranger>();
        arranger.maxShift = maxShift;
        arranger.Arrange(0.0f);  // alphas straight to where they head
        std::map<const platform::GameObject*, UiRect> drawn;
        for (const platform::WidgetPlacement& p : platform::UiSystem::Of(E()).Layout())
            if (p.visible && p.widget->gameObject().Name() == "UIinCat")
                drawn[&p.widget->gameObject()] = p.rect;
        std::vector<Plate> out;
        for (const PlateArranger::Placed& p : arranger.LastArrangement()) {
            if (!drawn.count(p.plate)) continue;
            Plate plate;
            plate.distance = p.distance;
            plate.scale = p.plate->transform().LocalScale().x;
            plate.sibling = p.plate->transform().SiblingIndex();
            plate.rect = drawn[p.plate];
            auto* fade = p.plate->GetComponent<platform::WidgetFade>();
            plate.alpha = fade ? fade->alpha : 1.0f;
            out.push_back(plate);
        }
        return out;
    }
    // The buttons and sticks on the screen now.
    std::vector<std::pair<std::string, UiRect>> Controls() {
        std::vector<std::pair<std::string, UiRect>> out;
        for (const platform::WidgetPlacement& p : platform::UiSystem::Of(E()).Layout()) {
            if (!p.visible || p.overlay) continue;
            if (dynamic_cast<platform::Button*>(p.widget) || dynamic_cast<platform::Joystick*>(p.widget))
                out.emplace_back(p.widget->gameObject().Name(), p.rect);
        }
        return out;
    }
    void ExpectReadable(const std::vector<Plate>& plates, size_t atLeastShown) {
        size_t shown = 0;
        for (size_t i = 0; i < plates.size(); ++i) {
            const Plate& a = plates[i];
            if (a.alpha > 0.05f) ++shown;
            for (size_t j = i + 1; j < plates.size(); ++j) {
                const Plate& b = plates[j];  // farther
                EXPECT_GE(a.scale, b.scale) << "plate " << i << " is nearer than " << j;
                EXPECT_GT(a.sibling, b.sibling) << "the nearer plate " << i << " draws over " << j;
                if (a.alpha > 0.05f && b.alpha > 0.05f &&
                    Area(a.rect.Intersect(b.rect)) > 0.2f * std::min(Area(a.rect), Area(b.rect))) {
                    EXPECT_LT(a.alpha, 0.6f) << "plate " << i << " covers plate " << j << " at full strength";
                }
            }
            if (a.alpha <= 0.05f) continue;
            for (const auto& [name, rect] : Controls()) {
                EXPECT_TRUE(a.rect.Intersect(rect).Empty())
                    << "plate " << i << " lies over " << name << " (" << rect.min.x << "," << rect.min.y << ")";
            }
            EXPECT_GE(a.rect.min.y, 0.0f);
            EXPECT_LE(a.rect.max.x, 1280.0f);
        }
        EXPECT_GE(shown, atLeastShown);
    }
};

TEST_F(PetPlatesTest, FourPlatesShrinkStackByDistanceFadeOverEachOtherAndKeepOffTheButtons) {
    Open();
    // The player stands at z -1.5 looking along +z.
    struct Case {
        const char* what;
        std::vector<glm::vec2> pets;
        size_t atLeastShown;
    };
    const Case cases[] = {
        {"in a row straight ahead", {{0.0f, -0.6f}, {0.05f, 0.1f}, {-0.05f, 0.9f}, {0.1f, 2.0f}}, 4},
        {"side by side at one distance", {{-1.1f, 0.6f}, {-0.35f, 0.7f}, {0.35f, 0.8f}, {1.1f, 0.9f}}, 4},
        {"one close by the care buttons", {{0.1f, -0.95f}, {0.6f, 0.0f}, {-0.6f, 0.4f}, {0.0f, 1.5f}}, 3},
        {"off to the right under the view buttons", {{1.5f, 1.2f}, {1.9f, 2.2f}, {1.2f, 0.2f}, {2.3f, 2.6f}}, 3},
        {"bunched in a corner far off", {{2.2f, 2.4f}, {2.4f, 2.5f}, {2.0f, 2.6f}, {2.5f, 2.2f}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Plate> plates = PlatesWith(c.pets);
        ASSERT_EQ(plates.size(), 4u);
        ExpectReadable(plates, c.atLeastShown);
    }
    // Far pets' plates are smaller than a near one's.
    const std::vector<Plate> row = PlatesWith(cases[0].pets);
    EXPECT_LT(row.back().scale, row.front().scale * 0.8f);
    // Plates that move apart where there is room; with none, the nearer one fades over the other.
    const std::vector<Plate> stuck = PlatesWith(cases[0].pets, 0.0f);
    ExpectReadable(stuck, 1);
    EXPECT_TRUE(std::any_of(stuck.begin(), stuck.end(), [](const Plate& p) { return p.alpha > 0.3f && p.alpha < 0.6f; }))
        << "no plate faded over another";
}

TEST_F(PetPlatesTest, InThePetViewTooNoPlateLiesOverAControl) {
    Open();
    E().FindObjectOfType<SwitchCam>()->SetView(SwitchCam::View::Cam);
    Run(0.5);
    // The locked pet in the middle, the others about it.
    ExpectReadable(PlatesWith({{0.0f, 0.0f}, {0.5f, 0.6f}, {-0.6f, 0.5f}, {0.2f, -0.4f}}), 2);
}

}  // namespace
}  // namespace purr
