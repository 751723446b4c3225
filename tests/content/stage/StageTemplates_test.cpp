// The stage's templates carry what the pets' logic looks for.
#include <gtest/gtest.h>

#include "content/items/Items.h"
#include "content/stage/Stage.h"
#include "core/ItemData_Place.h"
#include "core/ResData.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "play/ItemSlotHolder.h"
#include "play/LocationBase.h"
#include "play/StrollItem.h"

namespace purr {
namespace {

using platform::GameObject;
using platform::Prefab;
using platform::Resources;

// Checks that the registered templates spawn into objects with the components and references the
// play code looks up. The constructor builds the engine on a manual clock, then registers the item
// records and the stage templates, so a test can load by path straight away. Spawn is the shared
// way from a path to a live object. One test follows the catalogue entries through their records
// to their prefabs; the other spawns the two location bases, checks their slots and bakes them.
class StageTemplatesTest : public ::testing::Test {
  protected:
    StageTemplatesTest() : e(clock) {
        RegisterItemRecords();
        stage::RegisterStageTemplates();
    }
    GameObject& Spawn(const std::string& path) {
        const auto prefab = Resources::Load<Prefab>(path);
        EXPECT_NE(prefab, nullptr) << path;
        return e.Instantiate(*prefab);
    }

    // Declared before the engine because the engine is constructed from it: members are built in
    // declaration order and destroyed in reverse.
    platform::ManualClock clock;
    platform::Engine e;
};

TEST_F(StageTemplatesTest, EveryCatalogueItemSpawnsWithTheTagAndPartsItsKindNeeds) {
    for (const PlaceItemEntry& entry : PlaceItemEntries()) {
        const std::string path =
            (entry.fixed ? ResData::path_placeItemFixed : ResData::path_placeItemUnfixed) +
            std::to_string(entry.id);
        // Two lookups are chained here: the catalogue id leads to the record, and the record's
        // prefab field is itself the path that Spawn loads.
        const auto record = Resources::Load<ItemData_Place>(path);
        ASSERT_NE(record, nullptr) << path;
        GameObject& item = Spawn(record->prefab);
        const std::string what = entry.name;
        EXPECT_EQ(item.Name(), entry.name + "(Clone)");
        // Furniture that only strolls visit still carries a tag, so it can be found.
        EXPECT_EQ(item.Tag(), entry.tag == "Untagged" ? "PlaceItem" : entry.tag) << what;
        auto* stroll = item.GetComponent<StrollItem>();
        // Compared both ways, so an item not marked as a stroll item fails if it carries the
        // component.
        EXPECT_EQ(stroll != nullptr, entry.strollItem) << what;
        if (stroll) {
            ASSERT_NE(stroll->strollSpace, nullptr) << what;
            const glm::vec3 size = stroll->strollSpace->LocalScale();
            // The floor of 0.05 catches a stroll area left flat or almost flat along the ground;
            // its height is not checked.
            EXPECT_GT(size.x, 0.05f) << what;
            EXPECT_GT(size.z, 0.05f) << what;
        }
        auto* placed = item.GetComponent<PlaceItem>();
        ASSERT_NE(placed, nullptr) << what;
        ASSERT_NE(placed->content, nullptr) << what;
        EXPECT_EQ(item.GetComponent<PlaceItemFixed>() != nullptr, entry.fixed) << what;
        if (entry.tag == "ScratchPole") {
            EXPECT_NE(placed->content, &item) << what << ": the pole, not the base";
        }
        if (entry.tag == "Ball") {
            EXPECT_NE(item.GetComponent<platform::SphereCollider>(), nullptr) << what;
            auto* rb = item.GetComponent<platform::Rigidbody>();
            ASSERT_NE(rb, nullptr) << what;
            // A kinematic body ignores forces, so a ball that had one could not be knocked about.
            EXPECT_FALSE(rb->IsKinematic()) << what;
        }
    }
}

TEST_F(StageTemplatesTest, BothLocationsHaveSixteenSlotsOnTheStageAndAWalkableHolder) {
    for (const char* path : {"LocationBase/Yard", "LocationBase/Room"}) {
        GameObject& base = Spawn(path);
        auto* location = base.GetComponent<LocationBase>();
        ASSERT_NE(location, nullptr) << path;
        ASSERT_NE(location->itemSlotHolder, nullptr) << path;
        ASSERT_EQ(location->itemSlotHolder->slots.size(), 16u) << path;
        for (platform::Transform* slot : location->itemSlotHolder->slots) {
            ASSERT_NE(slot, nullptr);
            // Position is the world position, so the limit of 2.82 on each side of the origin
            // covers the base's own offset too. Height is left free.
            EXPECT_LE(std::abs(slot->Position().x), 2.82f) << path;
            EXPECT_LE(std::abs(slot->Position().z), 2.82f) << path;
        }
        ASSERT_NE(location->bakeObjHolder, nullptr) << path;
        EXPECT_TRUE(location->Bake()) << path;
        EXPECT_EQ(location->ceiling != nullptr, std::string(path) == "LocationBase/Room") << path;
        e.Destroy(&base);
        // One frame runs after Destroy so that the Yard's base is cleared away before the Room's
        // is spawned and baked.
        e.Step(1.0f / 60.0f);
    }
}

}  // namespace
}  // namespace purr
