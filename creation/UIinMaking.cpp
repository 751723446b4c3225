/*
 * Draws the creation screen that MakingManager's screenNumber asks for and reads the player's
 * answers from the widgets. UpdateScreen hides all screens, then shows one with its heading and,
 * where needed, its counter; Start runs it once and MakingManager calls it after a move. Name and
 * sex stay in the input field and the toggle, where the confirm screen, GetName and GetSex read
 * them, while the species goes straight to the manager.
 */
#include "creation/UIinMaking.h"

#include "core/LocalizeGeneral.h"
#include "core/TransMethod.h"
#include "creation/MakingManager.h"
#include "platform/storage/Stores.h"
#include "platform/ui/RichText.h"
#include "storage/SaveKey.h"

namespace purr {

using platform::Color;

namespace {
constexpr Color kWhite{1, 1, 1, 1};
void Show(platform::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Takes widgets, whose object is reached through gameObject(); a plain GameObject pointer picks
// the overload above.
template <class W>
void Show(W* w, bool on) {
    if (w) w->gameObject().SetActive(on);
}
}  // namespace

void UIinMaking::Start() {
    // FinishMaking stores lastCatIndex with a new pet; until that key exists the cancel button
    // stays hidden.
    if (!platform::Stores::Current().HasKey(SaveKey::lastCatIndex)) Show(cancelBuyBtn, false);
    // The cat button's starting colour becomes the active colour of both buttons, so it must be
    // read before SpeciesBtn_Dog can paint that button white.
    if (speciesBtnImg_cat) speciesBtnColor_active = speciesBtnImg_cat->color;
    if (speciesBtnImg_dog) speciesBtnImg_dog->color = kWhite;
    Show(toast, false);
    UpdateScreen();
}

// Only the species is stored here; MakingManager::OKBtn moves the shape into its range when screen
// 0 is confirmed.
void UIinMaking::SpeciesBtn_Cat() {
    if (speciesBtnImg_cat) speciesBtnImg_cat->color = speciesBtnColor_active;
    if (speciesBtnImg_dog) speciesBtnImg_dog->color = kWhite;
    if (makingManager) makingManager->species = MakingManager::Species::Cat;
}

void UIinMaking::SpeciesBtn_Dog() {
    if (speciesBtnImg_dog) speciesBtnImg_dog->color = speciesBtnColor_active;
    if (speciesBtnImg_cat) speciesBtnImg_cat->color = kWhite;
    if (makingManager) makingManager->species = MakingManager::Species::Dog;
}

void UIinMaking::RandomBtn() {
    if (nameField) nameField->SetText(TransMethod::GetRandomName());
}

void UIinMaking::OkBtnArrowToTxt() {
    Show(okBtn_arrow, false);
    Show(okBtn_txt, true);
}

void UIinMaking::UpdateScreen() {
    const int screen = makingManager ? makingManager->screenNumber : 0;
    Show(screen_species, false);
    Show(screen_appearance, false);
    Show(screen_nameSex, false);
    Show(screen_confirm, false);
    Show(backBtn, screen != 0);
    Show(numTxt, screen == 1 || screen == 2);
    // The arrow reads as "next"; the last screen's button says what it does.
    Show(okBtn_arrow, screen != 4);
    // Hidden on every redraw; case 4 brings it back through OkBtnArrowToTxt.
    Show(okBtn_txt, false);
    // The empty-name alert belongs to the name screen: leaving it takes the alert along.
    if (screen != 3) HideNameAlert();
    std::string nav;
    switch (screen) {
        case 0:
            Show(screen_species, true);
            nav = LocalizeGeneral::DynamicLocalize("Cat or dog?", "ねこか犬を選んでください", "¿Gato o perro?",
                                                   "Кошка или собака?");
            break;
        case 1:
            Show(screen_appearance, true);
            nav = LocalizeGeneral::DynamicLocalize("Shape", "体を選んでください", "Elija la figura.", "Фигура");
            UpdateNumTxt_Shape();
            break;
        case 2:
            Show(screen_appearance, true);
            nav = LocalizeGeneral::DynamicLocalize("Hair", "色を選んでください", "Elija el pelo.", "Цвет");
            UpdateNumTxt_Hair();
            break;
        case 3:
            Show(screen_nameSex, true);
            nav = LocalizeGeneral::DynamicLocalize("Name and sex", "名前・性別", "Grabe nombre y elija sexo.",
                                                   "Имя и пол");
            break;
        case 4: {
            Show(screen_confirm, true);
            OkBtnArrowToTxt();
            nav = LocalizeGeneral::DynamicLocalize("OK?", "これでよろしいですか?", "¿OK?", "");
            if (confirmNameTxt && nameField) confirmNameTxt->text = platform::PlainText(nameField->text());
            // Without a toggle the pet counts as male, the same default as in GetSex, so the
            // screen shows what will be stored.
            const bool male = !maleToggle || maleToggle->isOn;
            if (confirmSexTxt) {
                confirmSexTxt->text = male ? "♂" : "♀";
                confirmSexTxt->color = male ? sexColor_male : sexColor_female;
            }
            break;
        }
        default: break;
    }
    if (navTxt) navTxt->text = nav;
}

void UIinMaking::UpdateNumTxt_Shape() {
    if (!numTxt || !makingManager) return;
    const int shape = makingManager->shape;
    // Cats 0 .. 5 and dogs 6 .. 11 both count as 1 .. 6: shape 3 shows 4, shape 8 shows 3.
    const int place = shape <= 5 ? shape + 1 : shape - 5;
    numTxt->text = std::to_string(place) + " / 6";
}

// hair_dog_910 already starts at 1, so unlike the other two it is shown without + 1. Shape 11
// leaves the text alone, as its coat screen is skipped.
void UIinMaking::UpdateNumTxt_Hair() {
    if (!numTxt || !makingManager) return;
    const MakingManager& m = *makingManager;
    if (m.shape <= 5)
        numTxt->text = std::to_string(m.hair_cat + 1) + " / " + std::to_string(MakingManager::HAIR_LENGTH_CAT);
    else if (m.shape <= 8)
        numTxt->text = std::to_string(m.hair_dog_678 + 1) + " / " + std::to_string(MakingManager::HAIR_LENGTH_DOG_678);
    else if (m.shape <= 10)
        numTxt->text = std::to_string(m.hair_dog_910) + " / " + std::to_string(MakingManager::HAIR_LENGTH_DOG_910);
}

// Spaces and invisible characters alone are no name: they would make an empty plate.
bool UIinMaking::NameIsEmpty() const { return !nameField || TransMethod::IsBlankText(platform::PlainText(nameField->text())); }

// Called by MakingManager::OKBtn, which then stays on screen 3. The alert ends after
// kAlertSeconds, or sooner when UpdateScreen draws another screen.
void UIinMaking::ShowNameAlert() {
    Show(toast, true);
    if (inputFieldBackground) inputFieldBackground->backgroundColor = toastColor;
    CancelInvoke();  // a second refusal restarts the 2 s
    Invoke(kAlertSeconds, [this] { HideNameAlert(); });
}

void UIinMaking::HideNameAlert() {
    Show(toast, false);
    if (inputFieldBackground) inputFieldBackground->backgroundColor = kWhite;
}

// As typed; every label that shows it takes the plain form.
std::string UIinMaking::GetName() const { return nameField ? nameField->text() : std::string(); }

// 0 stands for male and 1 for female; a missing toggle gives 0.
int UIinMaking::GetSex() const { return (!maleToggle || maleToggle->isOn) ? 0 : 1; }

}  // namespace purr
