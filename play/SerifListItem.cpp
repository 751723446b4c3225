/*
 * Switches one row between showing its line and editing it, and passes the player's choices to the
 * SerifManageDialog that set it up. Init fills the row and numbers its buttons; the handlers then
 * change the row's own state or call the dialog with the row's id. The row does not write storage
 * itself: the dialog saves the change and rebuilds the rows.
 */
#include "play/SerifListItem.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Widget.h"
#include "play/SerifManageDialog.h"
#include "sound/GeneralSE.h"

namespace purr {

void SerifListItem::Init(int serifId, const std::string& line, SerifManageDialog* smd) {
    id = serifId;
    serif = line;
    serifManageDialog = smd;
    dialog = smd;
    if (serifTxt) serifTxt->text = line;
    for (platform::GameObject* b : buttons) {
        std::string name = b->Name();
        // Cutting at the first underscore lets Init run again without piling up suffixes: Name_2
        // set up for id 5 becomes Name_5, not Name_2_5.
        if (const auto cut = name.find('_'); cut != std::string::npos) name.resize(cut);
        b->SetName(name + "_" + std::to_string(serifId));
    }
    ChangeState(true);
}

void SerifListItem::EditBtn() {
    // The dialog puts any other row being edited back to normal here, before this one opens its
    // field.
    if (serifManageDialog) serifManageDialog->SetEditingItem(this);
    ChangeState(false);
    if (inputField) inputField->SetText(serif);
    if (serifManageDialog && serifManageDialog->generalSE) serifManageDialog->generalSE->Play("SerifEdit");
}

void SerifListItem::CancelBtn() {
    ChangeState(true);
    // Cleared only if it still points to this row, so that another row's editing is not forgotten.
    if (serifManageDialog && serifManageDialog->editingItem == this) serifManageDialog->editingItem = nullptr;
}

void SerifListItem::DoneBtn() {
    // EditDone ignores an empty text, and the row then stays in editing.
    if (serifManageDialog && inputField) serifManageDialog->EditDone(id, inputField->text());
}

void SerifListItem::DeleteBtn() {
    if (serifManageDialog) serifManageDialog->Delete(id);
}

void SerifListItem::ChangeState(bool isNormal) {
    if (uis_normal) uis_normal->SetActive(isNormal);
    if (uis_edit) uis_edit->SetActive(!isNormal);
    if (auto* back = GetComponent<platform::Image>()) back->color = isNormal ? color_normal : color_editing;
}

}  // namespace purr
