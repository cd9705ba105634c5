#include "knobjects/shared/items/LockerContainer.h"

#include "knobjects/shared/items/InventoryObjectProperties.h"

bool LockerContainer::PostCreate() {
    if (!InventoryObject::PostCreate()) {
        return false;
    }
    mLockerGrid.Init(kGridFirstSlot, kGridWidth, kGridHeight);
    return true;
}

InventoryGrid* LockerContainer::GetInventoryGrid() const {
    return const_cast<InventoryGrid*>(&mLockerGrid);
}

bool LockerContainer::IsGridSlot(uint32_t slot) const {
    // The slot just past the cells still counts as the grid's.
    return slot >= mLockerGrid.GetFirstSlot() && slot <= mLockerGrid.GetEndSlot();
}

void LockerContainer::AddChild(GameObject* child, uint32_t slot) {
    if (child == nullptr) {
        return;
    }
    if (IsGridSlot(slot) && child->IsKindOf(InventoryObject::kTypeId) && !IsDescendantOf(child)) {
        // A child that changes its parent or slot leaves its old place first,
        // so that leaving does not take it out of the cells it is given here.
        GameObject* oldParent = child->GetParent();
        if (oldParent != nullptr && (oldParent != this || child->GetSlotIndex() != slot)) {
            oldParent->RemoveChild(child);
        }
        if (!mLockerGrid.Contains(child)) {
            mLockerGrid.Place(child, slot);
        }
    }
    InventoryObject::AddChild(child, slot);
}

void LockerContainer::ChangeChildSlotIndex(GameObject* child, uint32_t slot) {
    if (child != nullptr && child->GetParent() == this && child->GetSlotIndex() != slot &&
        child->IsKindOf(InventoryObject::kTypeId)) {
        const bool inGridNow = mLockerGrid.Contains(child);
        if (IsGridSlot(slot)) {
            // A move that does not fit leaves no cells behind at the old slot.
            const bool placed =
                inGridNow ? mLockerGrid.Move(child, slot) : mLockerGrid.Place(child, slot);
            if (!placed && inGridNow) {
                mLockerGrid.Remove(child);
            }
        } else if (inGridNow) {
            mLockerGrid.Remove(child);
        }
    }
    InventoryObject::ChangeChildSlotIndex(child, slot);
}

void LockerContainer::RemoveChild(GameObject* child) {
    if (child != nullptr && child->GetParent() == this && mLockerGrid.Contains(child)) {
        mLockerGrid.Remove(child);
    }
    InventoryObject::RemoveChild(child);
}
