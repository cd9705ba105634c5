#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"

// The icons of the vehicles near the player.
class HUDVehicleIcon : public HUDWindow {
public:
    HUDVehicleIcon() = default;

    void UpdateGameFrame() { ++mFrameSteps; }
    int32_t GetFrameSteps() const { return mFrameSteps; }

private:
    int32_t mFrameSteps = 0;
};
