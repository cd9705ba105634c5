/*
 * Remembers the time passed to the latest Update, and reports 0 before the first.
 */
#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"

// The alarm window.
class HUDAlarm : public HUDWindow {
public:
    HUDAlarm() = default;

    void Update(uint32_t now) { mLastUpdate = now; }
    uint32_t GetLastUpdate() const { return mLastUpdate; }

private:
    uint32_t mLastUpdate = 0;
};
