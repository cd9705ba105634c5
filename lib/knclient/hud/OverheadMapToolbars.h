#pragma once
#include "knclient/hud/OverheadMapToolbar.h"
#include "knclient/hud/OverheadMapToolbarBattleplan.h"
#include "knclient/hud/OverheadMapToolbarCommander.h"
#include "knclient/hud/OverheadMapToolbarFlash.h"
#include "knclient/hud/OverheadMapToolbarMain.h"
#include "knclient/hud/OverheadMapToolbarToggle.h"

class OverheadMapUI;

// The map window's tool windows still in their least form: each knows its
// map window, shows the page of the current view level and has no buttons
// of its own yet (Refresh has nothing to bring up to date).
class OverheadMapToolbarOf : public OverheadMapToolbar {
public:
    explicit OverheadMapToolbarOf(OverheadMapUI* map) : mMap(map) {}
    void Refresh() override {}
    OverheadMapUI* GetMap() const { return mMap; }

private:
    OverheadMapUI* mMap;
};

class OverheadMapToolbarClaimedFacilities final : public OverheadMapToolbarOf {
public:
    using OverheadMapToolbarOf::OverheadMapToolbarOf;
};
// The legend pages by view level, like a toolbar.
class OverheadMapLegend final : public OverheadMapToolbarOf {
public:
    using OverheadMapToolbarOf::OverheadMapToolbarOf;
};
