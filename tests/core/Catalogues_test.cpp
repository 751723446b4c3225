// The looks catalogues and prices: resource paths by index, lookups that give nothing when the
// asset is missing, and the price tables at their group boundaries.
#include <gtest/gtest.h>

#include "core/BuyItemData.h"
#include "core/ResData.h"
#include "core/TransData.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"

namespace purr {
namespace {

using platform::Prefab;
using platform::Resources;

// Checks the looks catalogues and price tables as data, and the registry that the lookups go
// through. An index is turned into a path by ResData, and the path into an asset by Resources; an
// index outside the table gives an empty path, and a path with nothing registered gives null. The
// registry is shared by the whole process, so tests that change it put it back before they end.
// Prices are sampled where one group ends and the next begins.
TEST(ResData, CoatCounts) {
    EXPECT_EQ(ResData::GetHairCount(0), 11);
    EXPECT_EQ(ResData::GetHairCount(1), 5) << "although shapes 9 and 10 use only three coats";
    EXPECT_EQ(ResData::GetHairCount(7), 5);
}

// Table lengths and item counts are kept in separate places, so adding an item means changing
// both. The casts avoid comparing a signed count with an unsigned size.
TEST(ResData, TablesMatchTheItemCounts) {
    EXPECT_EQ(static_cast<int>(ResData::hats.size()), TransData::COUNT_ITEM_HAT);
    EXPECT_EQ(static_cast<int>(ResData::glasses.size()), TransData::COUNT_ITEM_GLASS);
    EXPECT_EQ(static_cast<int>(ResData::rings.size()), TransData::COUNT_ITEM_COLLAR);
    EXPECT_EQ(static_cast<int>(ResData::backs.size()), TransData::COUNT_ITEM_BACK);
    EXPECT_EQ(static_cast<int>(BuyItemData::hat_prices.size()), TransData::COUNT_ITEM_HAT);
    EXPECT_EQ(static_cast<int>(BuyItemData::voice_prices.size()), TransData::COUNT_ITEM_VOICE);
    EXPECT_EQ(static_cast<int>(BuyItemData::prices_fixedItems.size()), TransData::COUNT_ITEM_FIXED);
    EXPECT_EQ(static_cast<int>(BuyItemData::prices_unfixedItems.size()), TransData::COUNT_ITEM_UNFIXED);
}

TEST(ResData, PathsByIndex) {
    // The cases take ends of the tables and the first index beyond them: hat 69 is the last with a
    // path, and 70 gives an empty string, as does a negative index.
    const std::pair<std::string, std::string> cases[] = {
        {ResData::HairMatPath_Cat(0), "CatMats/Cat_Gray"},
        {ResData::HairMatPath_Cat(10), "CatMats/Cat_GrayWhite"},
        {ResData::HairMatPath_Dog(4), "DogMats/Dog_Corgi"},
        {ResData::RingMatPath(5), "RingMats/Ring_Water"},
        {ResData::RingMatPath(12), "RingMats/Ring_Yellow"},
        {ResData::JellyMatPath(2), "JellyMats/Orange"},
        {ResData::HatPath(9), "Hats/Fez"},
        {ResData::HatPath(41), "Hats/Propeler"},
        {ResData::HatPath(42), "Hats/Fan"},
        {ResData::HatPath(69), "Hats/Elephant"},
        {ResData::GlassPath(0), "Glasses/02"},
        {ResData::GlassPath(29), "Glasses/VR"},
        {ResData::BackPath(0), "Backs/Wing4White"},
        {ResData::BackPath(15), "Backs/Wing10Black"},
        {ResData::HairMatPath_Cat(11), ""},
        {ResData::HairMatPath_Dog(-1), ""},
        {ResData::HatPath(70), ""},
        {ResData::BackPath(16), ""},
    };
    for (auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

TEST(ResData, WearModelsLoadByPathAndNothingWhenMissing) {
    // The game registers its own wear when a host starts; take what this test needs missing out of
    // the registry for the test and put it back after, so the order of tests does not matter.
    struct Held {
        std::string path;
        // At most one of these two is set in an entry. Load gives null for a path that was not
        // registered, and then there is nothing to put back.
        std::shared_ptr<const Prefab> prefab;
        std::shared_ptr<const platform::Material> material;
    };
    std::vector<Held> held;
    for (const std::string& path : {ResData::HatPath(9), ResData::HatPath(10), ResData::GlassPath(29)}) {
        // Loaded before it is unregistered, because afterwards the path no longer leads to the
        // asset; the shared pointer also keeps it alive until it is restored.
        held.push_back({path, Resources::Load<Prefab>(path), nullptr});
        Resources::Unregister<Prefab>(path);
    }
    held.push_back({ResData::HairMatPath_Cat(0), nullptr, Resources::Load<platform::Material>(ResData::HairMatPath_Cat(0))});
    Resources::Unregister<platform::Material>(ResData::HairMatPath_Cat(0));

    // The null builder does no harm because this prefab is compared by pointer and not
    // instantiated.
    auto fez = std::make_shared<const Prefab>(Prefab{"Fez", nullptr});
    Resources::Register<Prefab>("Hats/Fez", fez);
    EXPECT_EQ(ResData::GetHat(9), fez);
    EXPECT_EQ(ResData::GetHat(10), nullptr) << "no model registered";
    EXPECT_EQ(ResData::GetHat(-1), nullptr);
    EXPECT_EQ(ResData::GetHat(70), nullptr);
    EXPECT_EQ(ResData::GetGlass(29), nullptr);
    EXPECT_EQ(ResData::GetHairMat_Cat(0), nullptr);
    // Removed before the restore loop, since the loop puts back just what was held: if no fez had
    // been registered beforehand, this one would stay behind for other tests. The check after it
    // also shows that GetHat keeps no copy of an earlier result.
    Resources::Unregister<Prefab>("Hats/Fez");
    EXPECT_EQ(ResData::GetHat(9), nullptr);

    for (auto& h : held) {
        if (h.prefab) Resources::Register<Prefab>(h.path, h.prefab);
        if (h.material) Resources::Register<platform::Material>(h.path, h.material);
    }
}

TEST(Resources, OneAssetPerTypeUnderAPath) {
    // A type local to this test cannot have been registered elsewhere, which is why the list of
    // its paths can later be compared with exactly one entry.
    struct Record {
        int value;
    };
    auto record = std::make_shared<const Record>(Record{3});
    auto prefab = std::make_shared<const Prefab>(Prefab{"Thing", nullptr});
    Resources::Register<Record>("Test/Thing", record);
    Resources::Register<Prefab>("Test/Thing", prefab);
    EXPECT_EQ(Resources::Load<Record>("Test/Thing"), record);
    EXPECT_EQ(Resources::Load<Prefab>("Test/Thing"), prefab) << "a template beside its record";
    EXPECT_EQ(Resources::Load<int>("Test/Thing"), nullptr) << "another type gives nothing";
    // A path one letter shorter or longer must miss, so the lookup matches whole paths and not
    // prefixes.
    EXPECT_EQ(Resources::Load<Record>("Test/Thin"), nullptr);
    EXPECT_EQ(Resources::Load<Record>("Test/Thing2"), nullptr);

    auto replaced = std::make_shared<const Record>(Record{4});
    // Registering the same type and path again replaces the asset: the value becomes 4 and the
    // path is still listed once.
    Resources::Register<Record>("Test/Thing", replaced);
    EXPECT_EQ(Resources::Load<Record>("Test/Thing")->value, 4);
    EXPECT_EQ(Resources::Paths<Record>(), std::vector<std::string>{"Test/Thing"});
    // Each type is unregistered by itself, because removing the record leaves the prefab under the
    // same path.
    Resources::Unregister<Record>("Test/Thing");
    Resources::Unregister<Prefab>("Test/Thing");
    EXPECT_EQ(Resources::Load<Record>("Test/Thing"), nullptr);
}

TEST(BuyItemData, PricesAtTheirGroupBoundaries) {
    struct Case {
        int price, expected;
    };
    // Neighbouring indices show where a group changes: hat 3 costs 1000 and hat 4 costs 1500.
    // Prices do not simply rise with the index, as hat 43 costs 8000 and hat 44 drops to 2000.
    const Case cases[] = {
        {BuyItemData::hat_prices[3], 1000},     {BuyItemData::hat_prices[4], 1500},
        {BuyItemData::hat_prices[39], 7000},    {BuyItemData::hat_prices[43], 8000},
        {BuyItemData::hat_prices[44], 2000},    {BuyItemData::hat_prices[67], 7000},
        {BuyItemData::hat_prices[69], 8000},    {BuyItemData::glass_prices[27], 7000},
        {BuyItemData::glass_prices[28], 8000},  {BuyItemData::back_prices[5], 6000},
        {BuyItemData::back_prices[6], 7000},    {BuyItemData::back_prices[10], 7000},
        {BuyItemData::back_prices[11], 8000},   {BuyItemData::collar_prices[12], 5000},
        {BuyItemData::newCat_prices[0], 15000},
    };
    for (const Case& c : cases) EXPECT_EQ(c.price, c.expected);
}

// The free voices are not consecutive: 0, 1 and 19. For furniture the free items come first, so
// the item right after them, fixed 4 or unfixed 1, must have a price.
TEST(BuyItemData, StarterItemsAreFree) {
    for (int v : {0, 1, 19}) EXPECT_EQ(BuyItemData::voice_prices[static_cast<size_t>(v)], 0) << "voice " << v;
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(BuyItemData::prices_fixedItems[static_cast<size_t>(f)], 0) << "fixed " << f;
    EXPECT_EQ(BuyItemData::prices_unfixedItems[0], 0);
    EXPECT_GT(BuyItemData::prices_fixedItems[4], 0);
    EXPECT_GT(BuyItemData::prices_unfixedItems[1], 0);
}

}  // namespace
}  // namespace purr
