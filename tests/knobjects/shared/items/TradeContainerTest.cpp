#include "knobjects/shared/items/TradeContainer.h"

#include <gtest/gtest.h>

#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "support/ObjectTestFixture.h"

namespace tradecontainer_test {

// A trade container, plain objects "a" as the parties, and items: a 1 x 1
// "medpack", a stackable 1 x 1 "cells" (at most 30) and a "tent" wider than a
// trade grid.
class TradeContainerTest : public objtest::ObjectModelTest {
protected:
    TradeContainerTest() {
        manager.AddRecords({
            {"trade", {{"type", "trade_container"}}},
            {"medpack", {{"type", "inventoryobject"}}},
            {"cells", {{"type", "inventoryobject"}, {"stack_size_max", "30"}}},
            {"tent", {{"type", "inventoryobject"}, {"icon_width", "13"}}},
        });
        trade = Make<TradeContainer>("trade", 50);
        first = manager.Create("a", 20);
        second = manager.Create("a", 21);
    }

    // An item of the type, carried by the holder (none: loose).
    InventoryObject* Item(const char* type, uint16_t guid, GameObject* holder) {
        auto* item = Make<InventoryObject>(type, guid);
        if (holder != nullptr) {
            holder->AddChild(item, guid);
        }
        return item;
    }

    int MarkChanges(GameObject* item) {
        return Client(item)->Count(InventoryObject_InTradeChanged);
    }

    TradeContainer* trade = nullptr;
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    uint32_t slot = 99;
};

TEST_F(TradeContainerTest, ATradeWalksThroughItsStates) {
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->GetTradeState(), TradeContainer::kTradeOpen);
    EXPECT_TRUE(trade->SetTradeParties(first, second));
    EXPECT_TRUE(trade->SetTradeParties(first, second));  // still one subscription each
    EXPECT_EQ(trade->GetGrid(true), trade->GetFirstGrid());
    EXPECT_EQ(trade->GetGrid(false), trade->GetSecondGrid());

    // Open: the first party puts up its own item.
    InventoryObject* medpack = Item("medpack", 30, first);
    ASSERT_TRUE(trade->PlaceItem(medpack, true, slot));
    EXPECT_EQ(slot, 0u);
    EXPECT_EQ(trade->GetFirstGrid()->GetCell(0, 0), medpack);
    EXPECT_TRUE(medpack->IsInTrade());
    EXPECT_EQ(MarkChanges(medpack), 1);
    // Refused, nothing changed: the same item again, or another party's
    // item, or an item for a side whose party it does not belong to.
    InventoryObject* other = Item("medpack", 31, first);
    slot = 99;
    EXPECT_FALSE(trade->PlaceItem(medpack, true, slot));
    EXPECT_FALSE(trade->PlaceItem(other, false, slot));
    EXPECT_FALSE(trade->PlaceItem(nullptr, true, slot));
    EXPECT_EQ(slot, 99u);
    EXPECT_FALSE(other->IsInTrade());
    EXPECT_EQ(MarkChanges(other), 0);
    EXPECT_EQ(trade->GetSecondGrid()->GetCell(0, 0), nullptr);
    EXPECT_FALSE(trade->AdvanceState());  // only a completed trade steps on
    EXPECT_EQ(trade->GetTradeState(), TradeContainer::kTradeOpen);

    // Completed, then confirmed once.
    trade->SetState(TradeContainer::kTradeCompleted);
    EXPECT_TRUE(trade->AdvanceState());
    EXPECT_EQ(trade->GetTradeState(), TradeContainer::kTradeConfirmed);
    EXPECT_FALSE(trade->AdvanceState());
    EXPECT_EQ(trade->GetTradeState(), TradeContainer::kTradeConfirmed);

    // Taking items off: the mark goes, whether or not the grid held the item.
    ASSERT_TRUE(trade->RemoveItem(medpack, true));
    EXPECT_FALSE(medpack->IsInTrade());
    EXPECT_EQ(trade->GetFirstGrid()->GetCell(0, 0), nullptr);
    other->SetInTrade(true);
    EXPECT_TRUE(trade->RemoveItem(other, false));
    EXPECT_FALSE(other->IsInTrade());
    EXPECT_FALSE(trade->RemoveItem(nullptr, true));

    // A party leaves: the trade ends (10) and that side takes nothing more,
    // not even a loose item (it belongs to no party); the other side goes on.
    ASSERT_TRUE(trade->PlaceItem(medpack, true, slot));
    manager.DestroyGameObject(first, true);
    manager.ProcessFrame();
    EXPECT_EQ(trade->GetTradeState(), TradeContainer::kPartyGone);
    EXPECT_EQ(trade->GetFirstParty(), nullptr);
    InventoryObject* loose = Item("medpack", 32, nullptr);
    EXPECT_FALSE(trade->PlaceItem(loose, true, slot));
    EXPECT_FALSE(loose->IsInTrade());
    InventoryObject* kept = Item("medpack", 33, second);
    EXPECT_TRUE(trade->PlaceItem(kept, false, slot));
    EXPECT_FALSE(trade->AdvanceState());
}

TEST_F(TradeContainerTest, AContainerWithoutGridsRefusesEverything) {
    TradeContainer bare(nullptr, 0);
    EXPECT_TRUE(bare.SetTradeParties(first, second));
    InventoryObject* medpack = Item("medpack", 30, first);
    EXPECT_EQ(bare.GetGrid(true), nullptr);
    EXPECT_FALSE(bare.PlaceItem(medpack, true, slot));
    medpack->SetInTrade(true);
    EXPECT_FALSE(bare.RemoveItem(medpack, true));
    EXPECT_TRUE(medpack->IsInTrade());  // refused: the mark is not touched
    bare.SetState(TradeContainer::kTradeCompleted);
    EXPECT_FALSE(bare.AdvanceState());
    EXPECT_EQ(bare.GetTradeState(), TradeContainer::kTradeCompleted);
    EXPECT_TRUE(bare.SetTradeParties(nullptr, nullptr));
}

TEST_F(TradeContainerTest, PlacementJoinsStacksAndRefusesWhatCannotFit) {
    ASSERT_TRUE(trade->SetTradeParties(first, second));
    InventoryObject* tent = Item("tent", 30, first);
    EXPECT_FALSE(trade->PlaceItem(tent, true, slot));
    EXPECT_FALSE(tent->IsInTrade());
    EXPECT_EQ(MarkChanges(tent), 0);

    InventoryObject* stack = Item("cells", 31, first);
    stack->SetStackCount(20);
    ASSERT_TRUE(trade->PlaceItem(stack, true, slot));
    InventoryObject* more = Item("cells", 32, first);
    more->SetStackCount(10);
    ASSERT_TRUE(trade->PlaceItem(more, true, slot));
    EXPECT_EQ(slot, 0u);
    EXPECT_EQ(more->GetStackCount(), 30);
    EXPECT_EQ(trade->GetFirstGrid()->GetCell(0, 0), more);
    EXPECT_TRUE(stack->IsBeingDestroyed());
    // A full stack has no room: the next one goes to the next cell.
    InventoryObject* last = Item("cells", 33, first);
    ASSERT_TRUE(trade->PlaceItem(last, true, slot));
    EXPECT_EQ(slot, 1u);
}

}  // namespace tradecontainer_test
