// Spawning the stored pets and dressing their bodies.
#include <gtest/gtest.h>

#include "core/ResData.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "pet/CatGenerator.h"
#include "pet/CatParameter.h"
#include "pet/CatSetter_Play.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Stores.h"
#include "play/AssetContainer_Play.h"
#include "play/LockOnManager.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using platform::GameObject;
using platform::Prefab;
using platform::Resources;

// A body with the attachment points a real one has, and nothing to draw.
std::shared_ptr<const Prefab> BareBody(const std::string& name, CatBody::Type type) {
    // The lambda takes type by value because the prefab keeps it and builds bodies after this
    // function has returned. Each attachment point is a separate child object, so a test can count
    // what hangs on one without the others getting in the way.
    return std::make_shared<Prefab>(Prefab{name, [type](GameObject& root) {
                                               auto& e = root.engine();
                                               auto& body = root.AddComponent<CatBody>();
                                               body.type = type;
                                               body.hatParent = &e.CreateGameObject("hat", &root.transform()).transform();
                                               body.backParent = &e.CreateGameObject("back", &root.transform()).transform();
                                               body.glassParent = &e.CreateGameObject("glass", &root.transform()).transform();
                                               body.ring = &e.CreateGameObject("ring", &root.transform());
                                           }});
}

// Builds a small scene by hand and wires the generator to it. SetUp stops short of spawning: a
// test first writes its pets with StorePets and then calls Init, which reads them back from the
// store.
class PetSpawnTest : public testing::GameFixture {
protected:
    void SetUp() override {
        StartGame();
        auto& e = Host().engine();
        auto& scene = e.CreateGameObject("Scene");
        container = &scene.AddComponent<AssetContainer_Play>();
        lockOn = &scene.AddComponent<LockOnManager>();
        // The position in catBodies is the shape number, so shapes 0 to 5 are cats and 6 to 11 are
        // dogs.
        for (int shape = 0; shape < 12; ++shape)
            container->catBodies.push_back(
                BareBody("Body" + std::to_string(shape), shape < 6 ? CatBody::Type::Cat : CatBody::Type::Dog));
        generator = &e.CreateGameObject("CatGenerator").AddComponent<CatGenerator>();
        generator->assetContainer_Play = container;
        generator->lockOnManager = lockOn;
        generator->holderTemplate = std::make_shared<Prefab>(Prefab{"CatHolder", [](GameObject& h) {
            h.AddComponent<CatSetter_Play>();
            h.AddComponent<CatParameter>();
            h.AddComponent<CatAnim>();
        }});
        // The cap's own scale is not 1, so a dog's factor has to multiply it; a body that simply
        // set the scale would fail the hat test.
        Resources::Register<Prefab>(ResData::HatPath(0), std::make_shared<Prefab>(Prefab{"BaseballCap", [](GameObject& o) {
            o.transform().SetLocalScale(glm::vec3(1.2f));
        }}));
        // With no build function the wings come without an animator, which the back test relies
        // on.
        Resources::Register<Prefab>(ResData::BackPath(0), std::make_shared<Prefab>(Prefab{"Wing4White", nullptr}));
    }
    void TearDown() override {
        // The prefabs were registered through static calls, not in this fixture, so they are taken
        // out under the same paths.
        Resources::Unregister<Prefab>(ResData::HatPath(0));
        Resources::Unregister<Prefab>(ResData::BackPath(0));
    }
    // Writes just the shape of each pet and leaves the rest of its record missing.
    void StorePets(std::initializer_list<int> shapes, int locked) {
        int i = 0;
        for (int shape : shapes) SaveMethodCat::SaveShape(i++, shape);
        // After the loop i is the number of pets, so {1, 6, 5} fills indexes 0 to 2 and stores 2
        // as the last one.
        Store().SetInt("CAT_INDEX_LAST", i - 1);
        SaveMethod::SaveLockedCatIndex(locked);
    }
    CatBody& BodyOf(int index) {
        // Usable after Init, once the holder's setter has its body; an index past the spawned pets
        // throws from at().
        return *generator->cats.at(static_cast<size_t>(index))->GetComponent<CatSetter_Play>()->catBody;
    }

    AssetContainer_Play* container = nullptr;
    LockOnManager* lockOn = nullptr;
    CatGenerator* generator = nullptr;
};

