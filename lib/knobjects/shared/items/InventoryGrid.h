#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"

class GameObject;
class InventoryObjectProperties;

// The rectangular grid of cells in which items lie inside a container.  Each
// cell holds the item that covers it, or none; an item covers a rectangle of
// its icon size with its top-left cell at its slot.  Slots are the owner's
// child-slot numbers, mapped row by row from the first slot onwards.  The
// grid does not own the items.
//
// Items are game objects of the inventory-object kind: their stack count is
// their quantity, their icon size and stack maximum come from their
// InventoryObjectProperties record, and two items stack only when their class
// names are the same atom.
class InventoryGrid {
public:
    static constexpr uint32_t kInventoryObjectTypeId = 42;

    InventoryGrid() = default;
    ~InventoryGrid() = default;
    InventoryGrid(const InventoryGrid&) = delete;
    InventoryGrid& operator=(const InventoryGrid&) = delete;

    // Sets the numbers and makes width x height empty cells; false when the
    // cells cannot be allocated (the grid is then empty).
    bool Init(uint32_t firstSlot, uint32_t width, uint32_t height);
    // Releases the cells; the grid then has no cells at all.
    void Free();

    // Puts the item with its top-left cell at the slot.  When that cell holds
    // a stack of the same class, the item takes over the stack's units and the
    // stack is destroyed (every cell it covered is cleared first).  False,
    // changing nothing, when the rectangle does not lie inside the grid or
    // covers an item of another class.
    bool Place(GameObject* item, uint32_t slot);
    // Empties the item's cells at its current child slot and fills its
    // rectangle at the new slot; false, changing nothing, when the new
    // rectangle does not lie inside the grid or covers another item.
    bool Move(GameObject* item, uint32_t slot);
    // Removes the whole item.
    bool Remove(GameObject* item);
    // Removes count units: the item leaves the grid when it holds no more
    // than count, else its stack count is lowered.  False when the grid does
    // not hold the item.
    bool RemoveCount(GameObject* item, uint32_t count);

    // Where the item may go: slot -1 searches the whole grid, another slot
    // starts at that slot's cell.  False when the item is no inventory object
    // or nothing fits; outSlot is then the first slot.
    bool FindPlacement(GameObject* item, int32_t slot, uint32_t& outSlot) const;
    // The first cell, in row-major order, where a width x height item of the
    // class fits: on empty cells, or joining a stack of the same class (at the
    // stack's top-left cell) that has room.  Both start values 0 or more: a
    // fixed-start search; else a free search from (0, 0).
    bool FindFit(StringRef className, int32_t stackCount, int32_t stackMax, int32_t width,
                 int32_t height, int32_t startColumn, int32_t startRow, int32_t& outColumn,
                 int32_t& outRow) const;

    bool Contains(const GameObject* item) const;
    // False when the slot lies before the first slot; else whether the
    // rectangle at the slot lies inside the grid.
    bool FitsInside(uint32_t slot, int32_t width, int32_t height) const;
    // Appends every different item covering a cell of the rectangle at the
    // slot and not in the list yet, in row-major order of its first cell.
    void CollectItems(uint32_t slot, int32_t width, int32_t height,
                      std::vector<GameObject*>& items) const;
    // None when the cell lies outside the grid.
    GameObject* GetCell(int32_t column, int32_t row) const;
    // False when the slot lies before the first slot (the row may lie below
    // the grid).
    bool SlotToCell(uint32_t slot, uint32_t& column, uint32_t& row) const;
    // False when the cell lies outside the grid.
    bool CellToSlot(uint32_t column, uint32_t row, uint32_t& slot) const;

    uint32_t GetFirstSlot() const { return firstSlot_; }
    uint32_t GetWidth() const { return width_; }
    uint32_t GetHeight() const { return height_; }
    // The first slot after the grid's cells (in 64 bits, so that it never
    // wraps).
    uint64_t GetEndSlot() const { return uint64_t{firstSlot_} + uint64_t{width_} * height_; }

    // The inventory record of an item, or null.
    static const InventoryObjectProperties* GetItemProperties(const GameObject* item);

private:
    struct Rect {
        uint32_t column;
        uint32_t row;
        uint32_t width;
        uint32_t height;
    };

    GameObject*& CellAt(uint32_t column, uint32_t row) {
        return cells_[static_cast<size_t>(row) * width_ + column];
    }
    GameObject* CellAt(uint32_t column, uint32_t row) const {
        return cells_[static_cast<size_t>(row) * width_ + column];
    }
    // The item's rectangle with its top-left cell at the slot; false when it
    // does not lie inside the grid.
    bool RectAt(const GameObject* item, uint32_t slot, Rect& rect) const;
    // Whether every cell of the rectangle is empty or holds one of the two.
    bool RectHoldsOnly(const Rect& rect, const GameObject* a, const GameObject* b) const;
    void FillRect(const Rect& rect, GameObject* item);
    void ClearItem(const GameObject* item);
    // The first cell holding the item, row by row.
    bool FindTopLeft(const GameObject* item, uint32_t& column, uint32_t& row) const;

    uint32_t firstSlot_ = 0;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    std::vector<GameObject*> cells_;
};
