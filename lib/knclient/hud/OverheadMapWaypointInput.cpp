// The commander's waypoint clicks on the overhead map: squad waypoints
// (mode bit 5) and squad experience waypoints (mode bit 10), both placed at
// the world point under the mouse in the zone the map shows.
#include "knclient/hud/MapSquadLink.h"
#include "knclient/hud/OverheadMapUI.h"
#include "ui/UIMessage.h"

namespace {
namespace FILE_LOCAL {

// Experience waypoints have fixed indices and go through the same squad waypoint requests as the
// ordinary ones.
constexpr int32_t kFirstExperienceWaypoint = 4;
constexpr int32_t kSecondExperienceWaypoint = 5;

}  // namespace FILE_LOCAL
}  // namespace

// True means the click was consumed, even when no waypoint could be placed; other messages and
// other widgets give false.
bool OverheadMapUI::HandleWaypointClick(UIWidget* widget, const UIMessage& message) {
    if (message.kind != UIMessage::LeftButtonUp || widget == nullptr ||
        (widget != mMapWindow && widget != mMapView)) {
        return false;
    }
    MapSquadLink* squads = MapSquadLink::Get();
    float world[2] = {0.0f, 0.0f};
    // Zone 0 counts as no zone. The mouse point is asked for last, once the other conditions hold.
    if (squads == nullptr || mSelectedZone == 0 || !MouseWorldPoint(world)) {
        return true;
    }
    int32_t index = -1;
    // When every slot is taken, the oldest waypoint is deleted and its index reused for the new
    // one.
    if (!squads->FindFreeWaypointSlot(index)) {
        if (!squads->GetOldestWaypointSlot(index)) {
            return true;
        }
        (void)squads->RequestDeleteWaypoint(index);
    }
    (void)squads->RequestUpdateWaypoint(index, mSelectedZone, world[0], world[1]);
    return true;
}

// Unlike the ordinary waypoint click, this needs a squad with members and never displaces an
// existing waypoint.
bool OverheadMapUI::HandleXPWaypointClick(UIWidget* widget, const UIMessage& message) {
    if (message.kind != UIMessage::LeftButtonUp || widget == nullptr ||
        (widget != mMapWindow && widget != mMapView)) {
        return false;
    }
    MapSquadLink* squads = MapSquadLink::Get();
    float world[2] = {0.0f, 0.0f};
    if (squads == nullptr || mSelectedZone == 0 || squads->GetSquadMemberCount() == 0 ||
        !MouseWorldPoint(world)) {
        return true;
    }
    const int32_t allowed = squads->GetAllowedExperienceWaypoints();
    int32_t index = -1;
    // Index 4 is filled first, then 5 if the allowance is exactly 2. With 4 taken and an allowance
    // of 1, the index stays -1 and no request goes out.
    if (!squads->HasSquadWaypoint(FILE_LOCAL::kFirstExperienceWaypoint)) {
        index = FILE_LOCAL::kFirstExperienceWaypoint;
    } else if (!squads->HasSquadWaypoint(FILE_LOCAL::kSecondExperienceWaypoint) && allowed == 2) {
        index = FILE_LOCAL::kSecondExperienceWaypoint;
    }
    if (index >= 0) {
        (void)squads->RequestUpdateWaypoint(index, mSelectedZone, world[0], world[1]);
    }
    return true;
}
