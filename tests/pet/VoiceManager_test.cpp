// A pet's voice: which record it uses, when a crying motion is heard, and a dog's answer to strokes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ItemData_Voice.h"
#include "core/ResData.h"
#include "pet/VoiceManager.h"
#include "platform/resources/Resources.h"
#include "storage/SaveKey.h"
#include "storage/SaveMethodCat.h"
#include "tests/support/PlayPetsFixture.h"

namespace purr::testing {
namespace {

// Opens small sets of pets through the play fixture and checks each one's voice from two sides:
// the data its component holds and the "voice" entries it leaves in the log. A pet's place in the
// OpenPlay list is the index that Voice and Ctrl take. Reading the log with Logged also empties
// it, so each read covers only what was heard since the one before.
class VoiceTest : public PlayPetsFixture {
  protected:
    VoiceManager& Voice(int i) { return *Holder(i).GetComponent<VoiceManager>(); }
    // Reads the record straight from the resources, so expectations follow the shipped data. A
    // record that does not load gives an empty string.
    static std::string ClipOf(int record) {
        auto r = platform::Resources::Load<ItemData_Voice>(ResData::path_voice + std::to_string(record));
        return r ? r->clip : "";
    }
};

TEST_F(VoiceTest, APetUsesItsStoredVoiceOrItsSpeciesFirst) {
    OpenPlay({PlayPet{.shape = 1}, PlayPet{.shape = 7}, PlayPet{.shape = 2, .voice = 5}, PlayPet{.shape = 8, .voice = -2}});
    EXPECT_EQ(Voice(0).data.clip, ClipOf(0));
    EXPECT_EQ(Voice(1).data.clip, ClipOf(19)) << "a new dog's voice";
    EXPECT_EQ(Voice(2).data.clip, ClipOf(5));
    EXPECT_TRUE(Voice(1).isDog);
    EXPECT_FALSE(Voice(0).isDog);
    EXPECT_EQ(Voice(3).data.clip, ClipOf(19)) << "a record without a voice gets its species' own at spawn";
}

TEST_F(VoiceTest, ACryingMotionIsHeardAfterTheVoicesOwnLag) {
    OpenPlay({PlayPet{.shape = 7}, PlayPet{.shape = 1}});
    for (int i : {0, 1}) {
        Ctrl(i).ReturnStill(CatCtrl_AI::ReturnStillMode::NoMotionChange);
        Ctrl(i).stillWaitTime = 1e9f;
    }
    for (int i : {0, 1}) {
        VoiceManager& v = Voice(i);
        // Both pets get both lags, so using the wrong one shows: a cat on the dog's 0.3 s would
        // already be heard at the 0.45 s check.
        v.data.lagDog = 0.3f;
        v.data.lagForCryMotion = 0.5f;
        const float lag = i == 0 ? 0.3f : 0.5f;
        Logged("voice");
        v.PreMeow(true);
        Run(lag - 0.05f);
        EXPECT_TRUE(Logged("voice").empty()) << "pet " << i;
        Run(0.1);
        EXPECT_EQ(Logged("voice").size(), 1u) << "pet " << i;
        v.PreMeow(false);
        EXPECT_EQ(Logged("voice").size(), 1u) << "at once";
    }
}

TEST_F(VoiceTest, AStrokedDogBarksOnTheFirstAndThirdCallACatPurrsEachTime) {
    OpenPlay({PlayPet{.shape = 7}, PlayPet{.shape = 1}});
    Logged("voice");
    Voice(0).ResetDogPurrCount();
    std::vector<std::string> dog, cat;
    for (int call = 0; call < 4; ++call) {
        Voice(0).PlayPurr();
        Voice(1).PlayPurr();
        for (const std::string& name : Logged("voice")) (name == "Purr" ? cat : dog).push_back(name);
        dog.push_back("|");
        Run(3.0);  // silence between strokes
    }
    // The bars close each call: a bark, nothing, a bark, nothing. The log carries the bare clip
    // name, hence the cut after the last slash.
    EXPECT_EQ(dog, (std::vector<std::string>{ClipOf(19).substr(ClipOf(19).rfind('/') + 1), "|", "|",
                                             ClipOf(19).substr(ClipOf(19).rfind('/') + 1), "|", "|"}));
    EXPECT_EQ(cat.size(), 4u);
}

}  // namespace
}  // namespace purr::testing
