/*
 * Tracks which item covers which cell of a container, as one row-major list of pointers in which
 * an item appears once for every cell it covers. FindPlacement proposes a slot through FindFit,
 * and Place, Move and RemoveCount then change the cells. Size and stack limit are read from the
 * item's record at each call, not stored. Nothing here writes an item's slot index, though Move
 * reads it to find the old cells, so callers must update it after Move and not before.
 */
#include "knobjects/shared/items/InventoryGrid.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "core/FileLocal.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/items/InventoryObjectProperties.h"

namespace {
namespace FILE_LOCAL {
// These defaults describe a single cell that holds one unit, and they apply when no record is
// found.
struct ItemShape {
    int32_t width = 1;
    int32_t height = 1;
    int32_t stackMax = 1;
};

// An item without an inventory record counts as a fresh record would.
ItemShape ShapeOf(const GameObject* item) {
    ItemShape shape;
    if (const InventoryObjectProperties* record = InventoryGrid::GetItemProperties(item)) {
        shape.width = record->iconWidth;
        shape.height = record->iconHeight;
        shape.stackMax = record->stackSizeMax;
    }
    return shape;
}
}  // namespace FILE_LOCAL
}  // namespace

const InventoryObjectProperties* InventoryGrid::GetItemProperties(const GameObject* item) {
    if (item == nullptr) {
        return nullptr;
    }
    // The cast gives null both for an item without properties and for one whose record is of
    // another type, so callers need just one null test.
    return dynamic_cast<const InventoryObjectProperties*>(item->GetProperties());
}

