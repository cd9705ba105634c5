#include "ui/UIDataSourceBase.h"

void UIDataSourceBase::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)server;
    (void)code;
    SendNotification(kUINotifyChildChanged, context);
}
