#include "core/ListDialog.h"

#include <string>

#include "core/ListItem.h"

namespace purr {

void ListDialog::Open() {
    DialogCommon::Open();
    UpdateList();
}

void ListDialog::UpdateList() {
    DeleteItems();
    SetItems();
}

ListItem* ListDialog::GenerateItem(int index) {
    if (!itemTemplate.build) return nullptr;
    platform::GameObject& row = engine().Instantiate(itemTemplate, content ? content : &transform());
    row.SetName(itemTemplate.name + "_" + std::to_string(index));
    ListItem* item = row.GetComponent<ListItem>();
    if (item) item->Init(index, this);
    return item;
}

void ListDialog::OnItemClicked(ListItem& item) { OnItemClicked(item.id); }

void ListDialog::DeleteItems() {
    platform::Transform& holder = content ? *content : transform();
    // Copied first: deactivating and destroying must not change the list being walked.
    const std::vector<platform::Transform*> rows = holder.Children();
    for (platform::Transform* row : rows) {
        // Hidden now, so that a new row of the same name is the one found this frame.
        row->Owner().SetActive(false);
        engine().Destroy(&row->Owner());
    }
}

std::vector<ListItem*> ListDialog::Items() const {
    std::vector<ListItem*> out;
    const platform::Transform& holder = content ? *content : transform();
    for (platform::Transform* row : holder.Children())
        if (!row->Owner().Destroying())
            if (auto* item = row->Owner().GetComponent<ListItem>()) out.push_back(item);
    return out;
}

}  // namespace purr
