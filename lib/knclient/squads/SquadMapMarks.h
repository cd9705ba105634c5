#pragma once
#include <cstdint>
#include <string>

// The image a waypoint's map mark is drawn with.
enum class WaypointMarkImage : uint8_t { kWaypoint, kLaze, kExperience };

// The small image drawn on a mark: its number, its kind or a plain dot.
enum class WaypointLabelImage : uint8_t {
    kDefault,
    kNumber1,
    kNumber2,
    kNumber3,
    kNumber4,
    kNumber5,
    kExperience1,
    kExperience2,
    kExperienceCentre,
    kHomeBase,
    kCaptureFlag,
    kMonolithUnit,
};

// Where the label sits on its mark: laze (and rabbit) marks carry it at the
// middle of the mark, experience marks where it is, the others a little
// higher.
enum class WaypointLabelPlace : uint8_t { kRaised, kMiddle, kUnmoved };

// One waypoint slot as the overhead map shows it.
struct WaypointMapMark {
    int32_t zone = 0;
    // World units.
    float x = 0.0f;
    float y = 0.0f;
    // Drawn on the map's experience-waypoint layer instead of its waypoint
    // layer.
    bool experience = false;
    // The player's marker options (home base, experience waypoints).
    bool visible = true;
    // The player may change this waypoint.
    bool highlighted = false;
    WaypointMarkImage image = WaypointMarkImage::kWaypoint;
    WaypointLabelImage label = WaypointLabelImage::kDefault;
    WaypointLabelPlace place = WaypointLabelPlace::kRaised;
    // ARGB; the mark flashes between the two, 500 ms each.
    uint32_t colour = 0xFFFFFFFFu;
    uint32_t flashColour = 0xFFFFFFFFu;
};

// A squad or platoon member as the overhead map shows him.
struct SquadMemberIcon {
    int32_t zone = 0;
    // World units.
    float x = 0.0f;
    float y = 0.0f;
    // Member slot 0-9 (the icon image).
    int32_t slot = 0;
    // ARGB: the colour of his squad's platoon position.
    uint32_t colour = 0xFFFFFFFFu;
    // The player's own soldier: his arrow shows him, not an icon.
    bool hidden = false;
    // His name beside the icon: a name from the server, shown as it is.
    std::u16string name;
    // How many flashes the member's icon was given; each new count starts
    // one on icon and name.
    uint32_t flashes = 0;
};

// The overhead map's side of the squad handler's map passes: every frame
// the handler decides which of its 59 waypoint slots show a mark and how,
// and where each member's icon stands; the map owns the images.  The map
// installs itself while it is attached; without one the passes do nothing.
class SquadMapMarks {
public:
    virtual ~SquadMapMarks() = default;
    // Shows (or moves) the slot's mark.
    virtual void ShowMark(int32_t slot, const WaypointMapMark& mark) = 0;
    // Takes the slot's mark off the map.
    virtual void HideMark(int32_t slot) = 0;
    // Every mark loses its highlight.
    virtual void HighlightOffAll() = 0;
    // One member icon pass: the icons shown between the two calls stay,
    // every other icon leaves the map.
    virtual void BeginMemberIcons() {}
    virtual void ShowMemberIcon(uint32_t characterId, const SquadMemberIcon& icon) {
        (void)characterId, (void)icon;
    }
    virtual void EndMemberIcons() {}
    // Every member icon loses its highlight.
    virtual void HighlightOffMemberIcons() {}
    // The member's icon stands on the map and shows (with all it hangs on).
    virtual bool IsMemberIconShown(uint32_t characterId) const {
        (void)characterId;
        return false;
    }

    static SquadMapMarks* Get();
    static void Install(SquadMapMarks* marks);
};
