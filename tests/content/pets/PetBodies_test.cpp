// The twelve bodies: each one a complete CatBody on a rig with every bone, at a pet's size with its
// feet on the floor, its points where the game expects them, and every fur part taking the coat.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/pets/PetBodies.h"
#include "core/ResData.h"
#include "pet/CatBody.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HeadGaze.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/resources/Resources.h"
#include "tests/content/pets/PetFixture.h"

namespace purr::testing {
namespace {

using platform::GameObject;
using platform::Transform;

// What the tests expect of one body. The index serves both as the place in PetBodyTemplates and as
// the number given to Spawn.
struct Shape {
    int index;
    const char* name;
    CatBody::Type type;
};
// Cats take 0 to 5 and dogs 6 to 11. The names double as the ends of the resource paths and as
// test names, for which gtest wants them unique and made of letters and digits.
constexpr Shape kShapes[] = {{0, "CatShort", CatBody::Type::Cat},    {1, "CatMiddle", CatBody::Type::Cat},
                             {2, "CatLong", CatBody::Type::Cat},     {3, "CatFlatEar", CatBody::Type::Cat},
                             {4, "CatShortEar", CatBody::Type::Cat}, {5, "CatSmile", CatBody::Type::Cat},
                             {6, "DogEar", CatBody::Type::Dog},      {7, "DogMiddle", CatBody::Type::Dog},
                             {8, "DogNose", CatBody::Type::Dog},     {9, "DogShibaA", CatBody::Type::Dog},
                             {10, "DogShibaB", CatBody::Type::Dog},  {11, "DogCorgi", CatBody::Type::Dog}};

// PetFixture is already a test fixture, as the TEST_F at the end uses it, so only the parameter
// interface is added; TestWithParam would bring in a second Test base.
class BodyTest : public PetFixture, public ::testing::WithParamInterface<Shape> {};

TEST_P(BodyTest, TheTemplateSitsAtItsShapeUnderItsNameAndBothResourcePaths) {
    const Shape s = GetParam();
    // An ASSERT, because the next line indexes the list without a check of its own.
    ASSERT_EQ(PetBodyTemplates().size(), 12u);
    const auto& body = PetBodyTemplates()[static_cast<size_t>(s.index)];
    EXPECT_EQ(body->name, s.name);
    // Compared as pointers: both paths must lead to the very template in the list, so that a
    // change to it reaches both.
    EXPECT_EQ(platform::Resources::Load<platform::Prefab>(std::string("CatBody/") + s.name), body);
    EXPECT_EQ(platform::Resources::Load<platform::Prefab>(std::string("CatBody/Online_") + s.name), body);
}

TEST_P(BodyTest, EveryFieldOfTheCatBodyIsFilledAndTheSpeciesIsRight) {
    const Shape s = GetParam();
    GameObject& pet = Spawn(s.index);
    auto* body = pet.GetComponent<CatBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->type, s.type);
    // Checked apart from the loop below, which would pass without looking at anything if the list
    // were empty.
    EXPECT_FALSE(body->smr.empty());
    for (auto* r : body->smr) EXPECT_NE(r, nullptr);
    EXPECT_NE(body->spine, nullptr);
    EXPECT_NE(body->blobShadow, nullptr);
    EXPECT_NE(body->hatParent, nullptr);
    EXPECT_NE(body->backParent, nullptr);
    EXPECT_NE(body->glassParent, nullptr);
    EXPECT_NE(body->ring, nullptr);
    EXPECT_NE(body->ringMR, nullptr);
    EXPECT_NE(body->exclamation, nullptr);
    EXPECT_NE(body->headCol, nullptr);
    EXPECT_NE(body->frontPoint, nullptr);
    EXPECT_EQ(body->wingAnim, nullptr) << "no back item is worn yet";
    // The checks so far are EXPECTs, so one run names every empty field. From here on the pointers
    // are followed, and a missing one would crash the whole test program.
    if (HasFailure()) return;

