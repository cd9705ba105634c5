#pragma once
#include <array>
#include <cstdint>

#include "knclient/ui/HUDWindow.h"

class UIProgressbar;
class UIText;

// The soldier's three bars: health, armour and stamina, each a progress bar
// with a "value/maximum" text.  The HUD feeds them from the player's avatar
// (HUDStatusRefresh.cpp); the item strip shows and places the page.
class HUDStatusOverlay : public HUDWindow {
public:
    enum Bar : int32_t { kHealth = 0, kArmor = 1, kStamina = 2 };
    static constexpr int32_t kBars = 3;
    static constexpr int32_t kDefaultMaximum = 100;

    HUDStatusOverlay();
    ~HUDStatusOverlay() override;

    bool AttachWidget(UIWidget* widget) override;
    // Saves the layout and forgets the widgets; the maxima drop to 0.
    void DetachWidget() override;

    // Stores the value and redraws bar and text.  A bar outside 0..2 is
    // logged and changes nothing.
    void SetValue(int32_t bar, int32_t value);
    // Stores the maximum and redraws with the stored value.
    void SetMaximum(int32_t bar, int32_t maximum);

    int32_t GetValue(int32_t bar) const;
    int32_t GetMaximum(int32_t bar) const;
    // The last fraction written, unclamped (the bar itself draws 0..1).
    float GetFraction(int32_t bar) const;
    UIProgressbar* GetBarWidget(int32_t bar) const;
    UIText* GetTextWidget(int32_t bar) const;

private:
    static bool IsBar(int32_t bar, const char* operation);
    void ForgetWidgets();

    UIWidget* mPage = nullptr;
    std::array<UIProgressbar*, kBars> mBars{};
    std::array<int32_t, kBars> mMaximums{kDefaultMaximum, kDefaultMaximum, kDefaultMaximum};
    std::array<int32_t, kBars> mValues{};
    std::array<float, kBars> mFractions{};
    std::array<UIText*, kBars> mTexts{};
};
