// play — the list of regions the online room may be looked for in; the stored one is tinted.
#pragma once

#include <vector>

#include "core/DialogCommon.h"
#include "platform/ui/Widget.h"

namespace purr {

class MoveDialog;
class RegionDialog;

class RegionBtn : public platform::Component {
  public:
    int id = 0;  // the region number
    RegionDialog* regionDialog = nullptr;
    platform::Button* button = nullptr;  // none: a sibling

    void OnClick();

  protected:
    void Awake() override;
};

class RegionDialog : public DialogCommon {
  public:
    std::vector<RegionBtn*> regionBtns;  // index = region number, 0 "Automatic" .. 7
    platform::Color color_selected = platform::ui_colors::kSelected;
    MoveDialog* moveDialog = nullptr;

    void RegionBtn_OnClick(int id);

  protected:
    void Start() override;

  private:
    int selected_ = 0;
};

}  // namespace purr
