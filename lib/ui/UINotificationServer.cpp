/*
 * Tells registered observers about a change, working from a snapshot so that they may register,
 * unregister or destroy the server while being told. Each send links a record on its own stack
 * into a chain, through which the destructor reaches the sends still running.
 */
#include "ui/UINotificationServer.h"

#include <vector>

UINotificationServer::~UINotificationServer() {
    // Sends can nest, so the whole chain is marked and each one stops when control returns to it.
    for (Sending* sending = mSending; sending != nullptr; sending = sending->outer) {
        sending->serverGone = true;
    }
}

void UINotificationServer::AddObserver(UINotification* observer) {
    if (observer != nullptr) {
        // Index assignment overwrites the flag: a second registration keeps one entry and the last
        // call decides its kind.
        mObservers[observer] = false;
    }
}

void UINotificationServer::AddCoalescedObserver(UINotification* observer) {
    if (observer != nullptr) {
        mObservers[observer] = true;
    }
}

void UINotificationServer::RemoveObserver(UINotification* observer) {
    mObservers.erase(observer);
}

bool UINotificationServer::HasObserver(const UINotification* observer) const {
    return mObservers.count(const_cast<UINotification*>(observer)) != 0;
}

void UINotificationServer::SendNotification(int32_t code, UIBaseObject* context,
                                            bool skipCoalesced) {
    std::vector<UINotification*> snapshot;
    snapshot.reserve(mObservers.size());
    for (const auto& [observer, coalesced] : mObservers) {
        if (!(skipCoalesced && coalesced)) {
            snapshot.push_back(observer);
        }
    }
    Sending sending{mSending, false};
    mSending = &sending;
    for (UINotification* observer : snapshot) {
        if (mObservers.count(observer) != 0) {
            observer->Notify(this, context, code);
            // The record is on this stack and outlives the server; it must be read before any
            // member is touched again.
            if (sending.serverGone) {
                return;
            }
        }
    }
    mSending = sending.outer;
}
