#include "ui/styles/UIPopupMenuStyle.h"

#include <algorithm>

#include "core/FileLocal.h"
#include "ui/styles/UIButtonStyle.h"

namespace {
namespace FILE_LOCAL {

// A row whose text the base keeps as stored text as well, for menus that
// read it by name, whatever the row's own answer.
template <UIPropertyRow<UIRadialMenuStyle> (*Make)(std::string_view)>
UIPropertyRow<UIRadialMenuStyle> AlsoStored(std::string_view name) {
    return {
        name,
        [](UIRadialMenuStyle& object, std::string_view propertyName, const std::u16string& value) {
            const bool set = Make(propertyName).set(object, propertyName, value);
            (void)object.UIWidgetStyle::SetProperty(propertyName, value);
            return set;
        },
        Make(name).get};
}

void LinkIfSet(const UIRef<UIBaseObject>& style) {
    if (style) {
        style->Link();
    }
}

}  // namespace FILE_LOCAL
}  // namespace

const UIPropertyTable<UITabbedPaneStyle>& UITabbedPaneStyle::Properties() {
    using C = UITabbedPaneStyle;
    static const UIPropertyTable<C> table{
        UIProperty::Reference<&C::mButtonStyle, UITypeId::ButtonStyle>("ButtonStyle"),
    };
    return table;
}

void UITabbedPaneStyle::Link() {
    UIWidgetStyle::Link();
    FILE_LOCAL::LinkIfSet(mButtonStyle);
}

UIButtonStyle* UITabbedPaneStyle::GetButtonStyle() const {
    return static_cast<UIButtonStyle*>(mButtonStyle.Get());
}

const UIPropertyTable<UIPopupMenuStyle>& UIPopupMenuStyle::Properties() {
    using C = UIPopupMenuStyle;
    static const UIPropertyTable<C> table{
        UIProperty::Reference<&C::mButtonStyle, UITypeId::ButtonStyle>("ButtonStyle"),
        UIProperty::Long<&C::mItemHeight>("ItemHeight"),
    };
    return table;
}

void UIPopupMenuStyle::Link() {
    UIWidgetStyle::Link();
    FILE_LOCAL::LinkIfSet(mButtonStyle);
}

UIButtonStyle* UIPopupMenuStyle::GetButtonStyle() const {
    return static_cast<UIButtonStyle*>(mButtonStyle.Get());
}

const UIPropertyTable<UIRadialMenuStyle>& UIRadialMenuStyle::Properties() {
    using C = UIRadialMenuStyle;
    constexpr int32_t kButton = UITypeId::ButtonStyle;
    static const UIPropertyTable<C> table{
        FILE_LOCAL::AlsoStored<&UIProperty::ReferenceAt<&C::mButtonStyles, 0, kButton>>(
            "ButtonStyleNW"),
        FILE_LOCAL::AlsoStored<&UIProperty::ReferenceAt<&C::mButtonStyles, 1, kButton>>(
            "ButtonStyleN"),
        FILE_LOCAL::AlsoStored<&UIProperty::ReferenceAt<&C::mButtonStyles, 2, kButton>>(
            "ButtonStyleNE"),
        FILE_LOCAL::AlsoStored<&UIProperty::ReferenceAt<&C::mButtonStyles, 3, kButton>>(
            "ButtonStyleE"),
        FILE_LOCAL::AlsoStored<&UIProperty::ReferenceAt<&C::mButtonStyles, 4, kButton>>(
            "ButtonStyleSE"),
        FILE_LOCAL::AlsoStored<&UIProperty::ReferenceAt<&C::mButtonStyles, 5, kButton>>(
            "ButtonStyleS"),
        FILE_LOCAL::AlsoStored<&UIProperty::ReferenceAt<&C::mButtonStyles, 6, kButton>>(
            "ButtonStyleSW"),
        FILE_LOCAL::AlsoStored<&UIProperty::ReferenceAt<&C::mButtonStyles, 7, kButton>>(
            "ButtonStyleW"),
        FILE_LOCAL::AlsoStored<
            &UIProperty::Reference<&C::mItemPopupMenuStyle, UITypeId::PopupMenuStyle>>(
            "ItemPopupMenuStyle"),
        UIProperty::Long<&C::mItemHeight>("ItemHeight"),
        UIProperty::Point<&C::mItemMargin>("ItemMargin"),
        // A negative count is taken as none.
        UIPropertyRow<C>{"ItemPopupTimeout",
                         [](C& o, std::string_view, const std::u16string& value) {
                             int32_t ticks = 0;
                             if (!UIUtils::ParseLong(value, ticks)) {
                                 return false;
                             }
                             o.mItemPopupTimeout = std::max(0, ticks);
                             return true;
                         },
                         [](const C& o, std::u16string& out) {
                             return UIUtils::FormatLong(o.mItemPopupTimeout, out);
                         }},
    };
    return table;
}

void UIRadialMenuStyle::Link() {
    UIWidgetStyle::Link();
    for (const UIRef<UIBaseObject>& style : mButtonStyles) {
        FILE_LOCAL::LinkIfSet(style);
    }
    FILE_LOCAL::LinkIfSet(mItemPopupMenuStyle);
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
