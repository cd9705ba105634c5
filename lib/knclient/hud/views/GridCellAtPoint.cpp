#include "knclient/hud/views/GridCellAtPoint.h"

#include <algorithm>

#include "ui/widgets/UIGrid.h"

bool GridCellAtPoint(const UIGrid* grid, UIPoint point, UIPoint& cell) {
    if (grid == nullptr) {
        return false;
    }
    const UIPoint size = grid->GetCellSize();
    const UIPoint count = grid->GetCellCount();
    // A grid of empty cells would divide by zero; it never hits.
    if (size.x <= 0 || size.y <= 0 || count.x <= 0 || count.y <= 0) {
        return false;
    }
    const UIPoint area = grid->GetSize();
    const UIPoint scroll = grid->GetScrollLocation();
    const int32_t dx = point.x - scroll.x;
    const int32_t dy = point.y - scroll.y;
    if (dx < -(size.x / 2) || dx > area.x + size.x / 2 || dy < -(size.y / 2) ||
        dy > area.y + size.y / 2) {
        return false;
    }
    // Integer division truncates toward zero, as the cell rule wants.
    cell.x = std::clamp((point.x + 1) / size.x, 0, count.x - 1);
    cell.y = std::clamp((point.y + 1) / size.y, 0, count.y - 1);
    return true;
}
