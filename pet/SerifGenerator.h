// pet — the speech bubble a resting pet may say. The lines themselves arrive with the speech-line
// work; until then a pet says nothing.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class SerifGenerator : public platform::Component {
  public:
    void PreGenerate() {}
};

}  // namespace purr
