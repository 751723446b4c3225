// platform/ui — a window onto a list of rows that scrolls by dragging (and by the mouse wheel).
//
// The rows are the active children of `content`, laid out one after another (or in a grid) inside
// the list's rectangle; their own rect gives only their size. Rows outside the window are neither
// drawn nor pressable. A drag that starts on a row's button scrolls and does not press it.
#pragma once

#include <glm/glm.hpp>

#include "platform/ui/Widget.h"

namespace purr::platform {

class Transform;

enum class ListLayout { Vertical, Horizontal, Grid };

class ScrollList : public Widget {
public:
    ScrollList() { rect.size = {600.0f, 480.0f}; }

    Transform* content = nullptr;  // the node holding the rows; none: this object's own children
    ListLayout layout = ListLayout::Vertical;
    float spacing = 12.0f;
    float padding = 12.0f;
    glm::vec2 cellSize{0.0f};  // grid cells, or every row when set; else each row's own size
    Color background{0, 0, 0, 0};

    // How far the rows have been moved, in reference units from the start (0 .. MaxScroll).
    float Scroll() const { return scroll_; }
    void SetScroll(float scroll);
    void ScrollBy(float delta) { SetScroll(scroll_ + delta); }
    // The extent of the rows beyond the window, as of the last layout.
    float MaxScroll() const;
    // Brings row `index` into the window.
    void ScrollToRow(int index);

    // Where row `index` of the given size lies in the list's own space (reference units, scrolled).
    glm::vec4 RowRect(int index, glm::vec2 rowSize, glm::vec2 listSize) const;
    // Layout notes the rows' full extent along the scrolling axis.
    void SetContentExtent(float extent, float view) {
        contentExtent_ = extent;
        viewExtent_ = view;
    }
    bool Horizontal() const { return layout == ListLayout::Horizontal; }

private:
    float scroll_ = 0.0f;
    float contentExtent_ = 0.0f, viewExtent_ = 0.0f;
    glm::vec2 lastRowSize_{0.0f};
};

}  // namespace purr::platform
