// play — the locked pet's speech lines: newest first, a field to add one, and on each row an edit
// and a delete. Every change is stored at once in the pet's record and the rows are rebuilt from
// it, so a row's id is always its place in the stored list.
#pragma once

#include <string>
#include <vector>

#include "core/ListDialog.h"

namespace purr {

namespace platform {
class InputField;
}
class GeneralSE;
class LockOnManager;
class SerifListItem;

class SerifManageDialog : public ListDialog {
  public:
    static constexpr int SERIF_LIMIT = 30;  // characters a line may have

    LockOnManager* lockOnManager = nullptr;
    std::vector<std::string> serifs;
    platform::InputField* inputField = nullptr;
    int catIndex = 0;
    SerifListItem* editingItem = nullptr;
    GeneralSE* generalSE = nullptr;

    void SetItems() override;
    ListItem* GenerateItem(int index) override;
    void Add();
    void Delete(int id);
    void EditDone(int id, const std::string& text);
    // Remembers `item` as the row being edited; returns the one edited before, if any.
    SerifListItem* SetEditingItem(SerifListItem* item);
    void SaveSerifs();

  private:
    void Play(const char* effect);
};

}  // namespace purr
