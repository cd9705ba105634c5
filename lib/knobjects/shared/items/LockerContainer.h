#pragma once
#include <cstdint>

#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"

class InventoryObjectProperties;

// The container inside a storage locker: its inventory children lie in a
// 30 x 20 grid of cells from child slot 0 onwards.
class LockerContainer : public GameObjectKind<InventoryObject, ObjectClassId::LockerContainer> {
public:
    static constexpr uint32_t kGridFirstSlot = 0;
    static constexpr uint32_t kGridWidth = 30;
    static constexpr uint32_t kGridHeight = 20;

    using GameObjectKind::GameObjectKind;
    // The inventory object's completion, then the grid's cells.
    bool PostCreate() override;
    InventoryGrid* GetInventoryGrid() const override;
    // An inventory child given a slot of the grid is placed in the grid
    // before it joins the slot.
    void AddChild(GameObject* child, uint32_t slot) override;
    // An inventory child moves within the grid, enters it or leaves it with
    // its slot.
    void ChangeChildSlotIndex(GameObject* child, uint32_t slot) override;
    // An inventory child leaves the grid before it leaves the slot.
    void RemoveChild(GameObject* child) override;

    // Whether a slot counts as one of the grid: from the first slot to the
    // first slot + width x height, both ends included.  A slot at the upper
    // end has no cell: placing there fails and the child only takes the slot.
    bool IsGridSlot(uint32_t slot) const;

private:
    InventoryGrid mLockerGrid;
};
