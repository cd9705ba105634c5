// The commander's waypoint clicks on the overhead map: squad waypoints
// (mode bit 5) and squad experience waypoints (mode bit 10), both placed at
// the world point under the mouse in the zone the map shows.
#include "knclient/game/KorvaneGame.h"
#include "knclient/hud/MapSquadLink.h"
#include "knclient/hud/OverheadMapUI.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "ui/UIMessage.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kFirstExperienceWaypoint = 4;
constexpr int32_t kSecondExperienceWaypoint = 5;
// Without the game properties a second experience waypoint needs this rank.
constexpr int32_t kDefaultRankForTwoExperienceWaypoints = 4;

}  // namespace FILE_LOCAL
}  // namespace

bool OverheadMapUI::HandleWaypointClick(UIWidget* widget, const UIMessage& message) {
    if (message.kind != UIMessage::LeftButtonUp || widget == nullptr ||
        (widget != mMapWindow && widget != mMapView)) {
        return false;
    }
    MapSquadLink* squads = MapSquadLink::Get();
    float world[2] = {0.0f, 0.0f};
    if (squads == nullptr || mSelectedZone == 0 || !MouseWorldPoint(world)) {
        return true;
    }
    int32_t index = -1;
    if (!squads->FindFreeWaypointSlot(index)) {
        if (!squads->GetOldestWaypointSlot(index)) {
            return true;
        }
        (void)squads->RequestDeleteWaypoint(index);
    }
    (void)squads->RequestUpdateWaypoint(index, mSelectedZone, world[0], world[1]);
    return true;
}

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
    const int32_t rank = GetPlayerCommandRank();
    int32_t allowed = rank >= FILE_LOCAL::kDefaultRankForTwoExperienceWaypoints ? 2 : 1;
    KorvaneGame* game = KorvaneGame::GetCurrent();
    if (const GameProperties* properties = game != nullptr ? game->GetGameProperties() : nullptr) {
        allowed = static_cast<uint32_t>(rank) >= properties->squadXpRankRequiredForTwoWaypoints &&
                          static_cast<uint32_t>(squads->GetSquadMemberCount()) >=
                              properties->squadXpMinimumMembersToHaveSecondWaypoint
                      ? 2
                      : 1;
    }
    int32_t index = -1;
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
