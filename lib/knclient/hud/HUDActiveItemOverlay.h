/*
 * Holds the overlay's flag word, its gauge fraction and counters of refresh requests; nothing is
 * drawn by these methods. A refresh call only adds one to a counter, which a reader can compare
 * with an earlier value. All flags share one word, changed by mask through a single setter.
 */
#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"
#include "ui/UIWidget.h"

// The active-item overlay: the held item, the slots, the mount gauges and
// the stealth indicator, docked at the top or the bottom of the screen.
class HUDActiveItemOverlay : public HUDWindow {
public:
    // Bits of the overlay's flags.
    static constexpr uint32_t kDockedTop = 0x2;
    static constexpr uint32_t kDriving = 0x4;
    static constexpr uint32_t kStealth = 0x200;

    HUDActiveItemOverlay() = default;

    void Refresh() { ++mRefreshes; }
    void RefreshMountGauges() { ++mMountGaugeRefreshes; }
    void SetGaugeFraction(float fraction) { mGaugeFraction = fraction; }
    void RefreshHeldWeapon() { ++mHeldWeaponRefreshes; }
    // The four slot refreshes share one counter, so GetSlotRefreshes gives their sum and not which
    // one was asked for.
    void RefreshSlotIcons() { ++mSlotRefreshes; }
    void RefreshSlotContents() { ++mSlotRefreshes; }
    void RefreshSlotLabels() { ++mSlotRefreshes; }
    void RefreshAmmoSlots() { ++mSlotRefreshes; }

    uint32_t GetOverlayFlags() const { return mFlags; }
    // Changes only the bits in the mask: clearing kDriving (0x4) in 0x6 leaves 0x2, so the overlay
    // still counts as docked at the top.
    void SetOverlayFlag(uint32_t flag, bool on) {
        mFlags = on ? (mFlags | flag) : (mFlags & ~flag);
    }
    bool IsDockedTop() const { return (mFlags & kDockedTop) != 0; }
    // Without a widget the height is 0.
    int32_t GetWidgetHeight() const {
        return GetWidget() != nullptr ? GetWidget()->GetHeight() : 0;
    }

    int32_t GetRefreshes() const { return mRefreshes; }
    int32_t GetMountGaugeRefreshes() const { return mMountGaugeRefreshes; }
    int32_t GetHeldWeaponRefreshes() const { return mHeldWeaponRefreshes; }
    int32_t GetSlotRefreshes() const { return mSlotRefreshes; }
    float GetGaugeFraction() const { return mGaugeFraction; }

private:
    uint32_t mFlags = 0;
    int32_t mRefreshes = 0;
    int32_t mMountGaugeRefreshes = 0;
    int32_t mHeldWeaponRefreshes = 0;
    int32_t mSlotRefreshes = 0;
    float mGaugeFraction = 0.0f;
};
