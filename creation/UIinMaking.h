// creation — the five screens of making a pet: species, shape, coat, name and sex, confirmation.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Widget.h"

namespace purr {

class MakingManager;

// A view of MakingManager's state that writes nothing there but the species. Widget pointers may
// be left null: the methods check each one before using it.
class UIinMaking : public platform::Component {
public:
    static constexpr double kAlertSeconds = 2.0;

    MakingManager* makingManager = nullptr;
    platform::GameObject* screen_species = nullptr;
    // Shared by screens 1 (shape) and 2 (coat); only the heading and the counter differ.
    platform::GameObject* screen_appearance = nullptr;
    platform::GameObject* screen_nameSex = nullptr;
    platform::GameObject* screen_confirm = nullptr;
    platform::Label* navTxt = nullptr;
    platform::Label* numTxt = nullptr;
    platform::Button* backBtn = nullptr;
    // One of two faces of the OK step: okBtn_arrow shows on screens 0 to 3, this one on screen 4.
    platform::Button* okBtn_txt = nullptr;
    platform::Button* okBtn_arrow = nullptr;
    platform::InputField* nameField = nullptr;
    // On means male, off means female.
    platform::Toggle* maleToggle = nullptr;
    platform::GameObject* toast = nullptr;
    platform::Color toastColor{1.0f, 0.541f, 0.396f, 1.0f};
    // Its background takes toastColor while the name alert shows and turns white when the alert
    // ends.
    platform::InputField* inputFieldBackground = nullptr;
    platform::Label* confirmNameTxt = nullptr;
    platform::Label* confirmSexTxt = nullptr;
    platform::Color sexColor_male{0.25f, 0.55f, 0.95f, 1.0f};
    platform::Color sexColor_female{0.95f, 0.40f, 0.60f, 1.0f};
    platform::Button* speciesBtnImg_cat = nullptr;
    platform::Button* speciesBtnImg_dog = nullptr;
    // Filled by Start from the cat button's own colour; marks the chosen species on either button.
    platform::Color speciesBtnColor_active{};
    platform::Button* cancelBuyBtn = nullptr;

    void SpeciesBtn_Cat();
    void SpeciesBtn_Dog();
    void RandomBtn();
    void OkBtnArrowToTxt();

    void UpdateScreen();
    void UpdateNumTxt_Shape();
    void UpdateNumTxt_Hair();
    bool NameIsEmpty() const;
    void ShowNameAlert();
    void HideNameAlert();
    std::string GetName() const;
    int GetSex() const;

protected:
    void Start() override;
};

}  // namespace purr
