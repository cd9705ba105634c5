#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"

// The shortcut bar of the active-item overlay.
class HUDShortcutsOverlay : public HUDWindow {
public:
    HUDShortcutsOverlay() = default;

    void Refresh() { ++mRefreshes; }
    int32_t GetRefreshes() const { return mRefreshes; }

private:
    int32_t mRefreshes = 0;
};
