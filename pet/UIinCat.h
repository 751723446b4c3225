// pet — the plate over a pet's head: name, sex sign, level, an experience bar and the stomach and
// emotion bars, seen through whichever play camera is on.
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace purr {

namespace platform {
class Camera;
}
class CatParameter;

class UIinCat : public platform::Component {
  public:
    static constexpr float PosY_lv1 = 0.15f;
    static constexpr float PosY_lv15 = 0.201f;

    platform::Camera* playerCamera = nullptr;
    platform::Camera* catCamera = nullptr;
    CatParameter* catParameter = nullptr;
    platform::Slider* stomachSlider = nullptr;  // 0 .. 100
    platform::Slider* emotionSlider = nullptr;  // 0 .. 100
    platform::Slider* expSlider = nullptr;      // 0 .. 1: the way through the current level
    platform::Label* nameTxt = nullptr;
    platform::Label* levelTxt = nullptr;
    platform::Label* sexTxt = nullptr;
    platform::Color levelTxtMature{1.0f, 0.82f, 0.25f, 1.0f};  // the level text of a grown-up pet

    // The stored name and sex of a pet, before its parameters have loaded.
    void ShowName(int catIndex);
    // Once, when the pet's parameters have loaded.
    void Init();
    void SetPos();
    float GetPosY() const;
    void SetLevelTxt();
    void SetExpSlider();
    // Experience at which `level` begins.
    static int RequiredExpForLevel(int level);

  protected:
    void LateUpdate() override;

  private:
    void PaintName(const std::string& name, const platform::Color& color, int sex);
};

}  // namespace purr
