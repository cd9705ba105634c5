/*
 * Runs a trade between two parties, each with an offer grid that the container owns. PostCreate
 * makes both grids and opens the trade. SetParties passes each party pointer through WatchParty,
 * which moves the deletion observer along with it, so that NotifyObjectChanged can clear the
 * pointer and end the trade when a party is deleted.
 */
#include "knobjects/shared/TradeContainer.h"

#include <new>

#include "knobjects/shared/GameObjectManager.h"
#include "knobjects/shared/GameObjectProperties.h"
#include "knobjects/shared/InventoryGrid.h"

TradeContainer::TradeContainer(GameObjectProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

TradeContainer::~TradeContainer() {
    mFirstParty = nullptr;
    mSecondParty = nullptr;
    delete mFirstGrid;
    delete mSecondGrid;
}

bool TradeContainer::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}

// Null stands for both a failed allocation and a refused Init, so PostCreate needs one test;
// otherwise the caller owns the grid.
InventoryGrid* TradeContainer::MakeOffer() {
    InventoryGrid* grid = new (std::nothrow) InventoryGrid();
    if (grid != nullptr && !grid->Init(0, kOfferWidth, kOfferHeight)) {
        delete grid;
        return nullptr;
    }
    return grid;
}

bool TradeContainer::PostCreate() {
    if (!GameObject::PostCreate()) {
        return false;
    }
    // The two offers belong to the container itself; a grid already made
    // when the other fails is freed by the destructor.
    mFirstGrid = MakeOffer();
    if (mFirstGrid == nullptr) {
        return false;
    }
    mSecondGrid = MakeOffer();
    if (mSecondGrid == nullptr) {
        return false;
    }
    mTradeState = kTradeOpen;
    return true;
}

void TradeContainer::WatchParty(GameObject*& member, GameObject* party) {
    if (member == party) {
        return;
    }
    // Without a manager the pointer is still stored, but no deletion notice is registered for it.
    if (GetManager() != nullptr) {
        if (member != nullptr) {
            GetManager()->RemoveObjectObserver(this, member, GameObject_Deleting);
        }
        if (party != nullptr) {
            GetManager()->AddObjectObserver(this, party, GameObject_Deleting);
        }
    }
    member = party;
}

void TradeContainer::SetParties(GameObject* first, GameObject* second) {
    WatchParty(mFirstParty, first);
    WatchParty(mSecondParty, second);
}

void TradeContainer::NotifyObjectChanged(GameObjectMessage* message) {
    if (message->mCode == GameObject_Deleting && message->mSubject != nullptr) {
        if (message->mSubject == mFirstParty) {
            mFirstParty = nullptr;
            mTradeState = kPartyGone;
        }
        // Tested separately, not as an else: one object may stand on both sides, and then both
        // pointers must be cleared.
        if (message->mSubject == mSecondParty) {
            mSecondParty = nullptr;
            mTradeState = kPartyGone;
        }
    }
    GameObject::NotifyObjectChanged(message);
}
