/*
 * Each frame reads the locked pet's mission gauge from the save, makes the button usable only when
 * it is full, and shows the fill and background only while it is not.
 */
#include "play/MissionButton.h"

#include <cmath>

#include "core/TransData.h"
#include "platform/ui/Widget.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

void MissionButton::Awake() {
    if (!btn) btn = GetComponent<platform::Button>();
}

// Allows half a unit either way so that float rounding does not matter: with a maximum of 100,
// 99.6 would be full and 99 would not.
bool MissionButton::IsFull(float gauge) {
    return std::abs(gauge - static_cast<float>(TransData::MISSION_PARAM_MAX)) < 0.5f;
}

float MissionButton::Gauge() const {
    // The record is written at every gain, so it agrees with the pet's own gauge.
    return static_cast<float>(SaveMethodCat::GetMissionParam(SaveMethod::GetLockedCatIndex()));
}

void MissionButton::Update() {
    const float gauge = Gauge();
    const bool full = IsFull(gauge);
    if (btn) btn->interactable = full;
    if (fill) {
        fill->gameObject().SetActive(!full);
        // An image takes a share from 0 to 1, a slider the raw gauge, so the slider's range must
        // match the gauge's.
        if (auto* image = dynamic_cast<platform::Image*>(fill))
            image->fillAmount = gauge / static_cast<float>(TransData::MISSION_PARAM_MAX);
        else if (auto* slider = dynamic_cast<platform::Slider*>(fill))
            slider->SetValue(gauge);
    }
    if (background) background->gameObject().SetActive(!full);
}

}  // namespace purr
