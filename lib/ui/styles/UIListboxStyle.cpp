#include "ui/styles/UIListboxStyle.h"

#include "ui/styles/UIGridStyle.h"

namespace {

constexpr std::string_view kListboxLayout = "Layout";
constexpr std::string_view kListboxGridStyle = "GridStyle";

}  // namespace

void UIListboxStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kListboxLayout);
    names.emplace(kListboxGridStyle);
    UIWidgetStyle::GetPropertyNames(names);
}

bool UIListboxStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kListboxLayout)) {
        return UIUtils::ParseOrientation(value, mLayout);
    }
    if (UIUtils::EqualsNoCase(name, kListboxGridStyle)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::GridStyle, mGridStyle);
    }
    return UIWidgetStyle::SetProperty(name, value);
}

bool UIListboxStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kListboxLayout)) {
        return UIUtils::FormatOrientation(mLayout, out);
    }
    if (UIUtils::EqualsNoCase(name, kListboxGridStyle) &&
        UIStyleReference::Get(*this, mGridStyle.Get(), out)) {
        return true;
    }
    return UIWidgetStyle::GetProperty(name, out);
}

UIGridStyle* UIListboxStyle::GetGridStyle() const {
    return static_cast<UIGridStyle*>(mGridStyle.Get());
}
