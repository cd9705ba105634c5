#pragma once
#include <cstdint>

class UIBaseObject;
class UINotificationServer;

// Codes of UI notifications.
enum UINotificationCode : int32_t {
    kUINotifyChanged = 0,       // context: the object that changed
    kUINotifyChildAdded = 1,    // context: the child
    kUINotifyChildRemoved = 2,  // context: the child
    kUINotifyChildChanged = 3,  // context: the child's context
    // 4 to 7 belong to table models and tables.
    kUINotifyTableFirst = 4,
    kUINotifyTableLast = 7,
    kUINotifySorted = 8,  // context: the data source
};

// The observer side of the toolkit's notifications.
class UINotification {
public:
    virtual ~UINotification() = default;
    virtual void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) = 0;
};
