#pragma once
#include <string>
#include <string_view>

#include "ui/UIWidget.h"

class UIRectangleStyle;

// The eight per-state background rectangle styles of a widget style (a
// widget keeps the same eight as its own RStyle properties).  Entries are
// held while set.
class UIStateStyleSet {
public:
    using Entries = UIWidget::RectangleStyleSet;

    // False for a name that is not one of the eight RStyle names; else the
    // reference rule with the rectangle-style type, the owner resolving the
    // path and keeping text that does not resolve.
    bool SetEntry(UIBaseObject& owner, std::string_view name, const std::u16string& text);
    // False for another name or an unset entry.
    bool GetEntry(const UIBaseObject& owner, std::string_view name, std::u16string& out) const;
    static void AppendNames(UIPropertyNameSet& names);
    // The entry for the widget's state; when none of this set's entries
    // applies, the fallback's choice (null when neither has one).
    UIRectangleStyle* Select(const UIWidget& widget, const UIStateStyleSet* fallback) const;

    UIRectangleStyle* GetEntry(int32_t index) const;
    void SetEntry(int32_t index, UIRectangleStyle* style);
    const Entries& GetEntries() const { return mEntries; }

    // The index of an RStyle name, or -1.
    static int32_t IndexOfName(std::string_view name);

private:
    Entries mEntries;
};
