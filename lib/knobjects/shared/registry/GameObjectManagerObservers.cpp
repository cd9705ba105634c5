// Subscriptions and the dispatch of notices.
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

// Keeps subscriptions and delivers messages to them, per object through the object's own table and
// per code through mCodeObservers. Both kinds of notice end in Dispatch, which registers a cursor
// in mDispatchCursors while it walks a list. A code removal reports the freed position to
// AdjustDispatchCursors, so walks in progress neither skip nor repeat an observer.
void GameObjectManager::AddObjectObserver(GameObjectObserver* observer, GameObject* object,
                                          uint32_t code) {
    if (object != nullptr) {
        object->AddObserver(observer, code);
    }
}

void GameObjectManager::RemoveObjectObserver(GameObjectObserver* observer, GameObject* object,
                                             uint32_t code) {
    if (object != nullptr) {
        object->RemoveObserver(observer, code);
    }
}

bool GameObjectManager::AddCodeObserver(GameObjectObserver* observer, uint32_t code) {
    // The observer records the subscription just when the table reports an addition; the result is
    // true in either case.
    if (mCodeObservers.Add(observer, code)) {
        observer->RecordSubscription(GameObjectSubscription{nullptr, code});
    }
    return true;
}

void GameObjectManager::RemoveCodeObserver(GameObjectObserver* observer, uint32_t code) {
    int64_t removed = mCodeObservers.Remove(observer, code, false);
    // A negative result means no entry left the list, so neither the observer's record nor a
    // cursor may change.
    if (removed < 0) {
        return;
    }
    observer->ForgetSubscription(nullptr, code);
    AdjustDispatchCursors(nullptr, code, static_cast<uint32_t>(removed));
}

void GameObjectManager::RemoveCodeObserverAll(GameObjectObserver* observer, uint32_t code) {
    int64_t removed = mCodeObservers.Remove(observer, code, true);
    if (removed >= 0) {
        AdjustDispatchCursors(nullptr, code, static_cast<uint32_t>(removed));
    }
}

void GameObjectManager::Dispatch(ObserverTable::List& list, GameObject* subject,
                                 GameObjectMessage* message) {
    // The cursor lives on this stack frame; nested dispatches push and pop theirs in strict
    // last-in, first-out order.
    DispatchCursor cursor{subject, message->mCode, 0};
    mDispatchCursors.push_back(&cursor);
    // Size and entry are read afresh each round because a handler may change the list. With A, B,
    // C, D and C (index 2) being called, removing B lowers the index to 1, and the step below
    // brings it to 2, now D.
    while (cursor.index < list.size()) {
        GameObjectObserver* observer = list[cursor.index].observer;
        observer->NotifyObjectChanged(message);
        ++cursor.index;
    }
    mDispatchCursors.pop_back();
}

void GameObjectManager::NotifyObjectObservers(GameObjectMessage* message) {
    GameObject* subject = message->mSubject;
    if (subject == nullptr) {
        return;
    }
    ObserverTable::List* list = subject->FindObservers(message->mCode);
    if (list != nullptr) {
        Dispatch(*list, subject, message);
    }
}

void GameObjectManager::NotifyCodeObservers(GameObjectMessage* message) {
    ObserverTable::List* list = mCodeObservers.Find(message->mCode);
    if (list != nullptr) {
        // The null subject marks a walk of the code table, even if the message has a subject; code
        // removals look for cursors with null.
        Dispatch(*list, nullptr, message);
    }
}

void GameObjectManager::BroadcastCode(uint32_t code) {
    GameObjectMessage message(code, nullptr);
    NotifyCodeObservers(&message);
}

void GameObjectManager::AdjustDispatchCursors(GameObject* subject, uint32_t code,
                                              uint32_t removedIndex) {
    for (DispatchCursor* cursor : mDispatchCursors) {
        // After the first entry left during its own call the cursor stands
        // before the list (its unsigned -1, which the dispatch's step brings
        // back to 0); further removals are behind it and must not move it,
        // or the unsigned cursor would skip every entry still to be called.
        const int64_t at = cursor->index == UINT32_MAX ? -1 : static_cast<int64_t>(cursor->index);
        if (cursor->subject == subject && cursor->code == code && at >= removedIndex) {
            --cursor->index;
        }
    }
}
