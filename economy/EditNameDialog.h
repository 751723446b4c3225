// economy — renaming the pet and colouring its name: the field, three sliders with a sample at
// either end of each, preset colours and a random one. An empty name flashes the field yellow.
#pragma once

#include <string>

#include "core/DialogCommon.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Widget.h"

namespace purr {

class EditNameDialog : public DialogCommon {
public:
    static constexpr platform::Color kAlertColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr double kAlertSeconds = 2.0;
    static constexpr int kNameLimit = 10;  // as on the creation screen

    platform::Label* dispNameTxt = nullptr;
    platform::InputField* inputField = nullptr;
    platform::InputField* inputFieldBackground = nullptr;  // its background is the field's
    platform::Slider* slider_r = nullptr;
    platform::Slider* slider_g = nullptr;
    platform::Slider* slider_b = nullptr;
    platform::Image* sample_r0 = nullptr;
    platform::Image* sample_r1 = nullptr;
    platform::Image* sample_g0 = nullptr;
    platform::Image* sample_g1 = nullptr;
    platform::Image* sample_b0 = nullptr;
    platform::Image* sample_b1 = nullptr;

    void Open() override;
    void OKBtn();
    void RandomBtn();
    void OnValueChanged_R();
    void OnValueChanged_G();
    void OnValueChanged_B();
    void SetColor(const platform::Color& color);
    void SetColor_NameAndSample(const platform::Color& color);
    void SetSliderValue(const platform::Color& color);
    bool IsFieldEmpty() const;
    void ResetInputFieldColor();

    // What a name may be: plain text, no colour tags or control characters, no outer spaces,
    // within the field's limit.
    static std::string CleanName(const std::string& typed);

private:
    platform::Color Current() const;
};

class PresetColorBtn : public platform::Component {
public:
    platform::Image* img = nullptr;
    platform::Label* nameTxt = nullptr;
    EditNameDialog* editNameDialog = nullptr;
    void OnClick();
};

}  // namespace purr
