#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObjectProperties.h"
#include "support/ObjectTestFixture.h"

namespace inventorygrid_test {

// An item as the grid sees it: an inventory-object kind with a quantity.
class GridItem : public GameObject {
public:
    using GameObject::GameObject;
    bool IsKindOf(uint32_t typeId) const override { return typeId == 0 || typeId == 42; }
    int32_t GetQuantity() const override { return quantity; }
    void SetQuantity(int32_t value) override { quantity = value; }
    int32_t quantity = 1;
};

class InventoryGridTest : public objtest::ObjectModelTest {
public:
    InventoryGridTest() {
        manager.SetCreateFunction(
            42, [this](void* memory, StringRef name, uint16_t guid, const objtest::TypeRecord&) {
                return new (memory) GridItem(records_.at(name.c_str()).get(), name, guid);
            });
        EXPECT_TRUE(grid.Init(0, 12, 9));
    }

    // An item type of the given icon size and stack maximum.
    void AddItemType(const std::string& name, int32_t width, int32_t height, int32_t stackMax) {
        auto record = std::make_unique<InventoryObjectProperties>();
        record->iconWidth = width;
        record->iconHeight = height;
        record->stackSizeMax = stackMax;
        records_[name] = std::move(record);
        manager.AddType(name, 42);
    }

    GridItem* Make(const std::string& type, int32_t quantity = 1) {
        auto* item = static_cast<GridItem*>(manager.Create(type, nextGuid_++));
        item->quantity = quantity;
        return item;
    }

    // The slot a free search finds.
    int64_t Find(GameObject* item, int32_t slot = -1) {
        uint32_t found = 0;
        return grid.FindPlacement(item, slot, found) ? int64_t{found} : -1;
    }

