#pragma once
#include "ui/UIPropertyTable.h"
#include "ui/styles/UIWidgetStyle.h"

class UIShadowStyle;
class UITextStyle;

// The look of a check box: where its box picture sits and how large it is,
// where the caption goes, and the caption's font, shadow and colour when
// enabled and when disabled.  The set, unset and mouse-over sounds are kept
// as stored text.
class UICheckboxStyle : public UIWithProperties<UICheckboxStyle, UIWidgetStyle> {
public:
    int32_t TypeId() const override { return UITypeId::CheckboxStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UICheckboxStyle>(); }
    static const UIPropertyTable<UICheckboxStyle>& Properties();

    // The Disabled entry when not enabled and it is set, else the Normal one.
    UITextStyle* GetTextStyle(bool enabled) const;
    UIShadowStyle* GetTextShadowStyle(bool enabled) const;
    const UIColor& GetTextColor(bool enabled) const {
        return enabled ? mNormalTextColor : mDisabledTextColor;
    }
    void SetTextColor(bool enabled, const UIColor& color) {
        (enabled ? mNormalTextColor : mDisabledTextColor) = color;
    }
    const UIPoint& GetCheckboxSize() const { return mCheckboxSize; }
    const UIPoint& GetCheckboxOffset() const { return mCheckboxOffset; }
    const UIPoint& GetTextOffset() const { return mTextOffset; }
    int32_t GetTextAlignment() const { return mTextAlignment; }
    int32_t GetTextAlignmentVertical() const { return mTextAlignmentVertical; }

private:
    UIPoint mCheckboxSize;
    UIPoint mCheckboxOffset;
    UIPoint mTextOffset;
    int32_t mTextAlignment = 0;
    int32_t mTextAlignmentVertical = 1;
    UIRef<UIBaseObject> mNormalTextStyle;
    UIRef<UIBaseObject> mDisabledTextStyle;
    UIRef<UIBaseObject> mNormalTextShadowStyle;
    UIRef<UIBaseObject> mDisabledTextShadowStyle;
    UIColor mNormalTextColor{255, 255, 255, 255};
    UIColor mDisabledTextColor{128, 128, 128, 255};
};
