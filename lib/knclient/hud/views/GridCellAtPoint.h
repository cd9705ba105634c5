#pragma once
#include "ui/UITypes.h"

class UIGrid;

// The cell of an item grid under a point in the grid's coordinates, for every
// window with an item grid.  The point hits within half a cell around the
// grid's visible area; the cell is trunc((x + 1) / w), trunc((y + 1) / h),
// clamped to the grid's cells.  False (cell untouched) for a miss, a null
// grid, a grid without cells or with a cell size of 0.
[[nodiscard]] bool GridCellAtPoint(const UIGrid* grid, UIPoint point, UIPoint& cell);
