/*
 * Checks that a locker container keeps its inventory grid in step with its children. A slot index
 * serves both as the child's place in the container and as a grid position, counted row by row
 * with 30 columns. Adding, moving or removing a child through the locker must therefore update the
 * cells too. Where the grid cannot take the child, the child still gets its parent and slot, but
 * no cell.
 */
#include <gtest/gtest.h>

#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/LockerContainer.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

class LockerContainerTest : public ObjectModelTest {
protected:
    LockerContainerTest() {
        manager.AddRecords(
            {{"locker_box", {{"type", "locker_container"}}},
             {"kit", {{"type", "inventoryobject"}}},
             {"crate", {{"type", "inventoryobject"}, {"icon_width", "2"}, {"icon_height", "2"}}}});
        locker = static_cast<LockerContainer*>(manager.Create("locker_box", 1));
        // If the locker was not created the grid stays null as well, so the ASSERT_NE on the grid
        // at the start of a test covers both pointers.
        grid = locker != nullptr ? locker->GetInventoryGrid() : nullptr;
    }

    LockerContainer* locker = nullptr;
    InventoryGrid* grid = nullptr;
};

TEST_F(LockerContainerTest, GridIsThirtyByTwentyFromSlotZero) {
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetFirstSlot(), 0u);
    EXPECT_EQ(grid->GetWidth(), 30u);
    EXPECT_EQ(grid->GetHeight(), 20u);
    EXPECT_TRUE(locker->IsGridSlot(0));
    // The grid has 30 x 20 = 600 cells, slots 0 to 599, but the range check includes its upper
    // end, so 600 still counts as a grid slot.
    EXPECT_TRUE(locker->IsGridSlot(600));
    EXPECT_FALSE(locker->IsGridSlot(601));
}

TEST_F(LockerContainerTest, ChildInTheLastSlotTakesTheLastCellAndOthersBypassTheGrid) {
    ASSERT_NE(grid, nullptr);
    GameObject* last = manager.Create("kit", 2);
    GameObject* outside = manager.Create("kit", 3);
    GameObject* edge = manager.Create("kit", 4);
    locker->AddChild(last, 599);
    // Slot 599 is 19 * 30 + 29, hence column 29, row 19.
    EXPECT_EQ(grid->GetCell(29, 19), last);
    EXPECT_EQ(last->GetParent(), locker);

    locker->AddChild(outside, 601);
    EXPECT_FALSE(grid->Contains(outside));
    EXPECT_EQ(outside->GetParent(), locker);
    EXPECT_EQ(outside->GetSlotIndex(), 601u);

    // The slot just past the cells counts as the grid's but has no cell:
    // the child only takes the slot.
    locker->AddChild(edge, 600);
    EXPECT_FALSE(grid->Contains(edge));
    EXPECT_EQ(edge->GetParent(), locker);
}

TEST_F(LockerContainerTest, ChildrenMoveWithinEnterAndLeaveTheGrid) {
    ASSERT_NE(grid, nullptr);
    GameObject* crate = manager.Create("crate", 2);
    locker->AddChild(crate, 31);  // row 1, column 1
    // From column 1, row 1 a 2 x 2 crate covers columns and rows 1 to 2, so this is its far
    // corner.
    EXPECT_EQ(grid->GetCell(2, 2), crate);

    locker->ChangeChildSlotIndex(crate, 0);
    EXPECT_EQ(grid->GetCell(0, 0), crate);
    EXPECT_EQ(grid->GetCell(1, 1), crate);
    // The old footprint has to be cleared on a move; otherwise the crate would occupy cells in two
    // places.
    EXPECT_EQ(grid->GetCell(2, 2), nullptr);

    // Slot 700 lies beyond the grid: the cells are given up but the crate remains a child of the
    // locker.
    locker->ChangeChildSlotIndex(crate, 700);
    EXPECT_FALSE(grid->Contains(crate));
    EXPECT_EQ(crate->GetSlotIndex(), 700u);

    locker->ChangeChildSlotIndex(crate, 62);  // row 2, column 2
    // Slot 62 is 2 * 30 + 2, which puts the far corner at (3, 3). Coming back from outside places
    // the crate anew.
    EXPECT_EQ(grid->GetCell(3, 3), crate);

    // A move whose footprint leaves the grid leaves no cells behind.
    locker->ChangeChildSlotIndex(crate, 29);
    // Slot 29 is the last column of row 0, and the crate would also need column 30.
    EXPECT_FALSE(grid->Contains(crate));
    EXPECT_EQ(crate->GetSlotIndex(), 29u);

    locker->ChangeChildSlotIndex(crate, 0);
    ASSERT_TRUE(grid->Contains(crate));
    locker->RemoveChild(crate);
    EXPECT_FALSE(grid->Contains(crate));
    EXPECT_EQ(crate->GetParent(), nullptr);
}

TEST_F(LockerContainerTest, MovingAChildToAnotherSlotThroughAddChildKeepsItInTheGrid) {
    ASSERT_NE(grid, nullptr);
    GameObject* kit = manager.Create("kit", 2);
    locker->AddChild(kit, 5);
    // Adding a child that the locker already holds acts as a move: slot 5 is cleared and slot 40,
    // 1 * 30 + 10, is taken.
    locker->AddChild(kit, 40);
    EXPECT_EQ(grid->GetCell(5, 0), nullptr);
    EXPECT_EQ(grid->GetCell(10, 1), kit);
    EXPECT_EQ(kit->GetSlotIndex(), 40u);
}

// Placements the grid cannot take leave the child in its slot only: a
// footprint that runs past the grid's edge, and a child that is no
// inventory object.
TEST_F(LockerContainerTest, ChildrenTheGridCannotHoldOnlyTakeTheirSlot) {
    ASSERT_NE(grid, nullptr);
    GameObject* crate = manager.Create("crate", 2);
    locker->AddChild(crate, 599);  // a 2 x 2 footprint from the last cell
    EXPECT_FALSE(grid->Contains(crate));
    EXPECT_EQ(crate->GetParent(), locker);
    EXPECT_EQ(crate->GetSlotIndex(), 599u);
    // The one cell that does lie inside stays empty too, since a footprint is placed whole or not
    // at all.
    EXPECT_EQ(grid->GetCell(29, 19), nullptr);

    GameObject* plain = manager.Create("a", 3);
    locker->AddChild(plain, 0);
    EXPECT_FALSE(grid->Contains(plain));
    EXPECT_EQ(grid->GetCell(0, 0), nullptr);
    EXPECT_EQ(plain->GetParent(), locker);
    // Changing to another grid slot takes the same path as for items and must also cope with a
    // child the grid does not hold.
    locker->ChangeChildSlotIndex(plain, 40);
    EXPECT_FALSE(grid->Contains(plain));
    EXPECT_EQ(plain->GetSlotIndex(), 40u);
}

}  // namespace objtest
