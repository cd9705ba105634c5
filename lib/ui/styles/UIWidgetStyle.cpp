#include "ui/styles/UIWidgetStyle.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 6> kStoredNames = {
    "ShowSound",      "HideSound",        "OnShowEffector",
    "OnHideEffector", "OnEnableEffector", "OnDisableEffector",
};

}  // namespace

void UIWidgetStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name : kStoredNames) {
        names.emplace(name);
    }
    UIStateStyleSet::AppendNames(names);
    UIStyle::GetPropertyNames(names);
}

bool UIWidgetStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIStateStyleSet::IndexOfName(name) >= 0) {
        return mStateStyles.SetEntry(*this, name, value);
    }
    return UIStyle::SetProperty(name, value);
}

bool UIWidgetStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (mStateStyles.GetEntry(*this, name, out)) {
        return true;
    }
    return UIStyle::GetProperty(name, out);
}
