/*
 * Works out where each row of a scrolling list lies and keeps the scroll within 0 and MaxScroll.
 * That limit comes from the extents last passed to SetContentExtent; before the first call both
 * are 0, so the scroll stays at 0.
 */
#include "platform/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

namespace purr::platform {

float ScrollList::MaxScroll() const { return std::max(0.0f, contentExtent_ - viewExtent_); }

void ScrollList::SetScroll(float s) { scroll_ = std::clamp(s, 0.0f, std::max(MaxScroll(), 0.0f)); }

glm::vec4 ScrollList::RowRect(int index, glm::vec2 rowSize, glm::vec2 listSize) const {
    const glm::vec2 cell = cellSize.x > 0 && cellSize.y > 0 ? cellSize : rowSize;
    const float i = static_cast<float>(index);
    switch (layout) {
        case ListLayout::Horizontal:
            return {padding + i * (cell.x + spacing) - scroll_, padding, cell.x,
                    cellSize.y > 0 ? cell.y : listSize.y - 2 * padding};
        case ListLayout::Grid: {
            // One spacing is added because n cells have n - 1 gaps. With width 600, padding and
            // spacing 12 and cells 100 wide, 588 / 112 gives 5 columns, used is 548 and left is
            // 26. The minimum of 1 keeps the division by columns valid.
            const int columns = std::max(1, static_cast<int>((listSize.x - 2 * padding + spacing) / (cell.x + spacing)));
            const float used = static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * spacing;
            const float left = (listSize.x - used) * 0.5f;  // the grid sits in the middle
            const int column = index % columns, row = index / columns;
            return {left + static_cast<float>(column) * (cell.x + spacing),
                    padding + static_cast<float>(row) * (cell.y + spacing) - scroll_, cell.x, cell.y};
        }
        case ListLayout::Vertical:
        default:
            return {padding, padding + i * (cell.y + spacing) - scroll_,
                    cellSize.x > 0 ? cell.x : listSize.x - 2 * padding, cell.y};
    }
}

void ScrollList::ScrollToRow(int index) {
    const glm::vec2 cell = cellSize.x > 0 && cellSize.y > 0 ? cellSize : glm::vec2(40.0f, 40.0f);
    const float step = Horizontal() ? cell.x + spacing : cell.y + spacing;
    SetScroll(static_cast<float>(index) * step);
}

}  // namespace purr::platform
