// services — keeps a widget clear of a banner at the top right: while one shows, the widget sits
// lower by the banner's height.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class BannerClearance : public platform::Component {
public:
    float gap = 8.0f;  // reference units under the banner

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float baseY_ = 0.0f;
};

}  // namespace purr
