// core — the full-screen cover shown while a scene loads.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace purr {

class LoadingPanel : public platform::Component {
public:
    platform::Label* message = nullptr;
    void SetMessage(const std::string& mes);
};

}  // namespace purr
