// core — a row of a list dialog: its id, its picture, the dialog it belongs to. A press on the
// row's button reaches OnClick, which tells the dialog.
#pragma once

#include "platform/scene/Component.h"
#include "platform/storage/Value.h"

namespace purr::platform {
class Image;
}

namespace purr {

class ListDialog;

class ListItem : public platform::Component {
public:
    int id = 0;
    platform::Image* img = nullptr;  // tinted by MakeBtnGreen; none: the row's button is
    ListDialog* dialog = nullptr;
    bool used = false;

    virtual void Init(int itemId, ListDialog* owner);
    virtual void OnClick();
    // Marks the row as the selected one.
    void MakeBtnGreen();
    static platform::Color GetSelectedColor();  // #00E571

protected:
    void Awake() override;
};

}  // namespace purr
