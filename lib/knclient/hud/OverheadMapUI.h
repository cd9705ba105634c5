#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"

// The HUD's overhead map window.
class OverheadMapUI : public HUDWindow {
public:
    OverheadMapUI() = default;

    // The per-frame update with the UI clock's milliseconds.
    void Update(uint32_t now) { mLastUpdate = now; }
    uint32_t GetLastUpdate() const { return mLastUpdate; }

private:
    uint32_t mLastUpdate = 0;
};
