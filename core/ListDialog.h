// core — a dialog that shows a list: rows made from a template under `content`, rebuilt on every
// opening. A row is named after its template and its index ("ItemBtn_Buy_5"), so the sim and the
// tests find it by name.
#pragma once

#include <vector>

#include "core/DialogCommon.h"
#include "platform/scene/Engine.h"

namespace purr {

class ListItem;

class ListDialog : public DialogCommon {
public:
    platform::Prefab itemTemplate;          // the row template; its root carries a ListItem
    platform::Transform* content = nullptr;  // the node holding the rows

    // DialogCommon::Open, then UpdateList.
    void Open() override;
    // DeleteItems, then SetItems.
    virtual void UpdateList();
    // Fills the rows, each by GenerateItem; empty here.
    virtual void SetItems() {}
    // A new row from the template at the end of the list, Init'ed with `index`.
    virtual ListItem* GenerateItem(int index);
    // A row was pressed; here it passes the row's id on.
    virtual void OnItemClicked(ListItem& item);
    virtual void OnItemClicked(int index) { (void)index; }
    // Removes every row under `content` (gone from the screen at once, destroyed at the end of the frame).
    void DeleteItems();
    // The rows now, in order.
    std::vector<ListItem*> Items() const;
};

}  // namespace purr
