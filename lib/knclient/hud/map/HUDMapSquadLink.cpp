/*
 * Answers the map's squad questions and passes its waypoint edits on to the client's squad
 * handler. Every method fetches the handler singleton afresh and keeps nothing between calls, so
 * the handler may appear or vanish while this object lives. Without a handler the queries give a
 * neutral answer and the edits do nothing.
 */
#include "knclient/hud/map/HUDMapSquadLink.h"

#include "knclient/squads/ClientSquadHandler.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadMember.h"
#include "knshare/zones/Waypoint.h"

bool HUDMapSquadLink::GetWaypoint(int32_t id, MapWaypoint& waypoint) {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    // The id is checked against the slot range before the handler sees it, so -1 and
    // kWaypointSlotCount itself both give false and leave the output untouched.
    if (squads == nullptr || id < 0 || id >= ClientSquadHandler::kWaypointSlotCount) {
        return false;
    }
    const Waypoint* found = squads->GetWaypoint(id);
    if (found == nullptr) {
        return false;
    }
    waypoint.zone = static_cast<uint32_t>(found->GetZone());
    waypoint.x = found->GetPosition()[0];
    waypoint.y = found->GetPosition()[1];
    return true;
}

bool HUDMapSquadLink::IsSquadOrPlatoonMate(const GameObject& avatar) {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    // As yields null for an object that is no Avatar, so other game objects are simply no mates.
    const auto* soldier = As<const Avatar>(&avatar);
    if (squads == nullptr || soldier == nullptr) {
        return false;
    }
    const uint32_t id = soldier->GetDatabaseId();
    // An id of 0 cannot identify a player, and the local player has to be ruled out here because
    // the member list can contain him too.
    if (id == 0 || id == squads->GetLocalDatabaseId()) {
        return false;
    }
    return squads->IsSquadMember(id) || squads->IsPlatoonMember(id);
}

bool HUDMapSquadLink::GetPlayerSquadRing(int32_t& colourChoice, int32_t& rangeState,
                                         bool& flashing) {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    // The ring comes from the local player's own entry in the member list; the three outputs are
    // written only when that entry exists.
    const SquadMember* me =
        squads != nullptr ? squads->FindSquadMember(squads->GetLocalDatabaseId()) : nullptr;
    if (me == nullptr) {
        return false;
    }
    colourChoice = me->GetRadarLevel(0);
    rangeState = me->GetRadarLevel(1);
    flashing = me->GetRadarFlag();
    return true;
}

bool HUDMapSquadLink::IsPlayerInActiveSquad() {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    // Both the flag and the squad object are required, as either alone does not count as an active
    // squad.
    return squads != nullptr && (squads->GetFlags() & ClientSquadHandler::kFlagInSquad) != 0 &&
           squads->GetOwnSquad() != nullptr;
}

bool HUDMapSquadLink::IsPlayerSquadMate() {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    // Looks for the local id in the member list, where IsPlayerInActiveSquad goes by the flag and
    // the squad object.
    return squads != nullptr && squads->GetLocalDatabaseId() != 0 &&
           squads->IsSquadMember(squads->GetLocalDatabaseId());
}

void HUDMapSquadLink::ClearSquadSelection() {
    if (ClientSquadHandler* squads = ClientSquadHandler::GetInstance()) {
        squads->HighlightOffSquadMembers();
    }
}

bool HUDMapSquadLink::FindFreeWaypointSlot(int32_t& index) {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    return squads != nullptr && squads->FindFreeWaypointSlot(index);
}

bool HUDMapSquadLink::GetOldestWaypointSlot(int32_t& index) {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    return squads != nullptr && squads->GetOldestWaypointSlot(index);
}

bool HUDMapSquadLink::RequestUpdateWaypoint(int32_t index, uint32_t zone, float x, float y) {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    // The map gives only two coordinates, so the third one is sent as 0.
    const float position[3] = {x, y, 0.0f};
    return squads != nullptr &&
           squads->RequestUpdateWaypoint(index, static_cast<int32_t>(zone), position);
}

bool HUDMapSquadLink::RequestDeleteWaypoint(int32_t index) {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    return squads != nullptr && squads->RequestDeleteWaypoint(index);
}

bool HUDMapSquadLink::HasSquadWaypoint(int32_t index) {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    // Asks the squad object itself, unlike GetWaypoint above, which reads the handler's local
    // slots.
    const Squad* squad = squads != nullptr ? squads->GetOwnSquad() : nullptr;
    return squad != nullptr && squad->GetWaypoint(index) != nullptr;
}

int32_t HUDMapSquadLink::GetSquadMemberCount() {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    const Squad* squad = squads != nullptr ? squads->GetOwnSquad() : nullptr;
    return squad != nullptr ? squad->GetMemberCount() : 0;
}

int32_t HUDMapSquadLink::GetAllowedExperienceWaypoints() {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    return squads != nullptr ? squads->GetAllowedExperienceWaypoints() : 1;
}

void HUDMapSquadLink::SetPersonalWaypoint(uint32_t zone, float x, float y) {
    if (ClientSquadHandler* squads = ClientSquadHandler::GetInstance()) {
        const float position[3] = {x, y, 0.0f};
        // SetWaypoint takes the position before the zone, the reverse of RequestUpdateWaypoint.
        squads->SetWaypoint(ClientSquadHandler::kPersonalWaypointSlot, position,
                            static_cast<int32_t>(zone));
    }
}

void HUDMapSquadLink::ClearPersonalWaypoint() {
    if (ClientSquadHandler* squads = ClientSquadHandler::GetInstance()) {
        squads->ClearWaypoint(ClientSquadHandler::kPersonalWaypointSlot);
    }
}

int32_t HUDMapSquadLink::GetOwnLazeWaypointSlot() {
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    // GetWaypoint rejects negative ids, so the -1 can be handed to it unchecked and yields no
    // waypoint.
    return squads != nullptr ? squads->GetOwnLazeWaypointSlot() : -1;
}
