#include "ui/styles/UIPopupMenuStyle.h"

#include <algorithm>

#include "ui/styles/UIButtonStyle.h"

namespace {

constexpr std::string_view kMenuButtonStyle = "ButtonStyle";
constexpr std::string_view kMenuItemHeight = "ItemHeight";
constexpr std::string_view kRadialItemMargin = "ItemMargin";
constexpr std::string_view kRadialItemPopupTimeout = "ItemPopupTimeout";
constexpr std::string_view kRadialItemPopupMenuStyle = "ItemPopupMenuStyle";
constexpr std::string_view kRadialButtonStyles[UIRadialMenuStyle::kDirectionCount] = {
    "ButtonStyleNW", "ButtonStyleN", "ButtonStyleNE", "ButtonStyleE",
    "ButtonStyleSE", "ButtonStyleS", "ButtonStyleSW", "ButtonStyleW",
};

void LinkIfSet(const UIRef<UIBaseObject>& style) {
    if (style) {
        style->Link();
    }
}

}  // namespace

void UITabbedPaneStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kMenuButtonStyle);
    UIWidgetStyle::GetPropertyNames(names);
}

bool UITabbedPaneStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kMenuButtonStyle)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::ButtonStyle, mButtonStyle);
    }
    return UIWidgetStyle::SetProperty(name, value);
}

bool UITabbedPaneStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kMenuButtonStyle) &&
        UIStyleReference::Get(*this, mButtonStyle.Get(), out)) {
        return true;
    }
    return UIWidgetStyle::GetProperty(name, out);
}

void UITabbedPaneStyle::Link() {
    UIWidgetStyle::Link();
    LinkIfSet(mButtonStyle);
}

UIButtonStyle* UITabbedPaneStyle::GetButtonStyle() const {
    return static_cast<UIButtonStyle*>(mButtonStyle.Get());
}

void UIPopupMenuStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kMenuButtonStyle);
    names.emplace(kMenuItemHeight);
    UIWidgetStyle::GetPropertyNames(names);
}

bool UIPopupMenuStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kMenuButtonStyle)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::ButtonStyle, mButtonStyle);
    }
    if (UIUtils::EqualsNoCase(name, kMenuItemHeight)) {
        return UIUtils::ParseLong(value, mItemHeight);
    }
    return UIWidgetStyle::SetProperty(name, value);
}

bool UIPopupMenuStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kMenuButtonStyle) &&
        UIStyleReference::Get(*this, mButtonStyle.Get(), out)) {
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kMenuItemHeight)) {
        return UIUtils::FormatLong(mItemHeight, out);
    }
    return UIWidgetStyle::GetProperty(name, out);
}

void UIPopupMenuStyle::Link() {
    UIWidgetStyle::Link();
    LinkIfSet(mButtonStyle);
}

UIButtonStyle* UIPopupMenuStyle::GetButtonStyle() const {
    return static_cast<UIButtonStyle*>(mButtonStyle.Get());
}

void UIRadialMenuStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name : kRadialButtonStyles) {
        names.emplace(name);
    }
    for (std::string_view name :
         {kMenuItemHeight, kRadialItemMargin, kRadialItemPopupTimeout, kRadialItemPopupMenuStyle}) {
        names.emplace(name);
    }
    UIWidgetStyle::GetPropertyNames(names);
}

bool UIRadialMenuStyle::SetProperty(std::string_view name, const std::u16string& value) {
    for (int32_t i = 0; i < kDirectionCount; ++i) {
        if (UIUtils::EqualsNoCase(name, kRadialButtonStyles[i])) {
            // The text is kept as a stored property as well, for menus that
            // read it by name.
            const bool set =
                UIStyleReference::Set(*this, name, value, UITypeId::ButtonStyle, mButtonStyles[i]);
            (void)UIWidgetStyle::SetProperty(name, value);
            return set;
        }
    }
    if (UIUtils::EqualsNoCase(name, kRadialItemPopupMenuStyle)) {
        const bool set = UIStyleReference::Set(*this, name, value, UITypeId::PopupMenuStyle,
                                               mItemPopupMenuStyle);
        (void)UIWidgetStyle::SetProperty(name, value);
        return set;
    }
    if (UIUtils::EqualsNoCase(name, kMenuItemHeight)) {
        return UIUtils::ParseLong(value, mItemHeight);
    }
    if (UIUtils::EqualsNoCase(name, kRadialItemMargin)) {
        return UIUtils::ParsePoint(value, mItemMargin);
    }
    if (UIUtils::EqualsNoCase(name, kRadialItemPopupTimeout)) {
        int32_t ticks = 0;
        if (!UIUtils::ParseLong(value, ticks)) {
            return false;
        }
        mItemPopupTimeout = std::max(0, ticks);
        return true;
    }
    return UIWidgetStyle::SetProperty(name, value);
}

bool UIRadialMenuStyle::GetProperty(std::string_view name, std::u16string& out) const {
    for (int32_t i = 0; i < kDirectionCount; ++i) {
        if (UIUtils::EqualsNoCase(name, kRadialButtonStyles[i]) &&
            UIStyleReference::Get(*this, mButtonStyles[i].Get(), out)) {
            return true;
        }
    }
    if (UIUtils::EqualsNoCase(name, kRadialItemPopupMenuStyle) &&
        UIStyleReference::Get(*this, mItemPopupMenuStyle.Get(), out)) {
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kMenuItemHeight)) {
        return UIUtils::FormatLong(mItemHeight, out);
    }
    if (UIUtils::EqualsNoCase(name, kRadialItemMargin)) {
        return UIUtils::FormatPoint(mItemMargin, out);
    }
    if (UIUtils::EqualsNoCase(name, kRadialItemPopupTimeout)) {
        return UIUtils::FormatLong(mItemPopupTimeout, out);
    }
    return UIWidgetStyle::GetProperty(name, out);
}

void UIRadialMenuStyle::Link() {
    UIWidgetStyle::Link();
    for (const UIRef<UIBaseObject>& style : mButtonStyles) {
        LinkIfSet(style);
    }
    LinkIfSet(mItemPopupMenuStyle);
}

UIButtonStyle* UIRadialMenuStyle::GetButtonStyle(int32_t direction) const {
    if (direction < 0 || direction >= kDirectionCount) {
        return nullptr;
    }
    return static_cast<UIButtonStyle*>(mButtonStyles[direction].Get());
}

UIPopupMenuStyle* UIRadialMenuStyle::GetItemPopupMenuStyle() const {
    return static_cast<UIPopupMenuStyle*>(mItemPopupMenuStyle.Get());
}
