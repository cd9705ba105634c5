#include "ui/styles/UIButtonStyle.h"

#include "ui/styles/UIShadowStyle.h"
#include "ui/styles/UITextStyle.h"
#include "ui/widgets/UIText.h"

int32_t UIButtonStyle::Clamp(int32_t state) {
    return state >= 0 && state < kStateCount ? state : kNormal;
}

const UIPropertyTable<UIButtonStyle>& UIButtonStyle::Properties() {
    using C = UIButtonStyle;
    // A colour that does not parse is refused, not reported as set: the
    // caller learns that the markup was wrong.
    static const UIPropertyTable<C> table{
        UIProperty::ReferenceAt<&C::mTextStyles, kNormal, UITypeId::TextStyle>("NormalTextStyle"),
        UIProperty::ReferenceAt<&C::mTextShadowStyles, kNormal, UITypeId::ShadowStyle>(
            "NormalTextShadowStyle"),
        UIProperty::FieldAt<&C::mTextColors, kNormal, &UIUtils::ParseColor, &UIUtils::FormatColor>(
            "NormalTextColor"),
        UIProperty::ReferenceAt<&C::mTextStyles, kSelected, UITypeId::TextStyle>(
            "SelectedTextStyle"),
        UIProperty::ReferenceAt<&C::mTextShadowStyles, kSelected, UITypeId::ShadowStyle>(
            "SelectedTextShadowStyle"),
        UIProperty::FieldAt<&C::mTextColors, kSelected, &UIUtils::ParseColor,
                            &UIUtils::FormatColor>("SelectedTextColor"),
        UIProperty::ReferenceAt<&C::mTextStyles, kDisabled, UITypeId::TextStyle>(
            "DisabledTextStyle"),
        UIProperty::ReferenceAt<&C::mTextShadowStyles, kDisabled, UITypeId::ShadowStyle>(
            "DisabledTextShadowStyle"),
        UIProperty::FieldAt<&C::mTextColors, kDisabled, &UIUtils::ParseColor,
                            &UIUtils::FormatColor>("DisabledTextColor"),
        UIProperty::ReferenceAt<&C::mTextStyles, kPressed, UITypeId::TextStyle>("PressedTextStyle"),
        UIProperty::ReferenceAt<&C::mTextShadowStyles, kPressed, UITypeId::ShadowStyle>(
            "PressedTextShadowStyle"),
        UIProperty::FieldAt<&C::mTextColors, kPressed, &UIUtils::ParseColor, &UIUtils::FormatColor>(
            "PressedTextColor"),
        UIProperty::ReferenceAt<&C::mTextStyles, kMouseOver, UITypeId::TextStyle>(
            "MouseOverTextStyle"),
        UIProperty::ReferenceAt<&C::mTextShadowStyles, kMouseOver, UITypeId::ShadowStyle>(
            "MouseOverTextShadowStyle"),
        UIProperty::FieldAt<&C::mTextColors, kMouseOver, &UIUtils::ParseColor,
                            &UIUtils::FormatColor>("MouseOverTextColor"),
        UIProperty::Field<&C::mTextAlignment, &UITextStyle::ParseAlignment,
                          &UITextStyle::FormatAlignment>("TextAlignment"),
        UIProperty::Field<&C::mTextAlignmentVertical, &UIText::ParseVerticalAlignment,
                          &UIText::FormatVerticalAlignment>("TextAlignmentVertical"),
        UIProperty::Stored<C>("PressSound"),
        UIProperty::Stored<C>("ReleaseSound"),
        UIProperty::Stored<C>("MouseOverSound"),
    };
    return table;
}

void UIButtonStyle::Link() {
    UIWidgetStyle::Link();
    for (int32_t state = 0; state < kStateCount; ++state) {
        if (mTextStyles[state]) {
            mTextStyles[state]->Link();
        }
        if (mTextShadowStyles[state]) {
            mTextShadowStyles[state]->Link();
        }
    }
}

UITextStyle* UIButtonStyle::GetTextStyle(int32_t state) const {
    UIBaseObject* style = mTextStyles[Clamp(state)].Get();
    if (style == nullptr) {
        style = mTextStyles[kNormal].Get();
    }
    return static_cast<UITextStyle*>(style);
}

UIShadowStyle* UIButtonStyle::GetTextShadowStyle(int32_t state) const {
    UIBaseObject* style = mTextShadowStyles[Clamp(state)].Get();
    if (style == nullptr) {
        style = mTextShadowStyles[kNormal].Get();
    }
    return static_cast<UIShadowStyle*>(style);
}

UIColor UIButtonStyle::GetTextColor(int32_t state) const {
    return mTextColors[Clamp(state)];
}

void UIButtonStyle::SetTextColor(int32_t state, const UIColor& color) {
    mTextColors[Clamp(state)] = color;
}
