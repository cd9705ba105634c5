#pragma once
#include <cstdint>
#include <span>
#include <string>

class OverheadMapUI;
class UIImageStyle;
class UIOverlayImage;
class UIOverlayObject;

// The command uplink's markers on the map: a face of the map window, which
// inherits it, so each is still named on the window.
class OverheadMapUplinkMarkers {
public:
    OverheadMapUplinkMarkers(const OverheadMapUplinkMarkers&) = delete;
    OverheadMapUplinkMarkers& operator=(const OverheadMapUplinkMarkers&) = delete;

    // The markers go on the player's zone (the shown one without a session).
    uint32_t GetCommandZone() const;
    // The image of an uplink icon byte (its sign only marks a highlighted
    // icon), and the image of the area markers; null when the map lacks it.
    const UIImageStyle* GetUplinkIcon(int32_t icon) const;
    const UIImageStyle* GetUplinkAreaImage() const;
    // The marker's overlay among the enemy (true) or friendly marks of the
    // command layer, made when absent; null without that layer.
    UIOverlayObject* FindCommandOverlay(uint32_t markerId, bool enemy);
    // The overlay of the marker found last (either kind); null for none.
    UIOverlayObject* GetCommandOverlay(uint32_t markerId) const;
    // A timed marker image under its overlay; null when it has no overlay,
    // no image or no time left.
    UIOverlayImage* AddCommandMarker(const MapOverlayImage& marker);
    // Deletes every image under the marker's overlay.
    void ClearCommandOverlay(uint32_t markerId);

protected:
    explicit OverheadMapUplinkMarkers(OverheadMapUI& owner) : mMapUi(owner) {}
    ~OverheadMapUplinkMarkers() = default;

private:
    friend class OverheadMapUI;
    OverheadMapUI& mMapUi;
    // The command overlay found last: which marker and which kind (never a
    // pointer: the layers may have been rebuilt since).
    uint32_t mFoundId = 0;
    bool mFoundEnemy = false;
    bool mFound = false;
};
