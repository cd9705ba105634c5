#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

// A labelled point a player placed in a zone.
struct ZoneMarker {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // 0xRRGGBB in the low 24 bits; the top byte is kept but not drawn.
    uint32_t colour = 0;
    std::u16string label;
};

// The markers of one zone, in file order, kept in "paintball_zone<n>.txt"
// in the given folder (the working folder in the program), one line each:
// "x y z colour label".  The file is UTF-8; every change rewrites it whole
// through a temporary file, so a failed write leaves the old one as it was.
class ZoneMarkerList {
public:
    static constexpr int32_t kNoZone = 999999;
    // A line of the file holds at most this many characters; longer ones
    // are skipped whole on reading, and a new label is cut so its line fits.
    static constexpr size_t kMaxLineCharacters = 254;
    // Markers this far away (squared) or farther are never the nearest.
    static constexpr float kNearestRangeSquared = 1000000.0f;

    explicit ZoneMarkerList(std::string folder = ".") : mFolder(std::move(folder)) {}

    // Forgets every marker, records the zone and reads its file; without a
    // file the list stays empty.  Malformed and overlong lines are skipped.
    void LoadZoneMarkers(int32_t zone);
    // Control characters in the label become blanks.  False when the file
    // could not be written (the marker stays in the list).
    bool AddZoneMarker(float x, float y, float z, uint32_t colour, const std::u16string& label);
    // The first marker with exactly this label; the file is rewritten only
    // when one went.  False when none matched or the write failed.
    bool RemoveZoneMarker(const std::u16string& label);
    // The marker nearest to the position within 1000 units (squared distance
    // below kNearestRangeSquared); as RemoveZoneMarker otherwise.
    bool RemoveNearestZoneMarker(const Vector3d& position);
    // Empties the list and rewrites the (then empty) file.
    bool RemoveAllZoneMarkers();

    int32_t GetZone() const { return mZone; }
    const std::vector<std::unique_ptr<ZoneMarker>>& GetMarkers() const { return mMarkers; }
    std::string GetFilePath(int32_t zone) const;

    // One line of the file as a marker; false for a line without all five
    // fields, with a position that is not a finite number, or longer than
    // kMaxLineCharacters.
    static bool ParseLine(const std::string& line, ZoneMarker& out);
    // The line a marker is saved as, without its line end.
    static std::string FormatLine(const ZoneMarker& marker);

private:
    bool Save() const;

    std::string mFolder;
    // Kept per list, not per program: a list made afresh (a new name
    // display) must load its zone again rather than believe it has.
    int32_t mZone = kNoZone;
    std::vector<std::unique_ptr<ZoneMarker>> mMarkers;
};
