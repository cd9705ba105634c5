#include "knobjects/shared/TradeContainer.h"

#include "knobjects/shared/GameObjectManager.h"
#include "knobjects/shared/GameObjectProperties.h"

TradeContainer::TradeContainer(GameObjectProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

TradeContainer::~TradeContainer() {
    mFirstParty = nullptr;
    mSecondParty = nullptr;
    if (GetManager() != nullptr) {
        if (mFirstGrid != nullptr) {
            GetManager()->DestroyInventoryGrid(mFirstGrid);
        }
        if (mSecondGrid != nullptr) {
            GetManager()->DestroyInventoryGrid(mSecondGrid);
        }
    }
}

bool TradeContainer::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}

bool TradeContainer::PostCreate() {
    if (!GameObject::PostCreate()) {
        return false;
    }
    // The two offers are grids of the inventory code (12 by 9 from slot 0),
    // which the manager makes.
    if (GetManager() != nullptr) {
        mFirstGrid = GetManager()->CreateInventoryGrid();
        mSecondGrid = GetManager()->CreateInventoryGrid();
    }
    mTradeState = kTradeOpen;
    return true;
}

void TradeContainer::WatchParty(GameObject*& member, GameObject* party) {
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
        if (message->mSubject == mSecondParty) {
            mSecondParty = nullptr;
            mTradeState = kPartyGone;
        }
    }
    GameObject::NotifyObjectChanged(message);
}
