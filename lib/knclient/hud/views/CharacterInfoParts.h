/*
 * Wraps widget setters so that callers can pass entries of the window's widget array straight from
 * lookup. The downcasts are unchecked, so each widget must really be of the class its helper
 * names. The text helpers produce the UTF-16 strings that SetText takes.
 */
#pragma once
// Small steps the character window's tab files share: every one skips a
// missing widget.
#include <cstdint>
#include <string>

#include "core/text/TextConversion.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIWidget.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace charinfo {

inline void SetShown(UIWidget* widget, bool shown) {
    if (widget != nullptr) {
        widget->SetVisible(shown);
    }
}

inline void SetEnabled(UIWidget* widget, bool enabled) {
    if (widget != nullptr) {
        widget->SetEnabled(enabled);
    }
}

inline void SetText(UIWidget* text, const std::u16string& value) {
    if (text != nullptr) {
        static_cast<UIText*>(text)->SetText(value);
    }
}

inline void SetProgress(UIWidget* bar, float value) {
    if (bar != nullptr) {
        static_cast<UIProgressbar*>(bar)->SetProgress(value);
    }
}

inline void SetChecked(UIWidget* box, bool checked) {
    if (box != nullptr) {
        static_cast<UICheckbox*>(box)->SetChecked(checked);
    }
}

// A missing box reads as unchecked.
inline bool IsChecked(const UIWidget* box) {
    return box != nullptr && static_cast<const UICheckbox*>(box)->IsChecked();
}

inline std::u16string Localized(const std::string& key) {
    return StringTable::GetInstance().GetString(key.c_str());
}

// The 64-bit parameter holds every uint32_t count without a sign change.
inline std::u16string Decimal(int64_t value) {
    return ToWideString(std::to_string(value).c_str());
}

// A row's boolean property, `absent` when it has none.
inline bool RowFlag(const UIBaseObject* row, std::string_view name, bool absent) {
    bool value = absent;
    // A failed read returns `absent` itself, so it does not matter what the call left in `value`.
    if (row == nullptr || !row->GetPropertyBoolean(name, value)) {
        return absent;
    }
    return value;
}

}  // namespace charinfo
