/*
 * Routes the per-state style names to the state set and other names to the property table and the
 * base style behind it.
 */
#include "ui/styles/UIWidgetStyle.h"

const UIPropertyTable<UIWidgetStyle>& UIWidgetStyle::Properties() {
    using C = UIWidgetStyle;
    static const UIPropertyTable<C> table{
        UIProperty::Stored<C>("ShowSound"),        UIProperty::Stored<C>("HideSound"),
        UIProperty::Stored<C>("OnShowEffector"),   UIProperty::Stored<C>("OnHideEffector"),
        UIProperty::Stored<C>("OnEnableEffector"), UIProperty::Stored<C>("OnDisableEffector"),
    };
    return table;
}

void UIWidgetStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    UIStateStyleSet::AppendNames(names);
    WithTable::GetPropertyNames(names);
}

bool UIWidgetStyle::SetProperty(std::string_view name, const std::u16string& value) {
    // For a state name the set's answer is final: a value it refuses is not tried on the table.
    if (UIStateStyleSet::IndexOfName(name) >= 0) {
        return mStateStyles.SetEntry(*this, name, value);
    }
    return WithTable::SetProperty(name, value);
}

bool UIWidgetStyle::GetProperty(std::string_view name, std::u16string& out) const {
    // The qualified call goes to the table's version; an unqualified one would call this override
    // again without end.
    return mStateStyles.GetEntry(*this, name, out) || WithTable::GetProperty(name, out);
}
