// sound — the voice sample player of the shop and the dress-up editor.
#pragma once

#include "sound/SE_Common.h"

namespace purr {

class Voice_BuyEdit : public SE_Common {
public:
    // The voice record `id` ("ItemData/Voice/" + id) at its own volume under "VOL_VOICE"; nothing
    // for an id without a record.
    void PlayVoice(int id);
};

}  // namespace purr
