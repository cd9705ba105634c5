#pragma once
#include <cstdint>
#include <span>
#include <string>

class OverheadMapUI;
class UIOverlayObject;

// The hovers over the global views: a face of the map window, which
// inherits it, so each is still named on the window.
class OverheadMapHovers {
public:
    OverheadMapHovers(const OverheadMapHovers&) = delete;
    OverheadMapHovers& operator=(const OverheadMapHovers&) = delete;

    bool IsMouseOverMapView() const;
    // In respawn selection: the respawn point under the mouse on the
    // player's zone is highlighted and its mouse-over marker shown; the
    // point, or null.
    UIOverlayObject* UpdateRespawnHover();
    // In warp-gate selection: the gate under the mouse on the chosen
    // continent is highlighted; the gate, or null.
    UIOverlayObject* UpdateWarpgateHover();

protected:
    explicit OverheadMapHovers(OverheadMapUI& owner) : mMapUi(owner) {}
    ~OverheadMapHovers() = default;

private:
    friend class OverheadMapUI;
    OverheadMapUI& mMapUi;
};
