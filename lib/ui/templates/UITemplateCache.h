#pragma once
#include <map>
#include <string>
#include <vector>

#include "ui/UIEventCallback.h"
#include "ui/UINotification.h"
#include "ui/UIRef.h"

class UIBaseObject;
class UIData;
class UITemplate;
class UIWidget;

// The widgets built from a template for each data record, kept until the
// record changes.  A built widget that reports a property change writes it
// back into its record as "<widget name>.<property>"; that write does not
// drop the record's widgets, any other change of the record does.
//
// Record data never sets a script: a record property aimed at a built
// widget is not applied when it names an event script ("On..." in any
// dotted part) or climbs out of the widget ("/", "../", "parent.").
class UITemplateCache : public UINotification, public UIEventCallback {
public:
    using WidgetList = std::vector<UIRef<UIWidget>>;

    UITemplateCache() = default;
    ~UITemplateCache() override;
    UITemplateCache(const UITemplateCache&) = delete;
    UITemplateCache& operator=(const UITemplateCache&) = delete;

    // The record's widgets, or null when none were built.
    const WidgetList* GetWidgets(const UIData* record) const;
    // Builds the record's widgets from the template; their parent link is
    // `parent`, which is not told (they are not its children).
    void Build(UIData* record, const UITemplate& source, UIBaseObject* parent);
    void Remove(UIData* record);
    void Clear();
    size_t GetEntryCount() const { return mEntries.size(); }

    // Whether a record property "<widget>.<rest>" may be applied as rest.
    static bool MayApplyRecordProperty(std::string_view rest);

    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;
    void OnWidgetPropertyChanged(UIWidget* widget, std::string_view name,
                                 const std::u16string& value) override;

private:
    struct Entry {
        UIRef<UIData> record;
        WidgetList widgets;
    };

    void Drop(Entry& entry);

    std::map<const UIData*, Entry> mEntries;
    const UIData* mWriting = nullptr;
};
