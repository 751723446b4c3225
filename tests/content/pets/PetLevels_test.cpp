// The pets' levels of detail: every body at every level is the same pet with fewer triangles, the
// same outline and box, the same colours and coat tiles, and its eyes in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/pets/PetBodies.h"
#include "platform/render/Camera.h"
#include "platform/render/LodGroup.h"
#include "platform/render/MeshRenderer.h"
#include "tests/content/pets/PetFixture.h"

namespace purr::testing {
namespace {

using platform::Bounds;
using platform::GameObject;
using platform::LodGroup;
using platform::MeshRenderer;

class PetLevelsTest : public PetFixture, public ::testing::WithParamInterface<int> {
  protected:
    static int Triangles(const LodGroup& lod) {
        int n = 0;
        for (const auto& r : lod.renderers) n += r->mesh->TriangleCount();
        return n;
    }
    static Bounds UvBox(const platform::Mesh& m) {
        Bounds b;
        for (const auto& v : m.vertices) b.Encapsulate(glm::vec3(v.uv, 0));
        return b;
    }
    static float Front(const MeshRenderer& r, const glm::mat4& toHead, glm::vec3 forward) {
        const glm::mat4 m = toHead * r.transform().LocalToWorld();
        float best = -1e9f;
        for (const auto& v : r.mesh->vertices)
            best = std::max(best, glm::dot(glm::vec3(m * glm::vec4(v.position, 1)), forward));
        return best;
    }
};

TEST_P(PetLevelsTest, EachLevelHasFewerTrianglesTheSameBoxAndTheSameLooks) {
    GameObject& pet = Spawn(GetParam());
    auto* lod = pet.GetComponent<LodGroup>();
    ASSERT_NE(lod, nullptr);
    ASSERT_EQ(lod->Level(), 0) << "a pet starts at its finest";
    ASSERT_FALSE(lod->renderers.empty());

    lod->Show(0);
    const int fine = Triangles(*lod);
    const Bounds fineBox = DrawnBounds(pet);
    std::vector<platform::MeshRef> fineMeshes;
    for (const auto& r : lod->renderers) fineMeshes.push_back(r->mesh);

    int previous = fine;
    for (int level = 1; level < LodGroup::kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        lod->Show(level);
        const int n = Triangles(*lod);
        EXPECT_LT(n, previous) << "each level is coarser than the one before";
        previous = n;
        // The drawn vertices fill nearly the same box, and the meshes still answer with the finest box.
        const Bounds box = DrawnBounds(pet);
        const glm::vec3 tolerance = fineBox.Size() * 0.04f;
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(box.min[a], fineBox.min[a], tolerance[a]) << "axis " << a;
            EXPECT_NEAR(box.max[a], fineBox.max[a], tolerance[a]) << "axis " << a;
        }
        for (std::size_t i = 0; i < lod->renderers.size(); ++i) {
            const MeshRenderer& r = *lod->renderers[i];
            const platform::Mesh& was = *fineMeshes[i];
            SCOPED_TRACE(r.gameObject().Name());
            ASSERT_NE(r.mesh, nullptr);
            EXPECT_GT(r.mesh->TriangleCount(), 0) << "no part vanishes";
            EXPECT_LE(r.mesh->TriangleCount(), was.TriangleCount());
            EXPECT_EQ(r.mesh->GetBounds().min, was.GetBounds().min);
            EXPECT_EQ(r.mesh->GetBounds().max, was.GetBounds().max);
            // Painted parts keep their colour; fur parts read the same stretch of their coat's tile.
            EXPECT_EQ(r.mesh->vertices.front().color, was.vertices.front().color);
            const Bounds uv = UvBox(*r.mesh), wasUv = UvBox(was);
            for (int a = 0; a < 2; ++a) {
                // Within a fiftieth of a tile: seams pin their triangles to the nearer side.
                EXPECT_GE(uv.min[a], wasUv.min[a] - 0.005f);
                EXPECT_LE(uv.max[a], wasUv.max[a] + 0.005f);
                EXPECT_GE(uv.Size()[a], wasUv.Size()[a] * 0.7f) << "the part spans its stretch of the tile";
            }
        }
    }
    EXPECT_GT(fine, 3 * previous) << "the coarsest level is worth having";
}

TEST_P(PetLevelsTest, ThePupilStaysInFrontOfTheIrisAndTheEyeOutsideTheSkullAtEveryLevel) {
    GameObject& pet = Spawn(GetParam());
    auto* lod = pet.GetComponent<LodGroup>();
    ASSERT_NE(lod, nullptr);
    auto named = [&](const std::string& name) -> MeshRenderer* {
        platform::Transform* t = Find(pet.transform(), name);
        return t ? t->Owner().GetComponent<MeshRenderer>() : nullptr;
    };
    MeshRenderer* iris = named("iris_R");
    MeshRenderer* pupil = named("pupil_R");
    MeshRenderer* eye = iris ? iris : named("eye_R");  // the smiling face's eyes are closed arcs
    MeshRenderer* skull = named("skull");
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(skull, nullptr);
    const glm::mat4 toHead = glm::inverse(skull->transform().LocalToWorld());
    // Straight out of the eye, in the head's space.
    const glm::vec3 forward =
        glm::normalize(glm::vec3(toHead * eye->transform().LocalToWorld() * glm::vec4(0, 0, 1, 0)));
    for (int level = 0; level < LodGroup::kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        lod->Show(level);
        if (pupil && iris) {
            EXPECT_GT(Front(*pupil, toHead, forward), Front(*iris, toHead, forward));
        }
        // The skull's surface under the eye stays behind the eye's front.
        const glm::mat4 eyeInHead = toHead * eye->transform().LocalToWorld();
        const glm::vec3 eyeAt(eyeInHead[3]);
        float skullThere = -1e9f;
        const glm::mat4 skullInHead = toHead * skull->transform().LocalToWorld();
        for (const auto& v : skull->mesh->vertices) {
            const glm::vec3 p(skullInHead * glm::vec4(v.position, 1));
            const glm::vec3 off = p - eyeAt - forward * glm::dot(p - eyeAt, forward);
            if (glm::length(off) < 0.01f) skullThere = std::max(skullThere, glm::dot(p, forward));
        }
        EXPECT_GT(Front(*eye, toHead, forward), skullThere);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PetLevelsTest, ::testing::Range(0, 12));

// The game's own cameras: near, across the yard and far away, with the group choosing as it goes.
class PetLevelChoiceTest : public PetFixture {};

TEST_F(PetLevelChoiceTest, APetGoesCoarserAsItWalksAwayAndFinerAsItComesBack) {
    GameObject& cam = engine.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<platform::Camera>();
    camera.fieldOfView = 64.0f;
    cam.transform().SetPosition({0, 0.1f, 0});  // level with the pet's middle
    GameObject& pet = Spawn(0);
    auto* lod = pet.GetComponent<LodGroup>();
    ASSERT_NE(lod, nullptr);
    // A grown cat about 0.38 m across under a 64° lens: finest within about 0.9 m, the coarsest past
    // about 2.5 m, and each way back only a little nearer than where it left.
    const struct {
        float distance;
        int level;
    } walk[] = {{0.5f, 0},  {0.8f, 0}, {1.5f, 1}, {2.3f, 1}, {3.0f, 2},
                {12.0f, 2}, {2.3f, 2}, {2.0f, 1}, {0.8f, 1}, {0.6f, 0}};
    for (const auto& w : walk) {
        pet.transform().SetPosition({0, 0, w.distance});
        Run(kStep);
        EXPECT_EQ(lod->Level(), w.level) << "at " << w.distance << " m";
        for (const auto& r : lod->renderers)
            ASSERT_NE(r->shadowMesh, nullptr) << "the shadow map draws it coarse";
    }
    // A narrow lens brings a far pet close: the pet camera and the shop's preview see it finest.
    pet.transform().SetPosition({0, 0, 3.0f});
    camera.fieldOfView = 12.0f;
    Run(kStep);
    EXPECT_EQ(lod->Level(), 0);
}

}  // namespace
}  // namespace purr::testing
