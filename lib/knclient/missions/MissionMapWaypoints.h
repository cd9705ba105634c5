#pragma once
#include <cstdint>
#include <map>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class OverheadMapUI;
class UIOverlayClampedImage;

// The overhead map's markers of a mission's waypoints: one flashing icon per
// waypoint on the waypoint layer of its zone's map, kept at the map's edge
// when the waypoint lies outside the view.  The layer owns each marker (so a
// map rebuilt or gone takes its markers along); this list keeps only the
// key and zone, and finds the marker again by its name to remove it.
class MissionMapWaypoints {
public:
    // The map's waypoint icon, its layer, and the flash between white and
    // the waypoint's colour.
    static constexpr int32_t kWaypointImage = 31;
    static constexpr int32_t kWaypointLayer = 23;
    static constexpr uint32_t kFlashMilliseconds = 750;
    static constexpr float kEdgeMargin = 5.0f;

    // A marker for the key at the world point on the zone's map; false (and
    // nothing made) without the map window or its layer.  A key already
    // marked is replaced.
    bool Add(OverheadMapUI* map, int32_t zone, StringRef key, const Vector3d& position,
             uint32_t colour);
    void Remove(OverheadMapUI* map, StringRef key);
    void Clear(OverheadMapUI* map);

    // The key's marker on the map; null when it has none.
    UIOverlayClampedImage* Find(OverheadMapUI* map, StringRef key) const;
    size_t GetCount() const { return mZones.size(); }

private:
    std::map<StringRef, int32_t> mZones;
};
