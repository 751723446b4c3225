/*
 * Fills a pet's plate and keeps it turned to the camera. Name and sex can be shown early from the
 * save; Init then repaints them from the loaded parameters and sets the height, level text and
 * experience bar. Those three change here only when their setters are called again, whereas
 * LateUpdate refreshes the camera, stomach and emotion bars each frame.
 */
#include "pet/UIinCat.h"

#include <algorithm>
#include <string>

#include "core/TransData.h"
#include "pet/CatParameter.h"
#include "platform/render/Camera.h"
#include "platform/ui/RichText.h"
#include "platform/ui/WorldAnchor.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

namespace {
constexpr platform::Color kMaleSign{0x4A / 255.0f, 0x90 / 255.0f, 0xE2 / 255.0f, 1.0f};
constexpr platform::Color kFemaleSign{0xEC / 255.0f, 0x40 / 255.0f, 0x7A / 255.0f, 1.0f};
// A lone pet's plate climbs with it from level 1 to level 15.
constexpr float kPosYPerLevel = 0.003642857f;

void SetBar(platform::Slider* bar, float value) {
    if (bar) bar->SetValue(value);
}
}  // namespace

void UIinCat::PaintName(const std::string& name, const platform::Color& color, int sex) {
    const bool male = sex == 0;
    if (nameTxt) {
        nameTxt->text = platform::PlainText(name);
        nameTxt->color = color;
    }
    if (sexTxt) {
        sexTxt->text = male ? "♂" : "♀";
        sexTxt->color = male ? kMaleSign : kFemaleSign;
    }
}

void UIinCat::ShowName(int catIndex) {
    PaintName(SaveMethodCat::GetName(catIndex), SaveMethodCat::GetNameColor(catIndex),
              SaveMethodCat::GetSex(catIndex));
}

void UIinCat::Init() {
    if (!catParameter) return;
    PaintName(catParameter->name, catParameter->nameColor, catParameter->sex);
    SetPos();
    SetLevelTxt();
    SetExpSlider();
}

void UIinCat::SetPos() {
    const glm::vec3 at{0.0f, GetPosY(), 0.0f};
    transform().SetLocalPosition(at);
    // The plate is drawn where its anchor points, so the anchor gets the same height.
    if (auto* anchor = GetComponent<platform::WorldAnchor>()) anchor->worldOffset = at;
}

// With a last pet index of 0 the height rises evenly: level 1 gives 0.15, level 8 gives 0.15 + 7 ×
// 0.003642857 = 0.1755, and level 15 lands on PosY_lv15. Otherwise there are two heights, 0.18 up
// to level 8 and 0.201 above. Without parameters level 1 is assumed.
float UIinCat::GetPosY() const {
    const int level = catParameter ? catParameter->level : 1;
    if (SaveMethod::GetLastCatIndex() == 0 && level <= 14)
        return PosY_lv1 + static_cast<float>(level - 1) * kPosYPerLevel;
    return level <= 8 ? 0.18f : PosY_lv15;
}

void UIinCat::SetLevelTxt() {
    if (!levelTxt || !catParameter) return;
    levelTxt->text = "Lv. " + std::to_string(catParameter->level);
    if (catParameter->level > 14) levelTxt->color = levelTxtMature;
}

// Level 3 runs from 1800 to 3600, so 2700 experience puts the bar at 0.5.
void UIinCat::SetExpSlider() {
    if (!catParameter) return;
    const int level = catParameter->level;
    const double start = RequiredExpForLevel(level);
    const double next = RequiredExpForLevel(level + 1);
    SetBar(expSlider, static_cast<float>((catParameter->exp - start) / (next - start)));
}

// The straight line holds from level 3 on, 1800 per level; at level 2 it would give 0, the same as
// level 1, so that start has its own constant.
int UIinCat::RequiredExpForLevel(int level) {
    if (level <= 1) return 0;
    if (level == 2) return TransData::EXP_FOR_LV2;
    return 1800 * level - 3600;
}

// The pet's camera wins while its object is active. Copying the rotation, rather than aiming at
// the camera, keeps the plate parallel to the screen.
void UIinCat::LateUpdate() {
    platform::Camera* cam =
        catCamera && catCamera->gameObject().ActiveInHierarchy() ? catCamera : playerCamera;
    if (cam) {
        transform().SetRotation(cam->transform().Rotation());
        if (auto* anchor = GetComponent<platform::WorldAnchor>()) anchor->camera = cam;
    }
    if (!catParameter) return;
    // Whole steps of the bar, as the gauges are whole numbers.
    SetBar(stomachSlider, static_cast<float>(catParameter->stomachLevel * 100 / TransData::GAGE_MAXVALUE));
    SetBar(emotionSlider, static_cast<float>(catParameter->emotionLevel * 100 / TransData::GAGE_MAXVALUE));
}

}  // namespace purr
