#pragma once
#include <cstdint>

#include "knobjects/shared/GameObject.h"

class GameObjectProperties;
class InventoryGrid;

// The container of a trade between two parties, each side an inventory grid.
class TradeContainer : public GameObject {
public:
    static constexpr uint32_t kTypeId = 74;
    static constexpr int32_t kTradeOpen = 1;
    static constexpr int32_t kPartyGone = 10;
    // Each side's offer: a grid of 12 by 9 from slot 0.
    static constexpr uint32_t kOfferWidth = 12;
    static constexpr uint32_t kOfferHeight = 9;

    TradeContainer(GameObjectProperties* properties, uint16_t guid);
    ~TradeContainer() override;
    // A deleted party is dropped and ends the trade (state 10).
    void NotifyObjectChanged(GameObjectMessage* message) override;
    bool PostCreate() override;
    bool IsKindOf(uint32_t typeId) const override;

    int32_t GetTradeState() const { return mTradeState; }
    void SetTradeState(int32_t state) { mTradeState = state; }
    GameObject* GetFirstParty() const { return mFirstParty; }
    GameObject* GetSecondParty() const { return mSecondParty; }
    // The parties are watched for their deletion (code 58).
    void SetParties(GameObject* first, GameObject* second);
    InventoryGrid* GetFirstGrid() const { return mFirstGrid; }
    InventoryGrid* GetSecondGrid() const { return mSecondGrid; }

private:
    void WatchParty(GameObject*& member, GameObject* party);
    static InventoryGrid* MakeOffer();

    int32_t mTradeState = 0;
    GameObject* mFirstParty = nullptr;
    InventoryGrid* mFirstGrid = nullptr;
    GameObject* mSecondParty = nullptr;
    InventoryGrid* mSecondGrid = nullptr;
};
