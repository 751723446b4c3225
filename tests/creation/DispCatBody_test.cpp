// The display pet on the stand of the shop and the dress-up editor.
#include <gtest/gtest.h>

#include "content/pets/PetBodies.h"
#include "creation/DispCatBody.h"
#include "pet/AssetContainer.h"
#include "pet/CatAnim.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

// Sets up display stands by hand in a running game and checks which pet each one shows and what
// undressing it changes. Each stand reads the pet records in the shared store, so these are
// written first. The pet on show follows the stored locked index at the moment SetCat runs.
class DispCatBodyTest : public testing::GameFixture {
protected:
    // Returns the stand still empty: the test calls SetCat itself, after it has stored the index
    // that stand should show.
    DispCatBody& MakeStand(const std::string& name) {
        auto& o = Host().engine().CreateGameObject(name);
        auto& assets = o.AddComponent<AssetContainer>();
        assets.catBodies = PetBodyTemplates();
        o.AddComponent<CatAnim>();
        auto& disp = o.AddComponent<DispCatBody>();
        disp.assetContainer = &assets;
        return disp;
    }
};

TEST_F(DispCatBodyTest, ADogStandsFurtherForwardAndNakedKeepsTheRecord) {
    StartGame();
    SaveMethodCat::SaveShape(0, 1);
    SaveMethodCat::SaveShape(1, 7);
    SaveMethodCat::SaveHat(1, 0);
    SaveMethodCat::SaveCollar(1, 2);
    Store().SetInt("CAT_INDEX_LAST", 1);

    auto& catStand = MakeStand("catStand");
    SaveMethod::SaveLockedCatIndex(0);
    catStand.SetCat();
    auto& dogStand = MakeStand("dogStand");
    SaveMethod::SaveLockedCatIndex(1);
    dogStand.SetCat();
    ASSERT_NE(catStand.body, nullptr);
    ASSERT_NE(dogStand.body, nullptr);
    // Both stands are built the same way, so the difference in local z comes from the pets shown,
    // shape 7 against shape 1.
    EXPECT_FLOAT_EQ(dogStand.body->transform().LocalPosition().z - catStand.body->transform().LocalPosition().z,
                    DispCatBody::kDogForward);
    EXPECT_EQ(dogStand.catIndex, 1);

    ASSERT_NE(dogStand.catBody, nullptr);
    // Hat 0 is a real hat and gives one child under hatParent, so 0 must not be read as bare.
    EXPECT_EQ(dogStand.catBody->hatParent->ChildCount(), 1);
    EXPECT_TRUE(dogStand.catBody->ring->ActiveSelf());
    dogStand.Naked();
    EXPECT_EQ(dogStand.catBody->hatParent->ChildCount(), 0);
    EXPECT_FALSE(dogStand.catBody->ring->ActiveSelf());
    EXPECT_EQ(SaveMethodCat::GetHat(1), 0) << "trying things on stores nothing";
    EXPECT_EQ(SaveMethodCat::GetCollar(1), 2);
}

}  // namespace
}  // namespace purr
