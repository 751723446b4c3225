/*
 * Edits the pet's name and its colour in an input field and stores both on OK. The field's text
 * colour is itself the colour being chosen; sliders, presets and the random button all change it
 * through SetColor_NameAndSample, which repaints the samples too. Open loads the field from the
 * displayed label, and OKBtn writes back to the save data and that label.
 */
#include "economy/EditNameDialog.h"

#include "platform/scene/Engine.h"
#include "platform/ui/RichText.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using platform::Color;

std::string EditNameDialog::CleanName(const std::string& typed) {
    std::string plain;
    // The unsigned type matters: bytes of 0x80 and above, which make up non-Latin UTF-8 letters,
    // would be negative as signed chars and fail the first test.
    for (unsigned char c : platform::StripRichText(typed))
        if (c >= 0x20 && c != 0x7F) plain += static_cast<char>(c);
    const auto first = plain.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // For "  Tom " the first letter is at 2 and the last at 4, so 3 characters are kept from 2. A
    // name of spaces alone has already returned empty.
    plain = plain.substr(first, plain.find_last_not_of(' ') - first + 1);
    // Cut last, so that tags and outer spaces do not use up the limit.
    return platform::InputField::Truncate(plain, kNameLimit);
}

Color EditNameDialog::Current() const { return inputField ? inputField->textColor : Color{1, 1, 1, 1}; }

void EditNameDialog::Open() {
    DialogCommon::Open();
    ResetInputFieldColor();
    if (!dispNameTxt) return;
    if (inputField) inputField->SetTextWithoutNotify(dispNameTxt->text);
    SetColor(dispNameTxt->color);
}

void EditNameDialog::SetColor_NameAndSample(const Color& c) {
    if (inputField) inputField->textColor = c;
    // Each pair shows the current colour with one channel at its two ends. For (0.2, 0.5, 0.8),
    // sample_r0 becomes (0, 0.5, 0.8) and sample_r1 (1, 0.5, 0.8).
    const std::pair<platform::Image*, Color> samples[] = {
        {sample_r0, {0, c.g, c.b, 1}}, {sample_r1, {1, c.g, c.b, 1}}, {sample_g0, {c.r, 0, c.b, 1}},
        {sample_g1, {c.r, 1, c.b, 1}}, {sample_b0, {c.r, c.g, 0, 1}}, {sample_b1, {c.r, c.g, 1, 1}}};
    for (const auto& [img, color] : samples)
        if (img) img->color = color;
}

void EditNameDialog::SetSliderValue(const Color& c) {
    // Moved without telling: a slider set from code must not write back its own channel.
    if (slider_r) slider_r->value = c.r;
    if (slider_g) slider_g->value = c.g;
    if (slider_b) slider_b->value = c.b;
}

void EditNameDialog::SetColor(const Color& c) {
    SetColor_NameAndSample(c);
    SetSliderValue(c);
}

// Replaces its own channel and keeps the other two from the field's text colour. The sliders are
// left alone, as the player is moving one of them.
void EditNameDialog::OnValueChanged_R() {
    const Color c = Current();
    SetColor_NameAndSample({slider_r ? slider_r->value : c.r, c.g, c.b, 1});
}
void EditNameDialog::OnValueChanged_G() {
    const Color c = Current();
    SetColor_NameAndSample({c.r, slider_g ? slider_g->value : c.g, c.b, 1});
}
void EditNameDialog::OnValueChanged_B() {
    const Color c = Current();
    SetColor_NameAndSample({c.r, c.g, slider_b ? slider_b->value : c.b, 1});
}

void EditNameDialog::RandomBtn() {
    auto& rand = engine().Rand();
    SetColor({rand.Range(0.0f, 1.0f), rand.Range(0.0f, 1.0f), rand.Range(0.0f, 1.0f), 1});
}

// A missing input field counts as empty, which is what lets OKBtn use the pointer unchecked after
// this test.
bool EditNameDialog::IsFieldEmpty() const { return !inputField || CleanName(inputField->text()).empty(); }

void EditNameDialog::ResetInputFieldColor() {
    if (inputFieldBackground) inputFieldBackground->backgroundColor = Color{1, 1, 1, 1};
}

void EditNameDialog::OKBtn() {
    if (IsFieldEmpty()) {
        // The dialog stays open and nothing is saved; the background turns white again after
        // kAlertSeconds.
        if (inputFieldBackground) inputFieldBackground->backgroundColor = kAlertColor;
        Invoke(kAlertSeconds, [this] { ResetInputFieldColor(); });
        return;
    }
    const std::string name = CleanName(inputField->text());
    const Color color = Current();
    Close();
    const int pet = SaveMethod::GetLockedCatIndex();
    SaveMethodCat::SaveName(pet, name);
    SaveMethodCat::SaveNameColor(pet, color);
    if (dispNameTxt) {
        dispNameTxt->text = name;
        dispNameTxt->color = color;
    }
}

void PresetColorBtn::OnClick() {
    if (editNameDialog && img) editNameDialog->SetColor(img->color);
}

}  // namespace purr
