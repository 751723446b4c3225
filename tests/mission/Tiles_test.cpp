// The course tiles as a stage needs them: enough distinct tiles, points of every level for the
// longest course, start points, cars, and every collect point reachable on foot from every start.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/mission/MissionContent.h"
#include "core/TransData.h"
#include "mission/CollectPoint.h"
#include "mission/MovingTargetItem.h"
#include "mission/TipHolder.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavWorld.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using namespace platform;

// Each test starts its own game and brings it to the making scene, then builds tiles by hand from
// the tip holders instead of playing a course. A failed assertion in SetUp makes gtest skip the
// test body, so the tests may count on a running engine.
class TilesTest : public testing::GameFixture {
  protected:
    void SetUp() override {
        StartGame();
        ASSERT_TRUE(RunUntilScene(TransData::makingScene));
        // Registered before either test asks Resources for a tip holder or a mission prefab.
        mission_content::RegisterMissionTemplates();
    }
    Engine& E() { return Host().engine(); }
};

// Objects of one tag under a tile.
std::vector<GameObject*> Tagged(GameObject& root, const char* tag) {
    std::vector<GameObject*> out;
    // An open list replaces recursion. It starts with the root itself, so a tagged root is found
    // too, and it takes the last child first, so the result is not in hierarchy order; callers
    // only count the objects or visit all of them.
    std::vector<Transform*> open{&root.transform()};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        if (t->Owner().CompareTag(tag)) out.push_back(&t->Owner());
        for (Transform* c : t->Children()) open.push_back(c);
    }
    return out;
}

TEST_F(TilesTest, EachTileSetHasWhatItsCoursesDraw) {
    auto colF = Resources::Load<TipHolder>("TipHolders/TipHolder_Col_F");
    auto test = Resources::Load<TipHolder>("TipHolders/TipHolder_Test");
    ASSERT_TRUE(colF && test);
    EXPECT_GE(colF->ramdomTips.size(), 4u);
    EXPECT_GE(test->ramdomTips.size(), 1u);
    // Each name stands for a pair of assets: "Milk" needs the prefab "TargetItems/MissionMilk" and
    // the picture "TargetItems/Image/Milk".
    for (const char* name : {"Milk", "Ice", "Burger", "Muffin"}) {
        EXPECT_TRUE(Resources::Load<Prefab>(std::string("TargetItems/Mission") + name)) << name;
        EXPECT_TRUE(Resources::Load<Texture>(std::string("TargetItems/Image/") + name)) << name;
    }
    EXPECT_TRUE(Resources::Load<Prefab>("Mission/HintMarker"));
    for (auto& tip : colF->ramdomTips) {
        GameObject& tile = E().Instantiate(*tip);
        // A level with no point reads as 0 from the map, so it fails the count below like any
        // other shortage.
        std::map<int, int> perLevel;
        for (GameObject* p : Tagged(tile, "TargetPoint")) {
            auto* cp = p->GetComponent<CollectPoint>();
            // Fatal, because the next line reads the level through this pointer.
            ASSERT_NE(cp, nullptr) << tip->name;
            ++perLevel[cp->level];
        }
        // Course 5 on two tiles takes 2 points of level 5 and 3 of 1..4; one tile alone must
        // carry courses 1 and 2 (2 of level 1; 2 of level 2 and 1 of level 1).
        for (int level = 1; level <= 5; ++level) EXPECT_GE(perLevel[level], 2) << tip->name << " level " << level;
        EXPECT_FALSE(Tagged(tile, "StartPoint").empty()) << tip->name;
        auto cars = Tagged(tile, "MovingCar");
        EXPECT_FALSE(cars.empty()) << tip->name;
        for (GameObject* car : cars) EXPECT_NE(car->GetComponent<MovingTargetItem>()->target, nullptr) << tip->name;
        E().Destroy(&tile);
        Run(0.05);
    }
}

TEST_F(TilesTest, EveryCollectPointIsReachableOnFootFromEveryStartPoint) {
    for (const char* set : {"TipHolders/TipHolder_Col_F", "TipHolders/TipHolder_Test"}) {
        auto holder = Resources::Load<TipHolder>(set);
        ASSERT_TRUE(holder);
        for (auto& tip : holder->ramdomTips) {
            // As the course lays it: turned, under a stage that bakes the walkable surface.
            GameObject& stage = E().CreateGameObject("Stage");
            // The stage stands 300 units out on x. Both ends of each path are world positions, so
            // the offset cancels out, while the failure message prints the local position, which
            // can be looked up in the tile.
            stage.transform().SetPosition({300.0f, 0.0f, 0.0f});
            auto& surface = stage.AddComponent<NavSurface>();
            surface.settings = mission_content::StageNavSettings();
            GameObject& tile = E().Instantiate(*tip, stage.transform().Position(),
                                               EulerDegrees({0.0f, 90.0f, 0.0f}), &stage.transform());
            // The surface is baked only after the tile hangs under the stage in its turned
            // position, and the path queries below depend on that bake.
            ASSERT_TRUE(surface.Bake()) << tip->name;
            NavWorld& nav = E().Service<NavWorld>();
            for (GameObject* start : Tagged(tile, "StartPoint"))
                for (GameObject* point : Tagged(tile, "TargetPoint")) {
                    const glm::vec3 from = start->transform().Position(), to = point->transform().Position();
                    std::vector<glm::vec3> corners;
                    // A true result with some corners does not yet show arrival, so the last
                    // corner is measured against the point below.
                    ASSERT_TRUE(nav.CalculatePath(from, to, corners)) << tip->name;
                    ASSERT_FALSE(corners.empty());
                    const glm::vec3 end = corners.back();
                    const int level = point->GetComponent<CollectPoint>()->level;
                    // Distance on the ground only: an end 0.1 off in x and 0.2 off in z is about
                    // 0.22 away and passes, 0.2 off in both is about 0.28 and fails.
                    EXPECT_LT(glm::length(glm::vec2(end.x - to.x, end.z - to.z)), 0.25f)
                        << tip->name << ": level " << level << " point at local "
                        << point->transform().LocalPosition().x << ", " << point->transform().LocalPosition().z;
                    // Height is checked apart, so a path that ends right under or over the point
                    // still fails.
                    EXPECT_NEAR(end.y, to.y, 0.15f) << tip->name << ": level " << level;
                }
            // The tile is a child of the stage and gets no Destroy of its own.
            E().Destroy(&stage);
            Run(0.05);
        }
    }
}

}  // namespace
}  // namespace purr
