// Levels of detail: which level a screen share picks, coming from each side of a boundary, and a
// group on a real camera swapping its renderers' meshes while keeping the finest mesh's box.
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/LodGroup.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

using namespace purr::platform;

namespace {

TEST(LodChoice, NearMiddleAndFarPickFineMiddleAndCoarseWithHysteresisAtEachBoundary) {
    LodGroup::Thresholds t;
    t.coarser = {0.3f, 0.1f};
    t.hysteresis = 0.2f;  // back to fine above 0.36, back to middle above 0.12
    const struct {
        float share;
        int from, want;
    } cases[] = {
        {1.0f, 0, 0},  {0.5f, 2, 0},  {0.31f, 0, 0},  // near
        {0.29f, 0, 1}, {0.2f, 0, 1},  {0.2f, 2, 1},   // middle
        {0.05f, 0, 2}, {0.09f, 1, 2}, {0.0f, 1, 2},   // far, also straight from fine
        {0.33f, 1, 1}, {0.37f, 1, 0}, {0.35f, 0, 0},  // hysteresis round 0.3: stays where it was
        {0.11f, 2, 2}, {0.13f, 2, 1}, {0.11f, 1, 1},  // and round 0.1
        {0.5f, -3, 0}, {0.05f, 9, 2},                 // a level out of range is brought in
    };
    for (const auto& c : cases)
        EXPECT_EQ(LodGroup::Choose(c.share, c.from, t), c.want) << c.share << " from " << c.from;
}

TEST(LodChoice, ASharePacingAtABoundaryDoesNotFlicker) {
    const LodGroup::Thresholds t;
    int level = 0, changes = 0;
    for (int i = 0; i < 200; ++i) {
        const float share = t.coarser[0] * (1.0f + 0.05f * ((i % 2) ? 1.0f : -1.0f));  // 5 % to either side
        const int next = LodGroup::Choose(share, level, t);
        changes += next != level;
        level = next;
    }
    EXPECT_EQ(changes, 1);
}

class LodGroupTest : public ::testing::Test {
  protected:
    ManualClock clock;
    Engine engine{clock, 1};

    static MeshRef Tri(float size, int copies) {
        Mesh m;
        for (int i = 0; i < copies; ++i) {
            const auto base = static_cast<std::uint32_t>(m.vertices.size());
            m.vertices.push_back({{0, 0, 0}});
            m.vertices.push_back({{size, 0, 0}});
            m.vertices.push_back({{0, size, 0}});
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
        }
        m.RecalculateBounds();
        return std::make_shared<const Mesh>(std::move(m));
    }
};

TEST_F(LodGroupTest, TheGroupFollowsTheCameraKeepsTheBoxAndNeverChoosesWithoutACamera) {
    const MeshRef fine = Tri(1.0f, 8);
    int made[LodGroup::kLevels] = {};
    auto set = std::make_shared<LodGroup::Set>([&](int level) {
        ++made[level];
        if (level == 0) return std::vector<MeshRef>{fine};
        Mesh m = *Tri(0.9f, 8 >> level);
        m.SetBounds(fine->GetBounds());
        return std::vector<MeshRef>{std::make_shared<const Mesh>(std::move(m))};
    });
    GameObject& thing = engine.CreateGameObject("Thing");
    auto& r = thing.AddComponent<MeshRenderer>(fine, std::make_shared<Material>());
    auto& lod = thing.AddComponent<LodGroup>();
    lod.set = set;
    lod.renderers = {&r};
    lod.radius = 0.5f;

    // Nobody looks: the finest stays, as drawn in a picture.
    thing.transform().SetPosition({0, 0, 100});
    engine.Step(0.016f);
    EXPECT_EQ(lod.Level(), 0);
    EXPECT_EQ(r.mesh, fine);
    ASSERT_NE(r.shadowMesh, nullptr);
    EXPECT_EQ(r.shadowMesh->TriangleCount(), 2) << "the shadow map takes the coarsest";

    GameObject& cam = engine.CreateGameObject("Cam");
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 90.0f;  // share = radius / distance
    const struct {
        float z;
        int level, triangles;
    } steps[] = {{1.0f, 0, 8}, {2.0f, 1, 4}, {100.0f, 2, 2}, {1.1f, 0, 8}};
    for (const auto& s : steps) {
        thing.transform().SetPosition({0, 0, s.z});
        engine.Step(0.016f);
        EXPECT_EQ(lod.Level(), s.level) << s.z;
        EXPECT_EQ(r.mesh->TriangleCount(), s.triangles) << s.z;
        EXPECT_EQ(r.WorldBounds().max, fine->GetBounds().Transformed(thing.transform().LocalToWorld()).max);
    }
    EXPECT_EQ(made[0], 1);
    EXPECT_EQ(made[1], 1) << "each level is made once and kept";
    EXPECT_EQ(made[2], 1);

    // Half the screen's height for this camera halves the share; a second, closer camera wins.
    thing.transform().SetPosition({0, 0, 1.0f});
    camera.rect = {0, 0, 1, 0.5f};
    engine.Step(0.016f);
    EXPECT_EQ(lod.Level(), 1);
    // A close-up camera asks for more detail than its lens alone would give.
    camera.detailBias = 2.0f;
    engine.Step(0.016f);
    EXPECT_EQ(lod.Level(), 0);
    camera.detailBias = 1.0f;
    engine.Step(0.016f);
    EXPECT_EQ(lod.Level(), 1);
    GameObject& near = engine.CreateGameObject("Near");
    near.AddComponent<Camera>().fieldOfView = 90.0f;
    near.transform().SetPosition({0, 0, 0.6f});
    engine.Step(0.016f);
    EXPECT_EQ(lod.Level(), 0);
    // Every camera off: the level stays as it was.
    near.SetActive(false);
    cam.SetActive(false);
    thing.transform().SetPosition({0, 0, 100});
    engine.Step(0.016f);
    EXPECT_EQ(lod.Level(), 0);
}

TEST_F(LodGroupTest, ARendererDestroyedBeforeItsGroupIsSkipped) {
    const MeshRef fine = Tri(1.0f, 2), coarse = Tri(1.0f, 1);
    auto set = std::make_shared<LodGroup::Set>([&](int level) {
        return std::vector<MeshRef>{level ? coarse : fine, level ? coarse : fine};
    });
    GameObject& thing = engine.CreateGameObject("Thing");
    GameObject& part = engine.CreateGameObject("Part", &thing.transform());
    auto& kept = thing.AddComponent<MeshRenderer>(fine, std::make_shared<Material>());
    auto& lod = thing.AddComponent<LodGroup>();
    lod.set = set;
    lod.renderers = {&part.AddComponent<MeshRenderer>(fine, std::make_shared<Material>()), &kept};
    engine.Step(0.016f);
    engine.Destroy(&part);
    engine.Step(0.016f);
    lod.Show(2);
    EXPECT_EQ(kept.mesh, coarse);
}

}  // namespace
