// play — the maker's other apps, one row each.
#pragma once

#include "core/ListDialog.h"

namespace purr {

class MoreAppsDialog : public ListDialog {
  public:
    void SetItems() override;
    void OnItemClicked(int index) override;
};

}  // namespace purr
