#pragma once
#include <cstdint>
#include <span>
#include <string>

class OverheadMapUI;
class UIMessage;
class UIWidget;

// Warp-gate destination selection: a face of the map window, which
// inherits it, so each is still named on the window.
class OverheadMapWarpgateMode {
public:
    OverheadMapWarpgateMode(const OverheadMapWarpgateMode&) = delete;
    OverheadMapWarpgateMode& operator=(const OverheadMapWarpgateMode&) = delete;

    // Mode bit 7: the interstellar page with the gates the player's empire
    // may use marked on every continent; the player's object translucent
    // until the mode ends.
    void EnterWarpgateMode();
    void LeaveWarpgateMode(bool close);
    // The first-time help of the warp-gate and drop-pod choices.
    void RaiseModeHelpEvents();
    // The gate marks show only while a destination is chosen, the gate
    // structures on a continent.
    void RefreshWarpgateLayer();
    // Marks the usable gates of the continents in view (zone-state bit 3).
    void RefreshWarpgateSelection();
    void RefreshWarpgateSelectionForZone(uint32_t zone);
    // A left release on a gate mark asks to warp there (broadcast 287);
    // true when consumed.
    bool HandleWarpgateClick(UIWidget* widget, const UIMessage& message);

protected:
    explicit OverheadMapWarpgateMode(OverheadMapUI& owner) : mMapUi(owner) {}
    ~OverheadMapWarpgateMode() = default;

private:
    friend class OverheadMapUI;
    OverheadMapUI& mMapUi;
};
