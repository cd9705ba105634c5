#pragma once
#include <array>

#include "ui/UIPropertyTable.h"
#include "ui/styles/UIWidgetStyle.h"

class UIShadowStyle;
class UITextStyle;

// The look of a push button per state: a font, a text shadow and a text
// colour for each of Normal, Selected, Disabled, Pressed and MouseOver, the
// caption's alignments, and the press, release and mouse-over sounds (kept
// as stored text).  An unset font or shadow falls back to the Normal one;
// colours have no fallback.
class UIButtonStyle : public UIWithProperties<UIButtonStyle, UIWidgetStyle> {
public:
    enum State : int32_t {
        kNormal = 0,
        kSelected = 1,
        kDisabled = 2,
        kPressed = 3,
        kMouseOver = 4,
        kStateCount = 5,
    };

    int32_t TypeId() const override { return UITypeId::ButtonStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIButtonStyle>(); }
    static const UIPropertyTable<UIButtonStyle>& Properties();
    void Link() override;

    UITextStyle* GetTextStyle(int32_t state) const;
    UIShadowStyle* GetTextShadowStyle(int32_t state) const;
    UIColor GetTextColor(int32_t state) const;
    void SetTextColor(int32_t state, const UIColor& color);
    int32_t GetTextAlignment() const { return mTextAlignment; }
    int32_t GetTextAlignmentVertical() const { return mTextAlignmentVertical; }

private:
    static int32_t Clamp(int32_t state);

    static constexpr UIColor kWhite{255, 255, 255, 255};
    // Per state, in State order.
    std::array<UIRef<UIBaseObject>, kStateCount> mTextStyles;
    std::array<UIRef<UIBaseObject>, kStateCount> mTextShadowStyles;
    std::array<UIColor, kStateCount> mTextColors{kWhite, kWhite, kWhite, kWhite, kWhite};
    int32_t mTextAlignment = 1;
    int32_t mTextAlignmentVertical = 1;
};
