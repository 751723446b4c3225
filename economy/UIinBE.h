// economy — what the shop's and the dress-up editor's screens share: the wear category buttons and
// their active colour, the panel toasts go under, the display pet.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace purr {

class DispCatBody;

class UIinBE : public platform::Component {
public:
    platform::Color cateBtnColor_active = platform::ui_colors::kTeal;
    platform::Color cateBtnColor_normal = platform::ui_colors::kWhite;
    platform::Button* cateBtnImg_head = nullptr;
    platform::Button* cateBtnImg_glass = nullptr;
    platform::Button* cateBtnImg_neck = nullptr;
    platform::Button* cateBtnImg_back = nullptr;
    platform::Button* cateBtnImg_voice = nullptr;
    platform::GameObject* safeAreaPanel = nullptr;
    DispCatBody* dispCatBody = nullptr;

protected:
    std::vector<platform::Button*> WearCategoryButtons() const {
        return {cateBtnImg_head, cateBtnImg_glass, cateBtnImg_neck, cateBtnImg_back, cateBtnImg_voice};
    }
    void Whiten(const std::vector<platform::Button*>& buttons) const;
    void Activate(platform::Button* button) const;
};

}  // namespace purr
