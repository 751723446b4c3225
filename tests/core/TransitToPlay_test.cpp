// The way back to the play scene from every scene that preloads it, also after that scene was left
// some other way first (the shop opening the creation scene for a bought pet).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/TransData.h"
#include "core/TransitToPlay.h"
#include "platform/scene/Engine.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr {
namespace {

class TransitToPlayTest : public testing::PlayPetsFixture {
  protected:
    // Opens `scene` by a plain load, as its buttons do, and lets it start.
    void Open(const std::string& scene) {
        E().Scenes().LoadScene(scene);
        ASSERT_TRUE(RunUntilScene(scene, 1.0)) << scene;
        Run(0.25);
    }
    TransitToPlay* Transit() { return E().FindObjectOfType<TransitToPlay>(); }
};

TEST_F(TransitToPlayTest, EveryPreloadingSceneLeftByAPlainLoadStillLetsTheNextTransitHome) {
    OpenPlay({testing::PlayPet{.shape = 1, .level = 5}});
    // The scenes that hold the way back, whichever they are today.
    std::vector<std::string> holders;
    for (const std::string& name : E().Scenes().Names()) {
        if (name == TransData::loadScene || name == TransData::playScene) continue;
        Open(name);
        if (Transit()) holders.push_back(name);
    }
    ASSERT_FALSE(holders.empty());
    EXPECT_NE(std::find(holders.begin(), holders.end(), TransData::makingScene), holders.end());

    std::vector<std::string> exits = holders;
    exits.push_back(TransData::playScene);
    for (const std::string& from : holders)
        for (const std::string& via : exits) {
            SCOPED_TRACE(from + " -> " + via + " by a plain load, then home by Transit");
            Open(from);
            ASSERT_NE(Transit(), nullptr);
            Open(via);
            // From the play scene the way out is again one of the holders.
            const std::string last = via == TransData::playScene ? holders.front() : via;
            if (last != via) Open(last);
            TransitToPlay* transit = Transit();
            ASSERT_NE(transit, nullptr);
            transit->Transit();
            EXPECT_TRUE(RunUntilScene(TransData::playScene, 2.0));
            if (HasFailure()) return;
        }
}

}  // namespace
}  // namespace purr
