#pragma once
#include <cstdint>
#include <map>

#include "ui/UINotification.h"

// The subject side: a set of observers, each ordinary or coalesced.  No
// reference is taken on an observer; an observer unregisters before it goes
// and a server's destruction tells nobody.
class UINotificationServer {
public:
    UINotificationServer() = default;
    UINotificationServer(const UINotificationServer&) = delete;
    UINotificationServer& operator=(const UINotificationServer&) = delete;
    virtual ~UINotificationServer();

    // An observer already registered just becomes ordinary.
    void AddObserver(UINotification* observer);
    // Hears only the first notification of a multi-step update (clock ticks).
    void AddCoalescedObserver(UINotification* observer);
    void RemoveObserver(UINotification* observer);
    bool HasObserver(const UINotification* observer) const;
    size_t GetObserverCount() const { return mObservers.size(); }

    // Calls every observer of a snapshot (without the coalesced ones when
    // skipCoalesced) that is still registered when its turn comes: one removed
    // during the sending is skipped, one added is not called this time.
    void SendNotification(int32_t code, UIBaseObject* context, bool skipCoalesced = false);

private:
    // One per sending under way, innermost first: an observer may destroy the
    // server it is being told by (a row removed from its source while the
    // row's change is sent), and the sending then stops instead of reading
    // the freed set.
    struct Sending {
        Sending* outer;
        bool serverGone;
    };

    Sending* mSending = nullptr;
    // Ordered by observer identity; the value is the coalesced flag.
    std::map<UINotification*, bool> mObservers;
};