TEST_F(PetSpawnTest, StoredPetsSpawnInIndexOrderWithTheirBodiesAndTheLockedOneSelected) {
    // Shapes 5 and 6 sit on either side of the cat and dog boundary. Locking the last pet means
    // that a selection falling back to the first would be noticed.
    StorePets({1, 6, 5}, 2);
    generator->Init();
    ASSERT_EQ(generator->cats.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(generator->cats[i]->Name(), "CatHolder(Clone)");
        EXPECT_EQ(generator->cats[i]->GetComponent<CatParameter>()->catIndex, i);
        EXPECT_EQ(BodyOf(i).catIndex, i);
        EXPECT_EQ(BodyOf(i).gameObject().transform().Parent(), &generator->cats[i]->transform());
    }
    EXPECT_FALSE(BodyOf(0).IsDog());
    EXPECT_TRUE(BodyOf(1).IsDog()) << "shape 6 is a dog";
    EXPECT_FALSE(BodyOf(2).IsDog()) << "shape 5 is a cat";
    EXPECT_EQ(lockOn->lockedCat, generator->cats[2]);
    EXPECT_EQ(SaveMethodCat::GetVoice(1), 19) << "missing record keys are made before the body reads them";
}

TEST_F(PetSpawnTest, LockedIndexBeyondTheLastPetIsResetAndFlushed) {
    // Three pets end at index 2, so a locked index of 5 points at nobody and has to fall back to
    // 0.
    StorePets({1, 2, 3}, 5);
    generator->Init();
    EXPECT_EQ(SaveMethod::GetLockedCatIndex(), 0);
    EXPECT_EQ(lockOn->lockedCat, generator->cats[0]);
    // Flushed at once: a second connection already sees it.
    platform::Storage other(Store().File());
    // The default of -1 keeps a missing key from passing as the expected 0.
    EXPECT_EQ(other.GetInt("CAT_INDEX_LOCKED", -1), 0);
}

TEST_F(PetSpawnTest, HatsSitOncePerBodyAndAreSmallerOnDogs) {
    StorePets({1, 7}, 0);
    generator->Init();
    CatBody& cat = BodyOf(0);
    CatBody& dog = BodyOf(1);
    cat.SetHat(0);
    cat.SetHat(0);
    dog.SetHat(0);
    // No frame has run yet, so the first hat must leave the parent at once, even though the object
    // itself lives on until the frame ends.
    ASSERT_EQ(cat.hatParent->ChildCount(), 1) << "a second hat replaces the first";
    ASSERT_EQ(dog.hatParent->ChildCount(), 1);
    const float catScale = cat.hatParent->GetChild(0)->LocalScale().x;
    const float dogScale = dog.hatParent->GetChild(0)->LocalScale().x;
    EXPECT_FLOAT_EQ(catScale, 1.2f);
    // 1.2 times 0.95 gives 1.14 for the dog, while the cat keeps the prefab's 1.2.
    EXPECT_FLOAT_EQ(dogScale, 1.2f * 0.95f);
    cat.SetHat(-1);
    EXPECT_EQ(cat.hatParent->ChildCount(), 0);
    // Three caps were made, two for the cat and one for the dog. The frame has to finish before
    // the cat's two disappear from the engine's object list.
    Run(1.0 / 60);
    int hats = 0;
    for (auto& o : Host().engine().Objects()) hats += o->Name() == "BaseballCap(Clone)";
    EXPECT_EQ(hats, 1) << "the hats taken off are gone once the frame ends; the dog's stays";
}

TEST_F(PetSpawnTest, BackWithoutItsOwnAnimatorLeavesNoWingsToFlapAndIntPropsApply) {
    StorePets({1}, 0);
    generator->Init();
    CatBody& body = BodyOf(0);
    body.SetBack(0);
    EXPECT_EQ(body.backParent->ChildCount(), 1);
    EXPECT_EQ(body.wingAnim, nullptr);
    body.SwitchWingAnim(true);  // nothing to do, nothing to break

    // Hat 0 puts the cap on, while -1 removes the wings set above and switches the collar's ring
    // off.
    body.SetFromIntProps({9, 9, 9, /*hair*/ 2, /*hat*/ 0, /*collar*/ -1, /*back*/ -1, /*glasses*/ -1});
    EXPECT_EQ(body.hatParent->ChildCount(), 1);
    EXPECT_EQ(body.backParent->ChildCount(), 0);
    EXPECT_FALSE(body.ring->ActiveSelf());
    // Two entries end before the hat's place in the table, so the cap from the previous call must
    // stay.
    body.SetFromIntProps({1, 2});  // a short table changes nothing
    EXPECT_EQ(body.hatParent->ChildCount(), 1);
}

}  // namespace
}  // namespace purr
