// pet — the motions of the person who visits a work spot.
#pragma once

#include "pet/AnimCommon.h"

namespace purr {

class HumanAnim : public AnimCommon {
public:
    static constexpr const char* SIT2 = "Sit2";
};

}  // namespace purr
