// mission — the pet of the course: the locked pet's body on the holder, sized by its level;
// entering spends its mission gauge.
#pragma once

#include "pet/CatSetter.h"

namespace purr {

class CatBody;

class CatSetter_Mission : public CatSetter {
public:
    platform::GameObject* body = nullptr;
    // The holder's collider as the template has it, before the pet's size is applied.
    float baseRadius = 0.09f, baseHeight = 0.24f, baseCenterHeight = 0.13f, baseStep = 0.06f;
    float size = 1.0f;

    void SetUp(int index) override;

protected:
    void Awake() override;
};

}  // namespace purr
