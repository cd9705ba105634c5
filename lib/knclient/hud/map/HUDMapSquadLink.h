#pragma once

#include "knclient/hud/map/MapSquadLink.h"

// The map's, radar's and chat's questions about squads, answered from the
// client's squad handler (none alive: no waypoints, no mates, no ring).
// The HUD installs it for as long as it lives.
class HUDMapSquadLink final : public MapSquadLink {
public:
    // Waypoint ids are the squad handler's local waypoint slots (0-58).
    bool GetWaypoint(int32_t id, MapWaypoint& waypoint) override;
    // The player himself is no mate of his own.
    bool IsSquadOrPlatoonMate(const GameObject& avatar) override;
    // The player's own member record's radar values: the first is the
    // ring's colour choice, the second its range state, the flag the flash.
    bool GetPlayerSquadRing(int32_t& colourChoice, int32_t& rangeState, bool& flashing) override;
    bool IsPlayerInActiveSquad() override;
    bool IsPlayerSquadMate() override;
    void ClearSquadSelection() override;
    bool FindFreeWaypointSlot(int32_t& index) override;
    bool GetOldestWaypointSlot(int32_t& index) override;
    bool RequestUpdateWaypoint(int32_t index, uint32_t zone, float x, float y) override;
    bool RequestDeleteWaypoint(int32_t index) override;
    bool HasSquadWaypoint(int32_t index) override;
    int32_t GetSquadMemberCount() override;
    int32_t GetAllowedExperienceWaypoints() override;
    void SetPersonalWaypoint(uint32_t zone, float x, float y) override;
    void ClearPersonalWaypoint() override;
    int32_t GetOwnLazeWaypointSlot() override;
};