bool InventoryGrid::Init(uint32_t firstSlot, uint32_t width, uint32_t height) {
    Free();
    firstSlot_ = firstSlot;
    try {
        // The product is formed in size_t, so two 32-bit sizes are not multiplied in 32 bits.
        cells_.assign(static_cast<size_t>(width) * height, nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    // The sizes are set only after the cells exist. If allocation fails they stay 0 from Free, and
    // the bounds tests then reject every cell.
    width_ = width;
    height_ = height;
    return true;
}

void InventoryGrid::Free() {
    // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<GameObject*>().swap(cells_);
    width_ = 0;
    height_ = 0;
}

bool InventoryGrid::SlotToCell(uint32_t slot, uint32_t& column, uint32_t& row) const {
    // The width test also prevents a division by zero in an empty grid.
    if (slot < firstSlot_ || width_ == 0) {
        return false;
    }
    // With first slot 10 and width 4, slot 17 has offset 7, which is column 3 of row 1. The row is
    // not checked against the height, so callers that index cells must do that.
    column = (slot - firstSlot_) % width_;
    row = (slot - firstSlot_) / width_;
    return true;
}

bool InventoryGrid::CellToSlot(uint32_t column, uint32_t row, uint32_t& slot) const {
    if (column >= width_ || row >= height_) {
        return false;
    }
    slot = firstSlot_ + row * width_ + column;
    return true;
}

GameObject* InventoryGrid::GetCell(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || static_cast<uint32_t>(column) >= width_ ||
        static_cast<uint32_t>(row) >= height_) {
        return nullptr;
    }
    return CellAt(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
}

bool InventoryGrid::FitsInside(uint32_t slot, int32_t width, int32_t height) const {
    uint32_t column = 0;
    uint32_t row = 0;
    if (width < 1 || height < 1 || !SlotToCell(slot, column, row)) {
        return false;
    }
    // The sums are made in 64 bits so they cannot wrap. The column test also keeps an item from
    // running over the right edge into the next row: at column 3 of 4, a width of 2 gives 5 and is
    // refused.
    return static_cast<uint64_t>(column) + static_cast<uint64_t>(width) <= width_ &&
           static_cast<uint64_t>(row) + static_cast<uint64_t>(height) <= height_;
}

bool InventoryGrid::RectAt(const GameObject* item, uint32_t slot, Rect& rect) const {
    const FILE_LOCAL::ItemShape shape = FILE_LOCAL::ShapeOf(item);
    if (!FitsInside(slot, shape.width, shape.height)) {
        return false;
    }
    // The result needs no test, since FitsInside has already mapped the same slot.
    SlotToCell(slot, rect.column, rect.row);
    rect.width = static_cast<uint32_t>(shape.width);
    rect.height = static_cast<uint32_t>(shape.height);
    return true;
}

// A null argument matches nothing beyond empty cells, so passing null twice asks whether the
// rectangle is entirely empty. The rectangle must lie inside the grid, as CellAt checks no bounds.
bool InventoryGrid::RectHoldsOnly(const Rect& rect, const GameObject* a,
                                  const GameObject* b) const {
    for (uint32_t r = rect.row; r < rect.row + rect.height; ++r) {
        for (uint32_t c = rect.column; c < rect.column + rect.width; ++c) {
            const GameObject* at = CellAt(c, r);
            if (at != nullptr && at != a && at != b) {
                return false;
            }
        }
    }
    return true;
}

void InventoryGrid::FillRect(const Rect& rect, GameObject* item) {
    for (uint32_t r = rect.row; r < rect.row + rect.height; ++r) {
        for (uint32_t c = rect.column; c < rect.column + rect.width; ++c) {
            CellAt(c, r) = item;
        }
    }
}

void InventoryGrid::ClearItem(const GameObject* item) {
    // Searches the whole grid rather than one rectangle, so it does not depend on the item's slot
    // or size. The cast only matches the element type; the item is not changed.
    std::replace(cells_.begin(), cells_.end(), const_cast<GameObject*>(item),
                 static_cast<GameObject*>(nullptr));
}

bool InventoryGrid::FindTopLeft(const GameObject* item, uint32_t& column, uint32_t& row) const {
    const auto found = std::find(cells_.begin(), cells_.end(), item);
    // Null has to be refused, because searching for it would find the first empty cell. A hit also
    // proves that the grid has cells, so width_ is not 0 in the divisions below.
    if (item == nullptr || found == cells_.end()) {
        return false;
    }
    const size_t index = static_cast<size_t>(found - cells_.begin());
    column = static_cast<uint32_t>(index % width_);
    row = static_cast<uint32_t>(index / width_);
    return true;
}

bool InventoryGrid::Contains(const GameObject* item) const {
    return item != nullptr && std::find(cells_.begin(), cells_.end(), item) != cells_.end();
}

// Only the cell at the slot decides between plain placing and joining a stack. Cells that the item
// holds elsewhere are not emptied, so an item already in the grid is shifted with Move.
bool InventoryGrid::Place(GameObject* item, uint32_t slot) {
    Rect rect{};
    if (item == nullptr || !RectAt(item, slot, rect)) {
        return false;
    }
    GameObject* stack = CellAt(rect.column, rect.row);
    if (stack == nullptr || stack == item) {
        if (!RectHoldsOnly(rect, item, nullptr)) {
            return false;
        }
        FillRect(rect, item);
        return true;
    }
    // Joining a stack: same class, and nothing else under the rectangle.
    if (stack->GetClassName() != item->GetClassName() || !RectHoldsOnly(rect, item, stack)) {
        return false;
    }
    // The sum is made in 64 bits and capped at INT32_MAX, since two 32-bit quantities may exceed
    // that. The record's stack maximum is not tested here; FindFit does that when it looks for a
    // place.
    const int64_t units = static_cast<int64_t>(item->GetQuantity()) + stack->GetQuantity();
    item->SetQuantity(static_cast<int32_t>(std::min<int64_t>(units, INT32_MAX)));
    // Every cell of the old stack is cleared, also where it reached beyond
    // the new rectangle, so no cell is left holding the destroyed item.
    ClearItem(stack);
    FillRect(rect, item);
    if (GameObjectManager* manager = stack->GetManager()) {
        manager->DestroyGameObject(stack, true);
    }
    return true;
}

bool InventoryGrid::Move(GameObject* item, uint32_t slot) {
    Rect target{};
    // All tests come before the first write, so a refusal changes nothing. The item's own cells
    // count as free, which lets it shift by less than its size.
    if (item == nullptr || !RectAt(item, slot, target) || !RectHoldsOnly(target, item, nullptr)) {
        return false;
    }
    Rect current{};
    // The old rectangle comes from the item's slot index, which must still be the old one. Only
    // cells that really hold the item are emptied, so a neighbour is not erased if the two
    // disagree.
    if (RectAt(item, item->GetSlotIndex(), current)) {
        for (uint32_t r = current.row; r < current.row + current.height; ++r) {
            for (uint32_t c = current.column; c < current.column + current.width; ++c) {
                if (CellAt(c, r) == item) {
                    CellAt(c, r) = nullptr;
                }
            }
        }
    }
    // Filling must follow clearing, because the rectangles may overlap: an item two cells wide
    // going from column 0 to 1 keeps column 1, which clearing afterwards would empty.
    FillRect(target, item);
    return true;
}

bool InventoryGrid::Remove(GameObject* item) {
    if (item == nullptr) {
        return false;
    }
    // Asking for the item's full quantity makes RemoveCount take its branch that empties the
    // cells.
    return RemoveCount(item, static_cast<uint32_t>(std::max(item->GetQuantity(), 0)));
}

bool InventoryGrid::RemoveCount(GameObject* item, uint32_t count) {
    uint32_t column = 0;
    uint32_t row = 0;
    if (!FindTopLeft(item, column, row)) {
        return false;
    }
    const int32_t units = item->GetQuantity();
    // The sign is tested before the cast. Of 5 units, removing 3 leaves 2 in place, while removing
    // 5 or more empties the cells; the item object itself and its quantity are then left alone.
    if (units < 0 || static_cast<uint32_t>(units) <= count) {
        const FILE_LOCAL::ItemShape shape = FILE_LOCAL::ShapeOf(item);
        // The rectangle starts at the first cell found, not at the item's slot index, and is
        // clipped to the grid in case the record's size reaches past the edge.
        const uint32_t lastColumn =
            static_cast<uint32_t>(std::min<int64_t>(int64_t{column} + shape.width, width_));
        const uint32_t lastRow =
            static_cast<uint32_t>(std::min<int64_t>(int64_t{row} + shape.height, height_));
        for (uint32_t r = row; r < lastRow; ++r) {
            for (uint32_t c = column; c < lastColumn; ++c) {
                if (CellAt(c, r) == item) {
                    CellAt(c, r) = nullptr;
                }
            }
        }
        return true;
    }
    item->SetQuantity(static_cast<int32_t>(static_cast<uint32_t>(units) - count));
    return true;
}

bool InventoryGrid::FindPlacement(GameObject* item, int32_t slot, uint32_t& outSlot) const {
    // Set first, so that each early return leaves the first slot in outSlot.
    outSlot = firstSlot_;
    if (item == nullptr || !item->IsKindOf(kInventoryObjectTypeId)) {
        return false;
    }
    int32_t startColumn = -1;
    int32_t startRow = -1;
    if (slot != -1) {
        uint32_t column = 0;
        uint32_t row = 0;
        // SlotToCell accepts slots below the last row, so the row is tested here as well.
        if (slot < 0 || !SlotToCell(static_cast<uint32_t>(slot), column, row) || row >= height_) {
            return false;
        }
        startColumn = static_cast<int32_t>(column);
        startRow = static_cast<int32_t>(row);
    }
    const FILE_LOCAL::ItemShape shape = FILE_LOCAL::ShapeOf(item);
    int32_t column = 0;
    int32_t row = 0;
    if (!FindFit(item->GetClassName(), item->GetQuantity(), shape.stackMax, shape.width,
                 shape.height, startColumn, startRow, column, row)) {
        return false;
    }
    return CellToSlot(static_cast<uint32_t>(column), static_cast<uint32_t>(row), outSlot);
}

bool InventoryGrid::FindFit(StringRef className, int32_t stackCount, int32_t stackMax,
                            int32_t width, int32_t height, int32_t startColumn, int32_t startRow,
                            int32_t& outColumn, int32_t& outRow) const {
    // A fixed start is not limited to one cell. The scan goes on to the right and downwards, with
    // each row beginning again at the start column, until something fits or a cell holds an item
    // of another class.
    const bool fixedStart = startColumn >= 0 && startRow >= 0;
    const int64_t firstColumn = fixedStart ? startColumn : 0;
    const int64_t firstRow = fixedStart ? startRow : 0;
    const int64_t gridWidth = width_;
    const int64_t gridHeight = height_;
    // Signed 64-bit values keep the differences below from wrapping. A start column too far right
    // needs no test, since the inner loop then runs zero times.
    if (width < 1 || height < 1 || height > gridHeight || width > gridWidth ||
        firstRow > gridHeight - height) {
        return false;
    }
    for (int64_t r = firstRow; r <= gridHeight - height; ++r) {
        for (int64_t c = firstColumn; c <= gridWidth - width; ++c) {
            const uint32_t column = static_cast<uint32_t>(c);
            const uint32_t row = static_cast<uint32_t>(r);
            const GameObject* at = CellAt(column, row);
            bool fits = false;
            if (at != nullptr) {
                if (at->GetClassName() != className) {
                    if (fixedStart) {
                        return false;
                    }
                    continue;
                }
                // A stack is joined only at its top-left cell, where the new
                // item's rectangle is the stack's own.
                uint32_t stackColumn = 0;
                uint32_t stackRow = 0;
                // With a maximum of 50, a stack of 30 takes 20 more units but not 21. A full stack
                // does not end the search, even from a fixed start.
                fits = FindTopLeft(at, stackColumn, stackRow) && stackColumn == column &&
                       stackRow == row &&
                       static_cast<int64_t>(at->GetQuantity()) + stackCount <= stackMax;
            } else {
                const Rect rect{column, row, static_cast<uint32_t>(width),
                                static_cast<uint32_t>(height)};
                fits = RectHoldsOnly(rect, nullptr, nullptr);
            }
            if (fits) {
                outColumn = static_cast<int32_t>(column);
                outRow = static_cast<int32_t>(row);
                return true;
            }
        }
    }
    return false;
}

void InventoryGrid::CollectItems(uint32_t slot, int32_t width, int32_t height,
                                 std::vector<GameObject*>& items) const {
    uint32_t column = 0;
    uint32_t row = 0;
    if (width < 1 || height < 1 || !SlotToCell(slot, column, row)) {
        return;
    }
    // The area is clipped rather than refused, so one that reaches past the edge still yields the
    // items inside the grid.
    const uint64_t lastColumn = std::min<uint64_t>(uint64_t{column} + width, width_);
    const uint64_t lastRow = std::min<uint64_t>(uint64_t{row} + height, height_);
    for (uint64_t r = row; r < lastRow; ++r) {
        for (uint64_t c = column; c < lastColumn; ++c) {
            GameObject* at = CellAt(static_cast<uint32_t>(c), static_cast<uint32_t>(r));
            // An item covering several cells is met repeatedly and added once. Items the caller
            // already had in the list are skipped too, so one list can gather several areas.
            if (at != nullptr && std::find(items.begin(), items.end(), at) == items.end()) {
                items.push_back(at);
            }
        }
    }
}
