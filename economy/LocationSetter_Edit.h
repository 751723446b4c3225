// economy — the location in the furniture editor: its light, the ground with its sixteen slot
// markers and the fixed furniture from the assignment file (the toys stay hidden here).
#pragma once

#include "platform/render/Light.h"
#include "platform/scene/Engine.h"
#include "play/LocationSetter.h"

namespace purr {

class SlotManager;

class LocationSetter_Edit : public LocationSetter {
public:
    static constexpr float kLightYard = 0.52f, kLightRoom = 1.0f;

    platform::Light* dirLight = nullptr;
    platform::Prefab auraTemplate;  // carries a SlotAura
    SlotManager* slotManager = nullptr;
    platform::GameObject* itemHolder_fixed = nullptr;
    platform::GameObject* itemHolder_unfixed = nullptr;

    void SetLight();
    void GenerateBase() override;
    void SetSlotAura();
    void SetPlaceItems_Fixed() override;
    platform::GameObject* GeneratePlaceItem_Fixed(int slot, int id, int rot) override;

protected:
    void Awake() override;
};

}  // namespace purr
