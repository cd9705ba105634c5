/*
 * Keeps an observer's records of the lists it is in, and detaches it from them when it is
 * destroyed.
 */
#include "knobjects/shared/registry/GameObjectObserver.h"

#include <utility>

#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

GameObjectObserver::~GameObjectObserver() {
    UnsubscribeAll();
}

void GameObjectObserver::RecordSubscription(const GameObjectSubscription& subscription) {
    mSubscriptions.push_back(subscription);
}

void GameObjectObserver::ForgetSubscription(GameObject* object, uint32_t code) {
    for (size_t i = 0; i < mSubscriptions.size(); ++i) {
        if (mSubscriptions[i].object == object && mSubscriptions[i].code == code) {
            // The last record fills the gap, so order is not kept; only the first match is
            // dropped.
            mSubscriptions[i] = mSubscriptions.back();
            mSubscriptions.pop_back();
            return;
        }
    }
}

void GameObjectObserver::UnsubscribeAll() {
    if (mSubscriptions.empty()) {
        return;
    }
    std::vector<GameObjectSubscription> taken;
    // The records are taken out first, so a change to mSubscriptions during the detach calls
    // cannot upset the loop.
    taken.swap(mSubscriptions);
    for (const GameObjectSubscription& record : taken) {
        if (record.object != nullptr) {
            record.object->DetachObserver(this, record.code);
        } else if (gGameObjectManager != nullptr) {
            gGameObjectManager->RemoveCodeObserverAll(this, record.code);
        }
    }
}
