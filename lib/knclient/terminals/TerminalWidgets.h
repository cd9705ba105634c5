#pragma once

// Small helpers the terminal screens share for their pages' widgets.
#include <cstdint>
#include <string>

#include "knclient/ui/ColorManager.h"
#include "ui/UIData.h"
#include "ui/UIWidget.h"
#include "ui/UIWidgetListening.h"

namespace terminalwidgets {

// The widget at `path` below `in` when it is of `type`; null otherwise.
template <class T>
T* Find(UIWidget* in, const std::string& path, int32_t type) {
    return in != nullptr ? static_cast<T*>(in->GetObjectFromPathTyped(path, type)) : nullptr;
}

// A row's boolean property; `fallback` when there is no row, no such property or no boolean there.
inline bool ReadFlag(const UIData* row, const char* key, bool fallback) {
    bool value = fallback;
    if (row == nullptr || !row->GetPropertyBoolean(key, value)) {
        return fallback;
    }
    return value;
}

// The text colours of rows that can and cannot be had here, as the colour
// table holds them.
struct AvailabilityColours {
    explicit AvailabilityColours(const ColorManager& table)
        : available(table.GetColorString(57)), unavailable(table.GetColorString(58)) {}

    std::u16string available;
    std::u16string unavailable;

    // Marks `row` as available or not, in the matching colour.
    void Mark(UIBaseObject& row, bool isAvailable) const {
        (void)row.SetProperty("available", isAvailable ? u"true" : u"false");
        (void)row.SetProperty("textcolor", isAvailable ? available : unavailable);
    }
};

}  // namespace terminalwidgets
