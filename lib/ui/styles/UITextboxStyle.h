#pragma once
#include <array>

#include "ui/UIPropertyTable.h"
#include "ui/styles/UIWidgetStyle.h"

class UIGridStyle;
class UIShadowStyle;
class UITextStyle;

// The look of a text box per state (Normal, Selected, Disabled): the frame
// grid, font and text shadow; and the caret, selection highlight, text
// colour, padding and mouse cursor shared by all states.  An unset state
// entry falls back to the Normal one.
class UITextboxStyle : public UIWithProperties<UITextboxStyle, UIWidgetStyle> {
public:
    enum State : int32_t { kNormal = 0, kSelected = 1, kDisabled = 2, kStateCount = 3 };

    int32_t TypeId() const override { return UITypeId::TextboxStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITextboxStyle>(); }
    static const UIPropertyTable<UITextboxStyle>& Properties();

    UITextStyle* GetTextStyle(int32_t state) const;
    UIShadowStyle* GetTextShadowStyle(int32_t state) const;
    UIGridStyle* GetGridStyle(int32_t state) const;
    UIColor GetCaratColor() const { return mCaratColor; }
    void SetCaratColor(const UIColor& color) { mCaratColor = color; }
    int32_t GetCaratWidth() const { return mCaratWidth; }
    UIColor GetSelectionColor() const { return mSelectionColor; }
    float GetSelectionOpacity() const { return mSelectionOpacity; }
    const UIRect& GetTextPadding() const { return mTextPadding; }
    UIColor GetTextColor() const { return mTextColor; }
    UIBaseObject* GetCursor() const { return mCursor.Get(); }

private:
    // Per-state references: 0 text style, 1 shadow, 2 grid.
    enum Kind : int32_t { kTextStyle = 0, kShadowStyle = 1, kGridStyle = 2, kKindCount = 3 };
    UIBaseObject* StateEntry(Kind kind, int32_t state) const;
    // The row of a state's reference of a kind, held at kind x 3 + state.
    template <int32_t K, int32_t S, int32_t TypeId>
    static UIPropertyRow<UITextboxStyle> StateRow(std::string_view name) {
        return UIProperty::ReferenceAt<&UITextboxStyle::mStates, K * kStateCount + S, TypeId>(name);
    }

    UIColor mCaratColor{0, 0, 0, 255};
    int32_t mCaratWidth = 1;
    UIColor mSelectionColor{255, 255, 255, 255};
    float mSelectionOpacity = 0.5f;
    UIRect mTextPadding{1, 1, 1, 1};
    UIColor mTextColor{0, 0, 0, 255};
    UIRef<UIBaseObject> mCursor;
    std::array<UIRef<UIBaseObject>, int32_t{kKindCount} * kStateCount> mStates;
};