    EXPECT_EQ(body->spine->transform().Parent(), &pet.transform()) << "the spine is the skeleton's root";
    EXPECT_EQ(body->spine->Name(), "spine");
    EXPECT_EQ(&body->ringMR->gameObject(), body->ring) << "the collar's renderer is the collar";
    EXPECT_FALSE(body->exclamation->ActiveSelf()) << "the sign waits until a trick is learned";
    EXPECT_NE(body->blobShadow->GetComponent<platform::BlobShadow>(), nullptr);
    EXPECT_EQ(body->headCol->Tag(), "Head");
    auto* sphere = body->headCol->GetComponent<platform::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->IsTrigger()) << "the head is seen, it pushes nothing";
    Transform* head = Find(pet.transform(), "head");
    ASSERT_NE(head, nullptr);
    for (Transform* point : {&body->headCol->transform(), body->hatParent, body->glassParent})
        EXPECT_TRUE(point->IsChildOf(*head)) << point->Owner().Name() << " follows the head";
    EXPECT_TRUE(body->backParent->IsChildOf(body->spine->transform()));
    auto* animator = pet.GetComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_NE(animator->Controller(), nullptr);
    auto* gaze = pet.GetComponent<platform::HeadGaze>();
    ASSERT_NE(gaze, nullptr);
    // The gaze has to turn the same head bone that carries the hat, the glasses and the head's
    // collider; another transform would leave them behind.
    EXPECT_EQ(gaze->head, head);
}

TEST_P(BodyTest, EveryBoneOfTheRigIsThere) {
    GameObject& pet = Spawn(GetParam().index);
    for (std::string_view bone : pets::kBodyBones) EXPECT_NE(Find(pet.transform(), bone), nullptr) << bone;
}

TEST_P(BodyTest, AGrownPetIsPetSizedFacesForwardAndStandsOnTheFloor) {
    GameObject& pet = Spawn(GetParam().index);
    // The bounds are in world space, so the floor is y = 0 and each limit below is a size the pet
    // has in the scene. The ranges are wide enough for twelve different shapes; only the feet are
    // held tightly, to 0.004.
    const platform::Bounds b = DrawnBounds(pet);
    EXPECT_NEAR(b.min.y, 0.0f, 0.004f) << "feet on the floor";
    EXPECT_GT(b.max.y, 0.16f);
    EXPECT_LT(b.max.y, 0.26f) << "about 0.2 to the ears";
    EXPECT_GT(b.Size().z, 0.22f);
    EXPECT_LT(b.Size().z, 0.42f) << "about 0.3 long";
    EXPECT_LT(b.Size().x, 0.2f);
    Transform* head = Find(pet.transform(), "head");
    ASSERT_NE(head, nullptr);
    EXPECT_GT(head->Position().z, 0.05f) << "the head is at the front, along +z";
}

TEST_P(BodyTest, TheFrontPointIsJustAheadOfTheNoseAndTheSignAboveTheHead) {
    GameObject& pet = Spawn(GetParam().index);
    auto* body = pet.GetComponent<CatBody>();
    const platform::Bounds b = DrawnBounds(pet);
    const glm::vec3 front = body->frontPoint->Position();
    // The point lies on the floor less than 0.1 ahead of the foremost drawn part: if the nose ends
    // at z = 0.15, it must be between 0.15 and 0.25.
    EXPECT_GT(front.z, b.max.z);
    EXPECT_LT(front.z, b.max.z + 0.1f);
    EXPECT_NEAR(front.y, 0.0f, 1e-4f);
    // The sign is off when a pet is spawned. The bounds were taken before it is switched on, so it
    // cannot raise the very top it is compared with.
    body->exclamation->SetActive(true);
    EXPECT_GT(body->exclamation->transform().Position().y, b.max.y) << "over the ears, not in them";
}

