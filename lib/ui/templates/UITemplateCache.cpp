/*
 * Keeps the widgets a template built for each data record and ties the two together. Build creates
 * the widgets, copies matching record properties into them and starts listening to both sides. A
 * change reported for a record drops its entry, so the next user has to build again, while a
 * change on a widget is written back to the record. During that write mWriting names the record,
 * so that the cache does not drop the very widgets that caused it.
 */
#include "ui/templates/UITemplateCache.h"

#include <algorithm>

#include "ui/UIData.h"
#include "ui/UIWidget.h"
#include "ui/markup/UILoader.h"
#include "ui/templates/UITemplate.h"

UITemplateCache::~UITemplateCache() {
    Clear();
}

// Null means not built yet; a template that gave no widgets still has an entry with an empty list.
// The pointer is good only while that entry stays.
const UITemplateCache::WidgetList* UITemplateCache::GetWidgets(const UIData* record) const {
    const auto found = mEntries.find(record);
    return found != mEntries.end() ? &found->second.widgets : nullptr;
}

// Of the names left after the widget's prefix, "Text" passes, while "OnClick", "icon.OnClick",
// "../Text" and "Parent.Text" are refused.
bool UITemplateCache::MayApplyRecordProperty(std::string_view rest) {
    if (rest.empty() || UITemplate::IsScriptAttribute(rest)) {
        return false;
    }
    return !(rest.front() == '/' || UIUtils::StartsWithNoCase(rest, "../") ||
             UIUtils::StartsWithNoCase(rest, "parent."));
}

void UITemplateCache::Build(UIData* record, const UITemplate& source, UIBaseObject* parent) {
    if (record == nullptr) {
        return;
    }
    // Remove below may let go of the old entry's reference to this record, so one is held here
    // until the new entry has its own.
    const UIRef<UIData> held(record);
    WidgetList widgets;
    {
        UILoader loader;
        source.Instantiate(loader, record, &widgets);

        UIPropertyNameSet names;
        record->GetPropertyNames(names);
        std::u16string value;
        for (const UIRef<UIWidget>& widget : widgets) {
            widget->SetParent(parent);
            widget->Link();
            // The new widgets are in no entry yet, so changes reported while the properties are
            // set below are not written back to the record.
            widget->AddCallback(this);
            // For a widget named "Icon", the record's "icon.Alpha" sets "Alpha". A bare "Icon."
            // has nothing after the prefix and is skipped.
            const std::string prefix = widget->GetName() + ".";
            for (const std::string& name : names) {
                if (name.size() <= prefix.size() || !UIUtils::StartsWithNoCase(name, prefix)) {
                    continue;
                }
                const std::string_view rest = std::string_view(name).substr(prefix.size());
                if (!MayApplyRecordProperty(rest) || !record->GetProperty(name, value)) {
                    continue;
                }
                (void)widget->SetProperty(rest, value);
            }
        }
        // The loader lets go of whatever the widgets did not keep here.
    }
    // This must come before AddObserver, because dropping an older entry takes the cache off the
    // record's observers.
    Remove(record);
    record->AddObserver(this);
    Entry& entry = mEntries[record];
    entry.record = held;
    entry.widgets = std::move(widgets);
}

void UITemplateCache::Drop(Entry& entry) {
    entry.record->RemoveObserver(this);
    for (const UIRef<UIWidget>& widget : entry.widgets) {
        widget->RemoveCallback(this);
    }
}

void UITemplateCache::Remove(UIData* record) {
    const auto found = mEntries.find(record);
    if (found == mEntries.end()) {
        return;
    }
    // The entry leaves the map before anything is released, so a call back into the cache
    // meanwhile no longer finds it.
    Entry entry = std::move(found->second);
    mEntries.erase(found);
    Drop(entry);
    // The widgets, then the record, are let go as the entry goes.
    entry.widgets.clear();
}

void UITemplateCache::Clear() {
    // Each round starts from the beginning again, since Remove erases the entry and would leave a
    // loop iterator invalid.
    while (!mEntries.empty()) {
        Remove(const_cast<UIData*>(mEntries.begin()->first));
    }
}

void UITemplateCache::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)server;
    (void)code;
    if (context != nullptr && context->IsA(UITypeId::Data) && context != mWriting) {
        Remove(static_cast<UIData*>(context));
    }
}

void UITemplateCache::OnWidgetPropertyChanged(UIWidget* widget, std::string_view name,
                                              const std::u16string& value) {
    if (widget == nullptr || widget->GetName().empty()) {
        return;
    }
    for (auto& [key, entry] : mEntries) {
        const bool holds =
            std::any_of(entry.widgets.begin(), entry.widgets.end(),
                        [widget](const UIRef<UIWidget>& built) { return built.Get() == widget; });
        if (!holds) {
            continue;
        }
        // Setting the property can run other observers, so the record is held by a reference of
        // its own, apart from the entry.
        const UIRef<UIData> record = entry.record;
        mWriting = record.Get();
        std::string property = widget->GetName();
        property += '.';
        property += name;
        (void)record->SetProperty(property, value);
        mWriting = nullptr;
        // Leaving at once also avoids stepping through a map that the write may have changed.
        return;
    }
}
