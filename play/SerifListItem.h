// play — one speech line in the lines dialog: the line with its edit and delete buttons, or, while
// editing, a field with done and cancel.
#pragma once

#include <string>
#include <vector>

#include "core/ListItem.h"
#include "platform/storage/Value.h"

namespace purr {

namespace platform {
class GameObject;
class InputField;
class Label;
}  // namespace platform
class SerifManageDialog;

class SerifListItem : public ListItem {
  public:
    std::string serif;
    platform::Label* serifTxt = nullptr;
    platform::InputField* inputField = nullptr;
    SerifManageDialog* serifManageDialog = nullptr;
    platform::GameObject* uis_normal = nullptr;
    platform::GameObject* uis_edit = nullptr;
    // The row's buttons and field, named after their handler and the row's id once it is set up.
    std::vector<platform::GameObject*> buttons;
    platform::Color color_editing{1.0f, 0.93f, 0.70f, 1.0f};
    platform::Color color_normal{1.0f, 1.0f, 1.0f, 1.0f};

    void Init(int serifId, const std::string& line, SerifManageDialog* smd);
    void EditBtn();
    void CancelBtn();
    void DoneBtn();
    void DeleteBtn();
    void ChangeState(bool isNormal);
};

}  // namespace purr
