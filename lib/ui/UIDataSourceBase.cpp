/*
 * Announces property changes as code 0 and turns whatever an observed child sends into code 3 for
 * the list's own observers.
 */
#include "ui/UIDataSourceBase.h"

bool UIDataSourceBase::SetProperty(std::string_view name, const std::u16string& value) {
    if (!UIBaseObject::SetProperty(name, value)) {
        return false;
    }
    SendNotification(kUINotifyChanged, this);
    return true;
}

void UIDataSourceBase::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)server;
    (void)code;
    SendNotification(kUINotifyChildChanged, context);
}
