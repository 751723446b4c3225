// creation — stores the new pet, makes it the locked one, takes the price of a further pet.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class MakingManager;
class UIinMaking;
class TransitToPlay;

class FinishMaking : public platform::Component {
public:
    MakingManager* makingManager = nullptr;
    UIinMaking* uiInMaking = nullptr;
    TransitToPlay* transitToPlay = nullptr;

    void Finish();
    void SaveCatParam(int catIndex);

private:
    bool finished_ = false;
};

}  // namespace purr
