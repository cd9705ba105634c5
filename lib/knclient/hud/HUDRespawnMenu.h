#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"

// The respawn menu with its release countdown.
class HUDRespawnMenu : public HUDWindow {
public:
    HUDRespawnMenu() = default;

    // The per-frame update of the release countdown.
    void UpdateRelease(uint32_t now) { mLastUpdate = now; }
    uint32_t GetLastUpdate() const { return mLastUpdate; }

private:
    uint32_t mLastUpdate = 0;
};
