/*
 * Connects the dress-up buttons to their list: an item button reports its id, the off button -1.
 * Initialize must run before the marking and the voice look, since both use the id it sets.
 */
#include "economy/ItemBtn_Edit.h"

#include "core/BuyItemData.h"
#include "economy/EditList.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Stores.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

void ItemBtn_Edit::Initialize(int itemId, platform::TextureRef sprite, EditList* list) {
    id = itemId;
    editList = list;
    if (icon) icon->sprite = std::move(sprite);
}

void ItemBtn_Edit::ChangeToSelectedColorInEdit(std::string_view key, int defaultValue) {
    const int pet = SaveMethod::GetLockedCatIndex();
    // Reads the pet's file, not the preview. If it holds 3, the button with id 3 turns green; with
    // no entry, `defaultValue` is compared instead.
    const int worn = platform::Stores::Current().LoadInt(SaveMethodCat::GetFileName(pet), key, defaultValue);
    if (worn == id) MakeBtnGreen();
}

void ItemBtn_Edit::SetVoiceState() {
    if (icon) icon->color = platform::Color{0, 0, 0, 0.2f};
    if (voiceName) {
        voiceName->text = BuyItemData::GetVoiceName(id);
        voiceName->gameObject().SetActive(true);
    }
}

void ItemBtn_Edit::OnClick() {
    if (editList) editList->OnItemClicked(id);
}

void EditOffBtn::Awake() {
    // This class is not a ListItem, so it connects its own press handler.
    if (auto* b = GetComponent<platform::Button>()) b->onClick = [this] { OnClick(); };
}

void EditOffBtn::OnClick() {
    if (editList) editList->OnItemClicked(-1);
}

}  // namespace purr
