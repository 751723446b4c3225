// economy — the bodies a visiting person may come in; one shows at a time.
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace purr {

class AppearHuman : public platform::Component {
public:
    std::vector<platform::GameObject*> figures;

    // Hides every figure and shows the one at `index` (none for an index out of range).
    void SetFigure(int index);
    int Shown() const;
};

}  // namespace purr
