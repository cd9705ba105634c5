#pragma once
#include "knclient/ui/HUDWindow.h"

class OverheadMapUI;

// A respawn side window of the map window ("RespawnMap<n>") in its least
// form: attached to its page, which stays hidden until respawn choice.
class OverheadMapRespawn final : public HUDWindow {
public:
    explicit OverheadMapRespawn(OverheadMapUI* map) : mMap(map) {}
    OverheadMapUI* GetMap() const { return mMap; }

private:
    OverheadMapUI* mMap;
};

// The respawn wait's progress window ("RespawnProgress").
class OverheadMapRespawnProgress final : public HUDWindow {
public:
    void Update(uint32_t now) { mLastUpdate = now; }
    uint32_t GetLastUpdate() const { return mLastUpdate; }

private:
    uint32_t mLastUpdate = 0;
};
