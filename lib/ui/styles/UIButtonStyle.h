#pragma once
#include <array>

#include "ui/styles/UIWidgetStyle.h"

class UIShadowStyle;
class UITextStyle;

// The look of a push button per state: a font, a text shadow and a text
// colour for each of Normal, Selected, Disabled, Pressed and MouseOver, the
// caption's alignments, and the press, release and mouse-over sounds (kept
// as stored text).  An unset font or shadow falls back to the Normal one;
// colours have no fallback.
class UIButtonStyle : public UIWidgetStyle {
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
    void GetPropertyNames(UIPropertyNameSet& names) const override;
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    void Link() override;

    UITextStyle* GetTextStyle(int32_t state) const;
    UIShadowStyle* GetTextShadowStyle(int32_t state) const;
    UIColor GetTextColor(int32_t state) const;
    void SetTextColor(int32_t state, const UIColor& color);
    int32_t GetTextAlignment() const { return mTextAlignment; }
    int32_t GetTextAlignmentVertical() const { return mTextAlignmentVertical; }

private:
    struct StateEntry {
        UIRef<UIBaseObject> textStyle;
        UIRef<UIBaseObject> shadowStyle;
        UIColor textColor{255, 255, 255, 255};
    };
    enum class Part { kTextStyle, kTextShadowStyle, kTextColor };
    // The state and part a per-state name stands for; false for another name.
    static bool ParseStateName(std::string_view name, int32_t& state, Part& part);
    static int32_t Clamp(int32_t state);

    std::array<StateEntry, kStateCount> mStates;
    int32_t mTextAlignment = 1;
    int32_t mTextAlignmentVertical = 1;
};
