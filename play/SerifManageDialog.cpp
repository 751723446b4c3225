/*
 * Lists, adds, edits and deletes the speech lines of the locked pet. SetItems loads the lines and
 * builds the rows; Add, Delete and EditDone each read the stored list afresh, change it, save it
 * whole and then call UpdateList. Row ids are positions in that list, so they hold only until the
 * next change, and the catIndex found by SetItems decides whose record is read and written.
 */
#include "play/SerifManageDialog.h"

#include "pet/CatParameter.h"
#include "pet/SerifGenerator.h"
#include "platform/ui/InputField.h"
#include "play/LockOnManager.h"
#include "play/SerifListItem.h"
#include "sound/GeneralSE.h"
#include "storage/SaveMethodCat.h"

namespace purr {

void SerifManageDialog::Play(const char* effect) {
    if (generalSE) generalSE->Play(effect);
}

void SerifManageDialog::SetItems() {
    // The rows are about to be rebuilt, so the pointer to an old one must not be kept.
    editingItem = nullptr;
    platform::GameObject* pet = lockOnManager ? lockOnManager->lockedCat : nullptr;
    const auto* parameter = pet ? pet->GetComponent<CatParameter>() : nullptr;
    catIndex = parameter ? parameter->catIndex : 0;
    serifs = SaveMethodCat::GetSerifs(catIndex);
    // Runs backwards because Add appends: three stored lines give rows 2, 1, 0, the newest first.
    for (int i = static_cast<int>(serifs.size()) - 1; i >= 0; --i) GenerateItem(i);
}

ListItem* SerifManageDialog::GenerateItem(int index) {
    ListItem* item = ListDialog::GenerateItem(index);
    // The line is looked up by index directly, so serifs must be loaded before a row is generated.
    if (auto* row = dynamic_cast<SerifListItem*>(item)) row->Init(index, serifs[static_cast<size_t>(index)], this);
    return item;
}

void SerifManageDialog::Add() {
    if (!inputField) return;
    // What the field holds is the line, cut to the field's limit on a character's edge.
    const std::string line = platform::InputField::Truncate(inputField->text(), SERIF_LIMIT);
    if (line.empty()) return;  // an empty field adds nothing
    // Read again so that the new line is appended to what is stored now, not to the copy taken
    // when the rows were built.
    serifs = SaveMethodCat::GetSerifs(catIndex);
    serifs.push_back(line);
    SaveSerifs();
    inputField->SetText("");
    // Only adding a line raises this flag on the pet's generator; editing and deleting leave it as
    // it is.
    if (platform::GameObject* pet = lockOnManager ? lockOnManager->lockedCat : nullptr)
        if (auto* generator = pet->GetComponent<SerifGenerator>()) generator->serifAdded = true;
    Play("SerifAdd");
    UpdateList();
}

void SerifManageDialog::Delete(int id) {
    serifs = SaveMethodCat::GetSerifs(catIndex);
    // An id that no longer fits the stored list changes nothing: no save, no sound, no rebuild.
    if (id < 0 || id >= static_cast<int>(serifs.size())) return;
    serifs.erase(serifs.begin() + id);
    SaveSerifs();
    Play("SerifDelete");
    UpdateList();
}

void SerifManageDialog::EditDone(int id, const std::string& text) {
    serifs = SaveMethodCat::GetSerifs(catIndex);
    if (id < 0 || id >= static_cast<int>(serifs.size())) return;
    const std::string line = platform::InputField::Truncate(text, SERIF_LIMIT);
    // Emptying a line does not delete it: the stored line stays, and so does the row's editing
    // state.
    if (line.empty()) return;
    serifs[static_cast<size_t>(id)] = line;
    SaveSerifs();
    Play("SerifAdd");
    UpdateList();
}

SerifListItem* SerifManageDialog::SetEditingItem(SerifListItem* item) {
    SerifListItem* before = editingItem;
    // One row is edited at a time, so the earlier one returns to normal; pressing edit again on
    // the same row leaves it alone.
    if (before && before != item) before->ChangeState(true);
    editingItem = item;
    return before;
}

void SerifManageDialog::SaveSerifs() { SaveMethodCat::SaveSerifs(catIndex, serifs); }

}  // namespace purr
