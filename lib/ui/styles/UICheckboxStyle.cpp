#include "ui/styles/UICheckboxStyle.h"

#include "ui/styles/UIShadowStyle.h"
#include "ui/styles/UITextStyle.h"
#include "ui/widgets/UIText.h"

const UIPropertyTable<UICheckboxStyle>& UICheckboxStyle::Properties() {
    using C = UICheckboxStyle;
    // A colour that does not parse is refused, so the markup's mistake shows.
    static const UIPropertyTable<C> table{
        UIProperty::Point<&C::mCheckboxSize>("CheckboxSize"),
        UIProperty::Point<&C::mCheckboxOffset>("CheckboxOffset"),
        UIProperty::Point<&C::mTextOffset>("TextOffset"),
        UIProperty::Field<&C::mTextAlignment, &UITextStyle::ParseAlignment,
                          &UITextStyle::FormatAlignment>("TextAlignment"),
        UIProperty::Field<&C::mTextAlignmentVertical, &UIText::ParseVerticalAlignment,
                          &UIText::FormatVerticalAlignment>("TextAlignmentVertical"),
        UIProperty::Reference<&C::mNormalTextStyle, UITypeId::TextStyle>("NormalTextStyle"),
        UIProperty::Reference<&C::mDisabledTextStyle, UITypeId::TextStyle>("DisabledTextStyle"),
        UIProperty::Reference<&C::mNormalTextShadowStyle, UITypeId::ShadowStyle>(
            "NormalTextShadowStyle"),
        UIProperty::Reference<&C::mDisabledTextShadowStyle, UITypeId::ShadowStyle>(
            "DisabledTextShadowStyle"),
        UIProperty::Color<&C::mNormalTextColor>("NormalTextColor"),
        UIProperty::Color<&C::mDisabledTextColor>("DisabledTextColor"),
        UIProperty::Stored<C>("SetSound"),
        UIProperty::Stored<C>("UnsetSound"),
        UIProperty::Stored<C>("MouseOverSound"),
    };
    return table;
}

UITextStyle* UICheckboxStyle::GetTextStyle(bool enabled) const {
    UIBaseObject* style =
        !enabled && mDisabledTextStyle ? mDisabledTextStyle.Get() : mNormalTextStyle.Get();
    return static_cast<UITextStyle*>(style);
}

UIShadowStyle* UICheckboxStyle::GetTextShadowStyle(bool enabled) const {
    UIBaseObject* style = !enabled && mDisabledTextShadowStyle ? mDisabledTextShadowStyle.Get()
                                                               : mNormalTextShadowStyle.Get();
    return static_cast<UIShadowStyle*>(style);
}
