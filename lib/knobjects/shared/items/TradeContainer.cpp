/*
 * Holds the two sides of a trade: borrowed pointers to the parties and an owned grid for each
 * one's offer. PostCreate must succeed before items can be placed, since it makes the grids and
 * opens the trade. The parties are then named, which subscribes the container to their deletion,
 * and items go into or out of a grid with their in-trade mark kept in step. A party's deletion
 * arrives as a message that clears its pointer.
 */
#include "knobjects/shared/items/TradeContainer.h"

#include <new>

#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"

TradeContainer::~TradeContainer() {
    mFirstParty = nullptr;
    mSecondParty = nullptr;
}

std::unique_ptr<InventoryGrid> TradeContainer::MakeOffer() {
    std::unique_ptr<InventoryGrid> grid(new (std::nothrow) InventoryGrid());
    // A grid that cannot be initialised is freed on return, so callers see null for both kinds of
    // failure.
    if (grid != nullptr && !grid->Init(0, kOfferWidth, kOfferHeight)) {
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
    // Naming the same party again must not add a second subscription for this side.
    if (member == party) {
        return;
    }
    if (GetManager() != nullptr) {
        if (member != nullptr) {
            GetManager()->RemoveObjectObserver(this, member, GameObject_Deleting);
        }
        if (party != nullptr) {
            GetManager()->AddObjectObserver(this, party, GameObject_Deleting);
        }
    }
    // The member is a reference to one of the two party fields, so this updates the container
    // itself. It comes last because the old value is needed to unsubscribe.
    member = party;
}

bool TradeContainer::SetTradeParties(GameObject* first, GameObject* second) {
    WatchParty(mFirstParty, first);
    WatchParty(mSecondParty, second);
    return true;
}

void TradeContainer::MarkInTrade(GameObject* item, bool inTrade) {
    if (item->IsKindOf(InventoryObject::kTypeId)) {
        static_cast<InventoryObject*>(item)->SetInTrade(inTrade);
    }
}

bool TradeContainer::PlaceItem(GameObject* item, bool first, uint32_t& outSlot) {
    InventoryGrid* grid = GetGrid(first);
    GameObject* party = first ? mFirstParty : mSecondParty;
    // Without a party no item can be its own, not even one without a parent.
    if (item == nullptr || grid == nullptr || party == nullptr || item->GetParent() != party ||
        grid->Contains(item)) {
        return false;
    }
    uint32_t slot = 0;
    if (!grid->FindPlacement(item, -1, slot)) {
        return false;
    }
    // Marked before placing and unmarked if placing fails, so a refused item does not stay marked.
    // outSlot is written on success alone.
    MarkInTrade(item, true);
    if (!grid->Place(item, slot)) {
        MarkInTrade(item, false);
        return false;
    }
    outSlot = slot;
    return true;
}

bool TradeContainer::RemoveItem(GameObject* item, bool first) {
    InventoryGrid* grid = GetGrid(first);
    if (item == nullptr || grid == nullptr) {
        return false;
    }
    MarkInTrade(item, false);
    grid->Remove(item);
    return true;
}

bool TradeContainer::AdvanceState() {
    // Succeeds once per completion: the state is 7 afterwards, so a second call is refused.
    if (mFirstGrid == nullptr || mSecondGrid == nullptr || mTradeState != kTradeCompleted) {
        return false;
    }
    mTradeState = kTradeConfirmed;
    return true;
}

void TradeContainer::NotifyObjectChanged(GameObjectMessage* message) {
    if (message->mCode == GameObject_Deleting && message->mSubject != nullptr) {
        if (message->mSubject == mFirstParty) {
            mFirstParty = nullptr;
            mTradeState = kPartyGone;
        }
        // Not an else branch: one object standing on both sides is cleared from both.
        if (message->mSubject == mSecondParty) {
            mSecondParty = nullptr;
            mTradeState = kPartyGone;
        }
    }
    GameObject::NotifyObjectChanged(message);
}
