#pragma once
#include <cstdint>
#include <span>
#include <string>

class OverheadMapUI;

// The overhead map's views (continent, cluster, interstellar) and their
// markers: a face of the map window, which inherits it, so each is still
// named on the window.
class OverheadMapViews {
public:
    OverheadMapViews(const OverheadMapViews&) = delete;
    OverheadMapViews& operator=(const OverheadMapViews&) = delete;

    bool IsInterstellarViewShown() const;
    bool IsClusterViewShown() const;
    bool IsContinentViewShown() const;
    void SetInterstellarView(bool on);
    void SetClusterView(bool on);
    void ToggleInterstellarView();
    void ToggleClusterView();
    void CenterOnPlayer();
    void CenterOnNextWaypoint();
    // The facility's zone shown and centred on it; nothing in orbital-strike
    // or drop-pod targeting, or without its record.
    void CenterOnFacility(uint32_t zone, uint32_t building);
    void CenterOn(float x, float y);
    // Point and name lookups the other windows use.
    void WorldToMapPoint(const float world[2], float map[2]) const;
    std::string GetZoneNameAt(uint32_t zone) const;
    void ResetView();
    // The session entered the zone: the map moves onto it, then takes the
    // zone's entry work (OnZoneEntered).
    void Recenter(uint32_t zone);
    void Refresh();
    bool CanSwitchView() const;
    bool CanCenterOnPlayer() const;
    bool CanCycleWaypoints() const;
    // The one key action of the overhead key map; false for another.
    bool HandleKeyAction(std::string_view action, bool down);
    uint32_t GetWaypointCycle() const;

protected:
    explicit OverheadMapViews(OverheadMapUI& owner) : mMapUi(owner) {}
    ~OverheadMapViews() = default;

private:
    friend class OverheadMapUI;
    OverheadMapUI& mMapUi;
};
