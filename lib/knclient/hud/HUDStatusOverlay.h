#pragma once
#include <array>
#include <cstdint>

#include "knclient/ui/HUDWindow.h"

// The soldier's three bars: health, armour and stamina, each a value and a
// maximum.  The HUD feeds them from the player's avatar.
class HUDStatusOverlay : public HUDWindow {
public:
    enum Bar : int32_t { kHealth = 0, kArmor = 1, kStamina = 2 };
    static constexpr int32_t kBars = 3;

    HUDStatusOverlay() = default;

    // Bars outside 0..2 are ignored.
    void SetValue(int32_t bar, int32_t value) {
        if (bar >= 0 && bar < kBars) {
            mValues[static_cast<size_t>(bar)] = value;
        }
    }
    void SetMaximum(int32_t bar, int32_t maximum) {
        if (bar >= 0 && bar < kBars) {
            mMaxima[static_cast<size_t>(bar)] = maximum;
        }
    }
    int32_t GetValue(int32_t bar) const {
        return bar >= 0 && bar < kBars ? mValues[static_cast<size_t>(bar)] : 0;
    }
    int32_t GetMaximum(int32_t bar) const {
        return bar >= 0 && bar < kBars ? mMaxima[static_cast<size_t>(bar)] : 0;
    }

private:
    std::array<int32_t, kBars> mValues{};
    std::array<int32_t, kBars> mMaxima{};
};
