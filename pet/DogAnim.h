// pet — the motions of the dog that visits a work spot.
#pragma once

#include "pet/AnimCommon.h"

namespace purr {

class DogAnim : public AnimCommon {
public:
    static constexpr const char* HUSE = "Huse";
    static constexpr const char* SIT_HIGH = "SitHigh";
};

}  // namespace purr
