// creation — the state of the creation scene: which screen, which species, shape and coats.
#pragma once

#include "platform/scene/Component.h"

namespace purr {

class UIinMaking;
class MakingCatBody;
class FinishMaking;

class MakingManager : public platform::Component {
public:
    enum class Species { Cat = 0, Dog = 1 };

    static constexpr int HAIR_LENGTH_CAT = 11;
    static constexpr int HAIR_LENGTH_DOG_678 = 4;
    static constexpr int HAIR_LENGTH_DOG_910 = 3;
    static constexpr int hair_dog_11 = 4;

    int screenNumber = 0;
    Species species = Species::Cat;
    int shape = 1;
    int hair_cat = 0;
    int hair_dog_678 = 0;
    int hair_dog_910 = 1;  // shapes 9 and 10 have coats 1 .. 3

    UIinMaking* uiInMaking = nullptr;
    MakingCatBody* makingCatBody = nullptr;
    FinishMaking* finishMaking = nullptr;

    int GetHairForBody() const;
    void OKBtn();
    void BackBtn();
    void RightBtn();
    void LeftBtn();

private:
    void StepShape(int delta);
    void StepHair(int delta);
};

}  // namespace purr