    InventoryGrid grid;

private:
    std::map<std::string, std::unique_ptr<InventoryObjectProperties>> records_;
    uint16_t nextGuid_ = 100;
};

TEST_F(InventoryGridTest, FirstFitInRowMajorOrder) {
    AddItemType("small", 1, 1, 1);
    AddItemType("box_a", 2, 2, 1);
    AddItemType("box_b", 2, 2, 1);
    EXPECT_EQ(Find(Make("small")), 0);
    GridItem* first = Make("box_a");
    ASSERT_TRUE(grid.Place(first, 0));
    GridItem* second = Make("box_b");
    EXPECT_EQ(Find(second), 2);
    EXPECT_EQ(grid.GetCell(1, 1), first);
    EXPECT_EQ(grid.GetCell(2, 0), nullptr);
    EXPECT_TRUE(grid.Contains(first));
    EXPECT_FALSE(grid.Contains(second));
    // A plain game object is no inventory object.
    GameObject* plain = manager.Create("a", 50);
    uint32_t slot = 77;
    EXPECT_FALSE(grid.FindPlacement(plain, -1, slot));
    EXPECT_EQ(slot, 0u);
}

TEST_F(InventoryGridTest, EdgesOfTheGrid) {
    AddItemType("box", 2, 2, 1);
    EXPECT_FALSE(grid.FitsInside(11, 2, 2));
    EXPECT_TRUE(grid.FitsInside(10, 2, 2));
    EXPECT_FALSE(grid.FitsInside(7 * 12 + 12 * 1 + 0, 2, 2));  // row 8: one row short
    EXPECT_EQ(grid.GetCell(12, 0), nullptr);
    EXPECT_EQ(grid.GetCell(0, 9), nullptr);
    EXPECT_EQ(grid.GetCell(-1, 0), nullptr);
    GridItem* box = Make("box");
    EXPECT_EQ(Find(box, 11), -1);  // a fixed start at column 11 has no room
    EXPECT_FALSE(grid.Place(box, 11));
    EXPECT_FALSE(grid.Contains(box));
    uint32_t column = 0;
    uint32_t row = 0;
    ASSERT_TRUE(grid.SlotToCell(25, column, row));
    EXPECT_EQ(column, 1u);
    EXPECT_EQ(row, 2u);
    uint32_t slot = 0;
    EXPECT_TRUE(grid.CellToSlot(1, 2, slot));
    EXPECT_EQ(slot, 25u);
    EXPECT_FALSE(grid.CellToSlot(12, 0, slot));
    // A grid whose first slot is not 0.
    InventoryGrid offset;
    ASSERT_TRUE(offset.Init(100, 4, 2));
    EXPECT_FALSE(offset.FitsInside(99, 1, 1));
    EXPECT_TRUE(offset.FitsInside(107, 1, 1));
    EXPECT_FALSE(offset.FitsInside(108, 1, 1));
}

TEST_F(InventoryGridTest, StacksJoinWhileTheyHaveRoom) {
    struct Case {
        int32_t stackMax;
        int32_t slot;   // -1: free search
        int64_t found;  // -1: nothing
    };
    const Case cases[] = {
        {30, 0, 0},   // 20 + 10 fit at the stack's own slot
        {30, -1, 0},  // and a free search finds the stack first
        {29, 0, 1},   // no room: a fixed start moves on to the next column
        {29, -1, 1},  // and so does a free search
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string type = "ammo" + std::to_string(n++);
        AddItemType(type, 1, 1, c.stackMax);
        InventoryGrid local;
        ASSERT_TRUE(local.Init(0, 12, 9));
        GridItem* stack = Make(type, 20);
        ASSERT_TRUE(local.Place(stack, 0));
        uint32_t found = 0;
        const bool ok = local.FindPlacement(Make(type, 10), c.slot, found);
        EXPECT_EQ(ok ? int64_t{found} : -1, c.found) << c.stackMax << " " << c.slot;
    }
}

TEST_F(InventoryGridTest, JoiningAStackDestroysTheOldItemAndLeavesNoCellOnIt) {
    AddItemType("cells", 2, 2, 30);
    GridItem* stack = Make("cells", 20);
    ASSERT_TRUE(grid.Place(stack, 13));
    GridItem* more = Make("cells", 10);
    // A free search finds room at slot 3 first; a search from the stack's
    // slot finds the stack.
    EXPECT_EQ(Find(more), 3);
    uint32_t slot = 0;
    ASSERT_TRUE(grid.FindPlacement(more, 13, slot));
    EXPECT_EQ(slot, 13u);
    ASSERT_TRUE(grid.Place(more, slot));
    EXPECT_EQ(more->quantity, 30);
    EXPECT_TRUE(stack->IsBeingDestroyed());
    EXPECT_FALSE(grid.Contains(stack));
    for (int32_t r = 1; r <= 2; ++r) {
        for (int32_t c = 1; c <= 2; ++c) {
            EXPECT_EQ(grid.GetCell(c, r), more);
        }
    }
}

TEST_F(InventoryGridTest, StacksAreJoinedOnlyAtTheirTopLeftCell) {
    AddItemType("cells", 2, 2, 30);
    GridItem* stack = Make("cells", 20);
    ASSERT_TRUE(grid.Place(stack, 13));
    GridItem* more = Make("cells", 5);
    // A fixed start on the stack's second column does not join it there.
    EXPECT_EQ(Find(more, 14), 15);
    // Placed there anyway, the new item takes over the stack, and none of
    // the old stack's cells is left holding it.
    ASSERT_TRUE(grid.Place(more, 14));
    EXPECT_EQ(more->quantity, 25);
    EXPECT_TRUE(stack->IsBeingDestroyed());
    EXPECT_FALSE(grid.Contains(stack));
    EXPECT_EQ(grid.GetCell(1, 1), nullptr);
    EXPECT_EQ(grid.GetCell(3, 2), more);
}

TEST_F(InventoryGridTest, PlaceRefusesAnotherClassUnderTheRectangle) {
    AddItemType("box", 2, 2, 5);
    AddItemType("pebble", 1, 1, 5);
    GridItem* pebble = Make("pebble");
    ASSERT_TRUE(grid.Place(pebble, 1));
    GridItem* box = Make("box");
    EXPECT_FALSE(grid.Place(box, 0));
    EXPECT_FALSE(grid.Place(box, 1));
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    EXPECT_EQ(grid.GetCell(1, 0), pebble);
    EXPECT_FALSE(pebble->IsBeingDestroyed());
    // A fixed-start search that meets another class at its start fails.
    EXPECT_EQ(Find(box, 1), -1);
}

TEST_F(InventoryGridTest, RemovingUnits) {
    AddItemType("kit", 2, 2, 20);
    GridItem* kit = Make("kit", 10);
    ASSERT_TRUE(grid.Place(kit, 0));
    EXPECT_TRUE(grid.RemoveCount(kit, 3));
    EXPECT_EQ(kit->quantity, 7);
    EXPECT_EQ(grid.GetCell(0, 0), kit);
    EXPECT_EQ(grid.GetCell(1, 1), kit);
    EXPECT_TRUE(grid.RemoveCount(kit, 10));
    EXPECT_FALSE(grid.Contains(kit));
    EXPECT_FALSE(grid.RemoveCount(kit, 1));
    GridItem* again = Make("kit", 4);
    ASSERT_TRUE(grid.Place(again, 20));
    EXPECT_TRUE(grid.Remove(again));
    EXPECT_FALSE(grid.Contains(again));
    EXPECT_EQ(again->quantity, 4);
}

TEST_F(InventoryGridTest, MoveAndCollect) {
    AddItemType("box", 2, 2, 1);
    AddItemType("pebble", 1, 1, 1);
    GridItem* box = Make("box");
    GridItem* pebble = Make("pebble");
    ASSERT_TRUE(grid.Place(box, 0));
    ASSERT_TRUE(grid.Place(pebble, 3));
    std::vector<GameObject*> found;
    grid.CollectItems(1, 3, 2, found);
    EXPECT_EQ(found, (std::vector<GameObject*>{box, pebble}));
    grid.CollectItems(0, 1, 1, found);
    EXPECT_EQ(found.size(), 2u);
    // The box lies at child slot 0 of its owner; it moves to slot 5.
    EXPECT_FALSE(grid.Move(box, 11));
    EXPECT_TRUE(grid.Move(box, 5));
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    EXPECT_EQ(grid.GetCell(6, 1), box);
    EXPECT_EQ(grid.GetCell(3, 0), pebble);
}

}  // namespace inventorygrid_test
