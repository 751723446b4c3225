// The furniture editor: touching slots, placing, moving, turning, removing, clearing, the toys;
// and what the play scene makes of the stored layout.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "content/stage/Stage.h"
#include "economy/LocationEditManager.h"
#include "economy/LocationItemDialog.h"
#include "economy/SlotAura.h"
#include "economy/SlotManager.h"
#include "pet/CatAI_Stroll.h"
#include "pet/CatCtrl_AI.h"
#include "pet/CatGenerator.h"
#include "platform/diag/EventLog.h"
#include "platform/input/InputScript.h"
#include "platform/storage/Stores.h"
#include "play/PlaceItemRefs.h"
#include "tests/economy/EconomyFixture.h"

namespace purr::testing {
namespace {

using Slot = std::vector<int>;

// Works the furniture editor by taps on the slots and clicks on its buttons, then reads the stored
// layout, the editor's state and the logged effects. A slot's content is a pair of piece and
// angle, with {-1, 0} for an empty slot. Touching a slot chooses it, a row of the list picks a
// piece for it, and the OK button writes the result while the back button drops it. The last two
// tests carry the stored layout into the play scene, where pieces are built from it and a pet
// walks to one.
class LocationEditTest : public EconomyFixture {
protected:
    Slot SlotOf(int n) { return SaveMethod::GetFixedSlotContent(n); }
    void Touch(int slot) {
        // Tap returns an empty text when it worked and the reason when it did not, so a failure
        // prints that reason. The lambda lets it step the game between the parts of the tap.
        const std::string why =
            platform::InputScript::Tap(E(), "SlotAura_" + std::to_string(slot), [this] { Host().Step(); });
        ASSERT_EQ(why, "") << slot;
    }
    SlotManager& Slots() { return *E().FindObjectOfType<SlotManager>(); }
    LocationEditManager::State EditState() { return E().FindObjectOfType<LocationEditManager>()->state; }
    SlotAura& Aura(int n) { return *Slots().Aura(n); }
    std::vector<std::string> Rows() { return ShownButtons("ItemBtn_LocationEdit_"); }
    std::vector<std::string> UsedRows() {
        std::vector<std::string> out;
        for (const std::string& r : Rows())
            if (IsGreen(ColorOf(r))) out.push_back(r);
        return out;
    }
    std::vector<std::string> Effects() {
        std::vector<std::string> out;
        // Draining empties the log, so each call returns only what came since the last drain.
        // Tests that expect an exact list drain once just before the press they are about.
        for (const auto& e : platform::EventLog::Drain())
            if (e.kind == "effect") out.push_back(e.name);
        return out;
    }
};

TEST_F(LocationEditTest, AFreshYardOffersTheFreeYardPiecesWithTheTwoPlacedOnesMarked) {
    Open("LocationEdit");
    EXPECT_TRUE(Shown("fingerTxt")) << "the hint shows until a slot is touched";
    Touch(5);
    EXPECT_FALSE(Shown("fingerTxt"));
    // The store remembers that the hint was shown.
    EXPECT_EQ(Store().GetInt("SHOWED_INST_LOCATION_EDIT"), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ItemBtn_LocationEdit_2", "ItemBtn_LocationEdit_3"}))
        << "the litter box and the cat bed are for the room";
    EXPECT_EQ(UsedRows(), Rows()) << "2 stands on slot 13 and 3 on slot 2";
    ASSERT_TRUE(Click("itemDialogCloseBtn"));
    EXPECT_EQ(Slots().editingSlot, -1) << "closed without a pick: nothing chosen";
    EXPECT_EQ(Aura(5).state, SlotAura::State::Normal);

    ASSERT_TRUE(Click("UnfixedBtn"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ItemBtn_LocationEdit_0"}));
    EXPECT_EQ(UsedRows(), Rows());
}

TEST_F(LocationEditTest, PlacingANewPieceOnAnEmptySlotStoresItWhereTheSlotWasLastTouched) {
    Open("LocationEdit");
    Touch(5);
    ASSERT_TRUE(Click("ItemBtn_LocationEdit_2"));
    // Slot 5 was empty, so the piece is being added, not edited: it is held by the editor and no
    // slot stores it until OK.
    EXPECT_EQ(EditState(), LocationEditManager::State::Fixed_Add);
    EXPECT_FALSE(Shown("RemoveBtn")) << "nothing to remove yet";
    EXPECT_FALSE(Shown("UnfixedBtn"));
    // Touching another slot while a piece is held carries the piece there. One turn then gives 45,
    // so OK stores {2, 45} on slot 9, and slot 5, touched first, stays empty.
    Touch(9);
    ASSERT_TRUE(Click("RotateBtn"));
    platform::EventLog::Drain();
    ASSERT_TRUE(Click("OKBtn"));
    EXPECT_EQ(SlotOf(9), (Slot{2, 45}));
    EXPECT_EQ(SlotOf(5), (Slot{-1, 0}));
    EXPECT_EQ(SlotOf(13), (Slot{2, 0})) << "the same piece may stand on several slots";
    EXPECT_EQ(Effects(), std::vector<std::string>{"Set"});
    EXPECT_EQ(EditState(), LocationEditManager::State::Top);
    EXPECT_TRUE(Shown("UnfixedBtn"));
    EXPECT_NE(Aura(9).contentItem, nullptr);
}

TEST_F(LocationEditTest, MovingFromSlotThreeToSevenEmptiesThreeOnOKAndBackLeavesItAsItWas) {
    // The same move is made twice, once confirmed and once taken back, each in a game of its own.
    for (bool ok : {true, false}) {
        Open("LocationEdit");
        SaveMethod::Save_FixedSlot(3, {2, 90});
        SaveMethod::Save_FixedSlot(7, {-1, 0});
        // The slots were written behind the open editor's back; loading it again builds the scene
        // from them.
        Load("LocationEdit");
        Touch(3);
        EXPECT_EQ(EditState(), LocationEditManager::State::Fixed_Existing);
        EXPECT_TRUE(Shown("RemoveBtn"));
        Touch(7);
        EXPECT_EQ(Aura(3).state, SlotAura::State::Normal);
        EXPECT_EQ(Aura(7).state, SlotAura::State::Editing);
        ASSERT_TRUE(Click(ok ? "OKBtn" : "BackBtn"));
        EXPECT_EQ(SlotOf(3), ok ? (Slot{-1, 0}) : (Slot{2, 90})) << (ok ? "OK" : "back");
        // The angle travels with the piece: slot 7 gets 90 as well, not a fresh 0.
        EXPECT_EQ(SlotOf(7), ok ? (Slot{2, 90}) : (Slot{-1, 0})) << (ok ? "OK" : "back");
        EXPECT_EQ(EditState(), LocationEditManager::State::Top);
        // Open starts a game, so this one has to be closed before the next pass.
        QuitGame();
    }
}

TEST_F(LocationEditTest, EightTurnsComeBackToNoTurn) {
    Open("LocationEdit");
    Touch(2);
    ASSERT_EQ(Slots().editingRot, 0);
    std::vector<int> angles;
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(Click("RotateBtn"));
        angles.push_back(Slots().editingRot);
    }
    // Eight steps of 45 make 360, which is kept as 0, so angles run from 0 to 315.
    EXPECT_EQ(angles, (std::vector<int>{45, 90, 135, 180, 225, 270, 315, 0}));
}

TEST_F(LocationEditTest, RemoveEmptiesTheSlotAndClearAllKeepsTheToys) {
    Open("LocationEdit");
    Touch(2);
    platform::EventLog::Drain();
    ASSERT_TRUE(Click("RemoveBtn"));
    EXPECT_EQ(SlotOf(2), (Slot{-1, 0}));
    EXPECT_EQ(Effects(), std::vector<std::string>{"Remove"});
    EXPECT_EQ(Aura(2).contentItem, nullptr);

    ASSERT_TRUE(Click("UnfixedBtn"));
    SaveMethod::Save_HaveUnfixed(2);
    // The toy became owned while the list was already showing, so the list is rebuilt to give it a
    // row.
    E().FindObjectOfType<LocationItemDialog>()->UpdateList();
    Run(kFrame);
    ASSERT_TRUE(Click("ItemBtn_LocationEdit_2"));
    EXPECT_EQ(SaveMethod::GetAssignedUnfixedList(), (std::vector<int>{0, 2}));
    // A toy's row is a switch: pressing 2 added it to the assigned toys, and pressing 0, which was
    // already out, takes it away. That is why the effects read Set and then Remove.
    ASSERT_TRUE(Click("ItemBtn_LocationEdit_0"));
    EXPECT_EQ(SaveMethod::GetAssignedUnfixedList(), (std::vector<int>{2}));
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Set", "Remove"}));
    ASSERT_TRUE(Click("itemDialogCloseBtn"));

    ASSERT_TRUE(Click("DeleteAllBtn"));
    ASSERT_TRUE(Click("DeleteAllOKBtn"));
    for (int n = 0; n < 16; ++n) EXPECT_EQ(SlotOf(n), (Slot{-1, 0})) << n;
    // Clearing empties the slots only; the toy assigned above is still there.
    EXPECT_EQ(SaveMethod::GetAssignedUnfixedList(), (std::vector<int>{2}));
    EXPECT_EQ(Effects(), std::vector<std::string>{"DeleteAll"});
    EXPECT_FALSE(Shown("DeleteAllOKBtn"));
}

TEST_F(LocationEditTest, TheSlotBeingEditedBlinksRedAndBlueEveryHalfSecond) {
    Open("LocationEdit");
    Touch(2);
    SlotAura& aura = Aura(2);
    EXPECT_EQ(aura.matColor, SlotAura::ColorState::Red);
    EXPECT_EQ(aura.mr->material, aura.editing);
    std::vector<SlotAura::ColorState> seen;
    for (int i = 0; i < 4; ++i) {
        // Just over half a second, so each wait sees one change of colour. Four waits come to
        // about 2.04 s, short of the 2.5 s at which a fifth change would fall.
        Run(0.51);
        seen.push_back(aura.matColor);
    }
    EXPECT_EQ(seen, (std::vector<SlotAura::ColorState>{SlotAura::ColorState::Blue, SlotAura::ColorState::Red,
                                                      SlotAura::ColorState::Blue, SlotAura::ColorState::Red}));
    EXPECT_EQ(Aura(3).matColor, SlotAura::ColorState::Blue) << "the others stay blue";
}

TEST_F(LocationEditTest, TouchesOnTheControlsNeverReachTheSlots) {
    Open("LocationEdit");
    ASSERT_TRUE(Click("DeleteAllBtn"));
    Touch(5);  // under the dialog's backdrop
    // The tap itself succeeds, but the dialog takes it, so no slot is chosen.
    EXPECT_EQ(Slots().editingSlot, -1);
}

TEST_F(LocationEditTest, AStoredPieceThatIsUnknownOrNotOwnedIsLeftOutAndTheRestStays) {
    Open("PlayScene");
    SaveMethod::Save_FixedSlot(4, {7, 0});   // the cat tower, never bought
    SaveMethod::Save_FixedSlot(6, {99, 0});  // no such piece
    // Of these toys only the ball may appear in the play scene; an entry that cannot be used must
    // not cost the valid one its place.
    Store().Save("AssignYard.kv3", "Unfixed", std::vector<int>{0, 3, 42});
    // The slots run from 0 to 15, so this entry belongs to none and has to be passed over.
    Store().Save("AssignYard.kv3", "Slot21", std::vector<int>{2, 0});
    Load("PlayScene");
    auto& refs = *E().FindObjectOfType<PlaceItemRefs>();
    EXPECT_EQ(refs.scratchPoles.size(), 1u) << "only the stored scratch pole, not the tower";
    EXPECT_EQ(E().FindGameObjectsWithTag("Ball").size(), 1u);
    EXPECT_TRUE(E().FindGameObjectsWithTag("Roomba").empty()) << "not owned";
    EXPECT_EQ(SlotOf(4), (Slot{7, 0})) << "left as stored: buying the tower later brings it back";
    Load("LocationEdit");
    EXPECT_EQ(Aura(4).contentItem, nullptr);
    // The pieces a fresh yard starts with, on slots 2 and 13, are unharmed by the bad entries
    // beside them.
    EXPECT_NE(Aura(2).contentItem, nullptr);
    EXPECT_NE(Aura(13).contentItem, nullptr);
}

TEST_F(LocationEditTest, ABedMovedToAnotherSlotIsWhereAPetWalksToInThePlayScene) {
    Open("LocationEdit", {1}, 0);
    SaveMethodCat::SaveExp(0, 16200);  // a grown pet that walks at full pace
    SaveMethod::Save_HaveFixed(5);  // the cushion, a bed for both places
    Load("LocationEdit");
    Touch(7);
    ASSERT_TRUE(Click("ItemBtn_LocationEdit_5"));
    ASSERT_TRUE(Click("OKBtn"));
    ASSERT_EQ(SlotOf(7), (Slot{5, 0}));
    ASSERT_TRUE(Click("exitBtn"));
    ASSERT_TRUE(RunUntilScene("PlayScene", 10.0));
    Run(0.2);
    auto& refs = *E().FindObjectOfType<PlaceItemRefs>();
    ASSERT_EQ(refs.beds.size(), 1u);
    platform::GameObject& bed = *refs.beds[0];
    const glm::vec3 slot7 = stage::SlotPositions()[7];
    // Only the place on the ground is compared; the height is left open.
    EXPECT_NEAR(bed.transform().Position().x, slot7.x, 1e-3);
    EXPECT_NEAR(bed.transform().Position().z, slot7.z, 1e-3);

    // The pet walks to it when it goes to a furnishing.
    refs.specificStrollTargets = {&bed};
    platform::GameObject& pet = *E().FindObjectOfType<CatGenerator>()->cats[0];
    auto& ctrl = *pet.GetComponent<CatCtrl_AI>();
    auto& stroll = *pet.GetComponent<CatAI_Stroll>();
    pet.transform().SetPosition({0.8f, 0.0f, -0.2f});
    // One call may not settle on a furnishing, so the stroll is started afresh up to 20 times
    // until it has that type. The assertion after the loop catches the case where it never does.
    for (int attempt = 0; attempt < 20 && stroll.type != CatAI_Stroll::Type::PlaceItem; ++attempt) {
        ctrl.UpdateState(CatCtrl_AI::State::Stroll);
        ctrl.StartMoving(0.5f);
        stroll.Start_PlaceItem();
    }
    ASSERT_EQ(stroll.type, CatAI_Stroll::Type::PlaceItem);
    double t = 0;
    // Ends when the pet leaves the stroll state or after 15 s; reaching the limit counts as not
    // arriving.
    for (; t < 15 && ctrl.state == CatCtrl_AI::State::Stroll; t += kFrame) Run(kFrame);
    const glm::vec3 at = pet.transform().Position();
    EXPECT_LT(t, 15) << "it arrives";
    // Measured on the ground plane, with room for the pet to stop beside the bed instead of on its
    // centre.
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(slot7.x, slot7.z)), 0.45f)
        << "the pet ended at " << at.x << ", " << at.z << " after " << t << " s in " << CatCtrl_AI::StateName(ctrl.state);
}

}  // namespace
}  // namespace purr::testing