TEST_P(BodyTest, TheWearPointsSitOnTheHeadInFrontOfTheEyesAndOnTheBack) {
    GameObject& pet = Spawn(GetParam().index);
    auto* body = pet.GetComponent<CatBody>();
    Transform* head = Find(pet.transform(), "head");
    ASSERT_NE(head, nullptr);
    const glm::vec3 h = head->Position();
    EXPECT_GT(body->hatParent->Position().y, h.y + 0.03f) << "on top of the skull";
    EXPECT_GT(body->glassParent->Position().z, h.z + 0.03f) << "in front of the face";
    EXPECT_NEAR(body->glassParent->Position().x, 0.0f, 1e-4f);
    Transform* iris = Find(pet.transform(), "iris_R");
    // Not every body needs a part named iris_R; the eye itself then gives the height.
    if (!iris) iris = Find(pet.transform(), "eye_R");
    ASSERT_NE(iris, nullptr);
    EXPECT_NEAR(body->glassParent->Position().y, iris->Position().y, 0.01f) << "at eye height";
    // The back point is compared with the spine bone's own height, so it only has to lie above the
    // bone, wherever along the back it sits.
    const float spineTop = body->spine->transform().Position().y;
    EXPECT_GT(body->backParent->Position().y, spineTop) << "on the back, not in the belly";
}

TEST_P(BodyTest, EveryPartThatDrawsWithTheCoatChangesWithIt) {
    GameObject& pet = Spawn(GetParam().index);
    auto* body = pet.GetComponent<CatBody>();
    // The coat the pet spawned with, read from the first fur part. It is kept here because
    // SetJelly below replaces it, and the search for other parts that wear it needs the old one.
    const auto before = body->smr.front()->material;
    std::set<platform::MeshRenderer*> fur(body->smr.begin(), body->smr.end());
    // Looks for the opposite mistake to a wrong entry in the list: a part that wears the coat but
    // is missing from smr. Such a part would not be among those checked after the change, so it
    // has to be found before it, while it can still be told by its material.
    for (auto* r : pet.GetComponentsInChildren<platform::MeshRenderer>(true))
        if (r->material == before) {
            EXPECT_TRUE(fur.count(r)) << r->gameObject().Name() << " keeps the old coat";
        }
    body->SetJelly(0);
    // The pointers are compared, so each part must use the material that ResData hands out, not an
    // equal copy.
    for (auto* r : body->smr) EXPECT_EQ(r->material.get(), ResData::GetJellyMat(0).get());
}

// The last argument turns each parameter into the end of its test's name, so a failure reads
// Shapes/BodyTest and the check, then CatShort instead of a bare number.
INSTANTIATE_TEST_SUITE_P(Shapes, BodyTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PetFixture, TheSilhouettesTellTheShapesApart) {
    struct Measures {
        float hips;   // height of the spine: how long the legs are
        float torso;  // length of the body without head and tail
        float muzzle; // how far the nose reaches ahead of the skull's centre
        float reach;  // nose to tail tip
    };
    // Every call spawns another pet into the same scene. The searches start from that pet's own
    // transform, so they cannot pick up a bone of an earlier one. The hip height is a world
    // position and thus counts from the floor.
    auto measure = [&](int shape) {
        GameObject& pet = Spawn(shape);
        const auto* torso = Find(pet.transform(), "torso")->Owner().GetComponent<platform::MeshRenderer>();
        return Measures{Find(pet.transform(), "spine")->Position().y, torso->WorldBounds().Size().z,
                        Find(pet.transform(), "nose")->Position().z - Find(pet.transform(), "head")->Position().z,
                        DrawnBounds(pet).Size().z};
    };
    // The middle cat and the middle dog are the yardsticks; the others are judged by how far they
    // differ from the one of their own species.
    const Measures shortCat = measure(0), middleCat = measure(1), longCat = measure(2), middleDog = measure(7), nose = measure(8),
                   corgi = measure(11);
    // Each comparison asks for a margin, not just for less or more, so that the difference can be
    // seen: 0.012 is about 6 percent of a pet that stands 0.2 high.
    EXPECT_LT(shortCat.hips, middleCat.hips - 0.012f) << "short legs";
    EXPECT_GT(longCat.torso, middleCat.torso + 0.04f) << "a long body";
    EXPECT_GT(longCat.reach, middleCat.reach + 0.06f) << "and a long tail";
    EXPECT_LT(corgi.hips, middleDog.hips - 0.03f) << "very short legs";
    EXPECT_GT(corgi.torso, middleDog.torso + 0.03f) << "a long body";
    EXPECT_GT(nose.muzzle, middleDog.muzzle + 0.02f) << "the long muzzle";
    EXPECT_GT(middleDog.muzzle, middleCat.muzzle + 0.02f) << "dogs have a snout";
}

}  // namespace
}  // namespace purr::testing
