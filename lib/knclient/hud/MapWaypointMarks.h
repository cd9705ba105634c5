#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "core/StringRef.h"

class OverheadMapUI;
class UIOverlayClampedImage;

// Named waypoint marks on the overhead map: one clamped image per name on
// the "top_waypoint" layer of a zone, kept at the edge of the shown map
// (along the ray from its centre, 5 pixels in) while the waypoint lies
// outside it.  The layer does not own its marks: they are owned here, so a
// map that rebuilds its layers leaves them unlinked, never dangling.
class MapWaypointMarks {
public:
    static constexpr float kMargin = 5.0f;

    MapWaypointMarks();
    ~MapWaypointMarks();
    MapWaypointMarks(const MapWaypointMarks&) = delete;
    MapWaypointMarks& operator=(const MapWaypointMarks&) = delete;

    // The mark of the name at the world point (x, y) in the colour
    // 0xRRGGBB, replacing one of the same name; false without the map or
    // the zone's layer.
    bool Add(OverheadMapUI* map, uint32_t zone, StringRef name, float x, float y, uint32_t colour);
    void Remove(StringRef name);
    void Clear();

    UIOverlayClampedImage* Find(StringRef name) const;
    size_t GetCount() const { return mMarks.size(); }

private:
    std::map<StringRef, std::unique_ptr<UIOverlayClampedImage>> mMarks;
};
