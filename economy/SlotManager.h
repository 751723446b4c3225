// economy — the furniture editor's work on the slots: which slot is being edited, the object being
// placed there, its angle, and storing, moving, turning and removing it.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace purr {

class FingerInst_LocationEdit;
class LocationEditManager;
class LocationItemDialog;
class LocationSetter_Edit;
class SE_LocationEdit;
class SlotAura;

class SlotManager : public platform::Component {
public:
    static constexpr int kRotateStep = 45;

    int itemId = -1;
    int previousSlot = -1;
    platform::WeakRef<platform::GameObject> editingObj;
    int editingSlot = -1;
    int editingRot = 0;
    LocationEditManager* locationEditManager = nullptr;
    LocationSetter_Edit* locationSetter = nullptr;
    LocationItemDialog* locationItemDialog = nullptr;
    SE_LocationEdit* se = nullptr;
    std::vector<SlotAura*> auras;  // by slot number
    FingerInst_LocationEdit* fingerInst = nullptr;

    void AddSlot(SlotAura& aura);
    void ShowAllAuras(bool show);
    void ClickSlotAura(int clicked);
    void GenerateEditingObj(int id);
    void StartEdit_Fixed_Existing();
    void Move(int clicked);
    void SaveSlot();
    void EmptyPreviousSlot();
    void UnselectSlot();
    void Reset();
    void Rotate();
    void Remove();
    void DeleteAll();

    SlotAura* Aura(int slot) const;
};

}  // namespace purr
