/*
 * Moves the player through screens 0 to 4 and keeps the choices made on the way. OKBtn and BackBtn
 * change the screen and then have UIinMaking redraw it. The arrow buttons step the shape on screen
 * 1 and the coat on screen 2, updating the preview and the counter. Confirming screen 4 hands over
 * to FinishMaking.
 */
#include "creation/MakingManager.h"

#include "creation/FinishMaking.h"
#include "creation/MakingCatBody.h"
#include "creation/UIinMaking.h"

namespace purr {

namespace {
// Steps `value` by `delta` within first .. last, wrapping at both ends.
int Wrap(int value, int delta, int first, int last) {
    const int span = last - first + 1;
    // Adding span before the second % lifts a negative remainder: 0 stepped by -1 in 0 .. 5 gives
    // -1, then 5. Upwards, 11 stepped by +1 in 6 .. 11 gives 0, so 6.
    return first + ((value - first + delta) % span + span) % span;
}
}  // namespace

// Each coat group has its own field, so stepping to another group and back finds the earlier coat
// again.
int MakingManager::GetHairForBody() const {
    if (shape >= 6 && shape <= 8) return hair_dog_678;
    if (shape == 9 || shape == 10) return hair_dog_910;
    if (shape == 11) return hair_dog_11;
    return hair_cat;
}

void MakingManager::OKBtn() {
    switch (screenNumber) {
        case 0:
            // The shape changes only when it lies outside the chosen species, so going back and
            // confirming the same species keeps it.
            if (shape < 6 && species == Species::Dog) shape = 6;
            if (shape >= 6 && species == Species::Cat) shape = 1;
            if (makingCatBody) makingCatBody->GenerateCat();
            screenNumber = 1;
            break;
        // Shape 11 jumps over the coat screen; BackBtn has to mirror this, or it would land on
        // screen 2.
        case 1: screenNumber = shape == 11 ? 3 : 2; break;
        case 2: screenNumber = 3; break;
        case 3:
            if (uiInMaking && uiInMaking->NameIsEmpty()) {
                uiInMaking->ShowNameAlert();
                return;
            }
            screenNumber = 4;
            break;
        case 4:
            if (finishMaking) finishMaking->Finish();
            return;
        default: return;
    }
    if (uiInMaking) uiInMaking->UpdateScreen();
}

void MakingManager::BackBtn() {
    if (screenNumber == 3) {
        screenNumber = shape == 11 ? 1 : 2;
    } else if (screenNumber == 1) {
        screenNumber = 0;
        if (makingCatBody) makingCatBody->DestroyBody();
    } else if (screenNumber > 0) {
        --screenNumber;
    }
    if (uiInMaking) uiInMaking->UpdateScreen();
}

void MakingManager::RightBtn() {
    if (screenNumber == 1) StepShape(+1);
    if (screenNumber == 2) StepHair(+1);
}

void MakingManager::LeftBtn() {
    if (screenNumber == 1) StepShape(-1);
    if (screenNumber == 2) StepHair(-1);
}

void MakingManager::StepShape(int delta) {
    shape = species == Species::Cat ? Wrap(shape, delta, 0, 5) : Wrap(shape, delta, 6, 11);
    if (makingCatBody) makingCatBody->GenerateCat();
    if (uiInMaking) uiInMaking->UpdateNumTxt_Shape();
}

void MakingManager::StepHair(int delta) {
    if (shape <= 5)
        hair_cat = Wrap(hair_cat, delta, 0, HAIR_LENGTH_CAT - 1);
    else if (shape <= 8)
        hair_dog_678 = Wrap(hair_dog_678, delta, 0, HAIR_LENGTH_DOG_678 - 1);
    else if (shape <= 10)
        hair_dog_910 = Wrap(hair_dog_910, delta, 1, HAIR_LENGTH_DOG_910);
    else
        return;  // shape 11 has one coat
    if (makingCatBody && makingCatBody->catBody) makingCatBody->catBody->SetHair(GetHairForBody());
    if (uiInMaking) uiInMaking->UpdateNumTxt_Hair();
}

}  // namespace purr
