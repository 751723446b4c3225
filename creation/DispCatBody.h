// creation — the locked pet on the stand of the shop and the dress-up editor, trying on wear.
#pragma once

#include "pet/CatBody.h"
#include "pet/CatSetter.h"

namespace purr {

class DispCatBody : public CatSetter {
public:
    static constexpr float kDogForward = 0.075f;  // dogs are longer in front: keep them centred

    int catIndex = 0;
    platform::GameObject* body = nullptr;
    CatBody* catBody = nullptr;

    void SetCat();
    void SetUp(int index) override;
    void UpdateHat(int num);
    void UpdateGlass(int num);
    void UpdateCollar(int num);
    void UpdateBack(int num);
    void Naked();
    void HideBody();
    void ShowBody();
};

}  // namespace purr
