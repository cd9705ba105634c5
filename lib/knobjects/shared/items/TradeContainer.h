#pragma once
#include <cstdint>
#include <memory>

#include "knobjects/shared/registry/GameObject.h"

class GameObjectProperties;
class InventoryGrid;

// The container of a trade between two parties, each side an inventory grid
// of the items that party puts up.  The trade window drives it: it names the
// parties, places and removes items, and steps the state when a trade
// completes.  A flag `first` chooses the side: true for the first party.
class TradeContainer : public GameObjectKind<GameObject, ObjectClassId::TradeContainer> {
public:
    static constexpr int32_t kTradeOpen = 1;
    static constexpr int32_t kTradeCompleted = 6;
    static constexpr int32_t kTradeConfirmed = 7;
    static constexpr int32_t kPartyGone = 10;
    // Each side's offer: a grid of 12 by 9 from slot 0.
    static constexpr uint32_t kOfferWidth = 12;
    static constexpr uint32_t kOfferHeight = 9;

    using GameObjectKind::GameObjectKind;
    ~TradeContainer() override;
    // A deleted party is dropped and ends the trade (state 10).
    void NotifyObjectChanged(GameObjectMessage* message) override;
    bool PostCreate() override;

    int32_t GetTradeState() const { return mTradeState; }
    // Stores any number as the trade state.
    void SetState(int32_t state) { mTradeState = state; }
    GameObject* GetFirstParty() const { return mFirstParty; }
    GameObject* GetSecondParty() const { return mSecondParty; }
    // Stores the two parties (either may be none) and watches each for its
    // deletion (GameObject_Deleting), one subscription per party; always true.
    bool SetTradeParties(GameObject* first, GameObject* second);
    // The side's grid; none when it could not be made.
    InventoryGrid* GetGrid(bool first) const { return first ? GetFirstGrid() : GetSecondGrid(); }
    InventoryGrid* GetFirstGrid() const { return mFirstGrid.get(); }
    InventoryGrid* GetSecondGrid() const { return mSecondGrid.get(); }

    // Puts up an item of the side's party at the first place that fits
    // (joining a stack of its class with room): refused, changing nothing,
    // for no item, a side without a grid or party, an item that is not the
    // party's own child, an item already in the grid, or a full grid.  The
    // item is marked as in trade; outSlot holds its slot.
    bool PlaceItem(GameObject* item, bool first, uint32_t& outSlot);
    // Takes the whole item off the side and clears its in-trade mark, whether
    // or not the grid held it; refused only for no item or a side without a
    // grid.
    bool RemoveItem(GameObject* item, bool first);
    // The step from a completed trade (6) to a confirmed one (7), with both
    // grids present; false, changing nothing, otherwise.
    bool AdvanceState();

private:
    void WatchParty(GameObject*& member, GameObject* party);
    static std::unique_ptr<InventoryGrid> MakeOffer();
    static void MarkInTrade(GameObject* item, bool inTrade);

    int32_t mTradeState = 0;
    GameObject* mFirstParty = nullptr;
    std::unique_ptr<InventoryGrid> mFirstGrid;
    GameObject* mSecondParty = nullptr;
    std::unique_ptr<InventoryGrid> mSecondGrid;
};
