/*
 * Lists the text box style's properties in one table and hands out the font, shadow and grid for a
 * state. The table's state rows and the three getters work on the same array of references, and
 * the getters read it through StateEntry, which does the range check and the fallback.
 */
#include "ui/styles/UITextboxStyle.h"

#include "ui/styles/UIGridStyle.h"
#include "ui/styles/UIShadowStyle.h"
#include "ui/styles/UITextStyle.h"

const UIPropertyTable<UITextboxStyle>& UITextboxStyle::Properties() {
    using C = UITextboxStyle;
    // The type id in a state row must match the class its getter casts to, since the getters use
    // static_cast without a check.
    static const UIPropertyTable<C> table{
        // "state" + "kind" for every per-state reference.
        StateRow<kTextStyle, kNormal, UITypeId::TextStyle>("NormalTextStyle"),
        StateRow<kShadowStyle, kNormal, UITypeId::ShadowStyle>("NormalTextShadowStyle"),
        StateRow<kGridStyle, kNormal, UITypeId::GridStyle>("NormalGridStyle"),
        StateRow<kTextStyle, kSelected, UITypeId::TextStyle>("SelectedTextStyle"),
        StateRow<kShadowStyle, kSelected, UITypeId::ShadowStyle>("SelectedTextShadowStyle"),
        StateRow<kGridStyle, kSelected, UITypeId::GridStyle>("SelectedGridStyle"),
        StateRow<kTextStyle, kDisabled, UITypeId::TextStyle>("DisabledTextStyle"),
        StateRow<kShadowStyle, kDisabled, UITypeId::ShadowStyle>("DisabledTextShadowStyle"),
        StateRow<kGridStyle, kDisabled, UITypeId::GridStyle>("DisabledGridStyle"),
        UIProperty::Color<&C::mCaratColor>("CaratColor"),
        UIProperty::Long<&C::mCaratWidth>("CaratWidth"),
        UIProperty::Color<&C::mSelectionColor>("SelectionColor"),
        UIProperty::Float<&C::mSelectionOpacity>("SelectionOpacity"),
        UIProperty::Rect<&C::mTextPadding>("TextPadding"),
        UIProperty::Color<&C::mTextColor>("TextColor"),
        UIProperty::Reference<&C::mCursor, UITypeId::Cursor>("Cursor"),
    };
    return table;
}

// Slots run kind by kind: the disabled grid is at 2 x 3 + 2 = 8, and when that is empty the normal
// one at 2 x 3 + 0 = 6 is returned. The result is null when the Normal slot is empty too.
UIBaseObject* UITextboxStyle::StateEntry(Kind kind, int32_t state) const {
    // A state such as 3 or -1 would index another kind's slots or leave the array.
    if (state < 0 || state >= kStateCount) {
        state = kNormal;
    }
    UIBaseObject* entry = mStates[int32_t{kind} * kStateCount + state].Get();
    return entry != nullptr ? entry : mStates[int32_t{kind} * kStateCount + kNormal].Get();
}

UITextStyle* UITextboxStyle::GetTextStyle(int32_t state) const {
    return static_cast<UITextStyle*>(StateEntry(kTextStyle, state));
}

UIShadowStyle* UITextboxStyle::GetTextShadowStyle(int32_t state) const {
    return static_cast<UIShadowStyle*>(StateEntry(kShadowStyle, state));
}

UIGridStyle* UITextboxStyle::GetGridStyle(int32_t state) const {
    return static_cast<UIGridStyle*>(StateEntry(kGridStyle, state));
}
