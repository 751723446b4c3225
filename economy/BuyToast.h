// economy — the shop's short message: not enough coins or a full home (black text), or a purchase made. It goes
// by itself after `dur` seconds.
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace purr {

class BuyToast : public platform::Component {
public:
    platform::Label* toastTxt = nullptr;
    platform::Color templateColor = platform::ui_colors::kTeal;
    float dur = 1.5f;

    void NotEnough();
    void Bought();
    void HomeFull();

protected:
    void Start() override;

private:
    void Show(const std::string& text, platform::Color color);
};

}  // namespace purr
