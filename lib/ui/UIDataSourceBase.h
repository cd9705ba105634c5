#pragma once
#include "ui/UIBaseObject.h"
#include "ui/UINotification.h"
#include "ui/UINotificationServer.h"

// Base of the ordered lists that widgets show: it observes its children and
// re-sends whatever they tell it as code 3 with the same context, so a
// change deep in a tree of sources climbs one level per source.
class UIDataSourceBase : public UIBaseObject, public UINotification, public UINotificationServer {
public:
    int32_t TypeId() const override { return UITypeId::DataSourceBase; }
    // The base object's; a stored property is announced as code 0.
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    void ResetLocalizedStrings() override = 0;
    // Removes every child, announcing each.
    virtual void Clear() = 0;

    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;
};
