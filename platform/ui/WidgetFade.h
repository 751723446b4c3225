// platform/ui — fades a whole widget tree at once: everything drawn for this object and the
// objects under it is multiplied by `alpha` (0 clear .. 1 as painted). A faded tree still takes
// the pointer as before; fade the widgets' own `blocksPointer` for that.
#pragma once

#include "platform/scene/Component.h"

namespace purr::platform {

class WidgetFade : public Component {
public:
    float alpha = 1.0f;
};

}  // namespace purr::platform
