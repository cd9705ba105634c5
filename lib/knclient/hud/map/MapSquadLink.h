#pragma once
#include <cstdint>

class GameObject;
class UIPage;

// A squad or mission waypoint as the map centres on it.
struct MapWaypoint {
    uint32_t zone = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// What the overhead map window asks of the squads and the chat: waypoints
// by id and the move of the chat window onto the map's page.  The squads and
// chat install the one implementation; without it the map has no waypoints
// and the chat window stays where it is.
class MapSquadLink {
public:
    virtual ~MapSquadLink() = default;
    // False when no waypoint has the id.
    virtual bool GetWaypoint(int32_t id, MapWaypoint& waypoint) = 0;
    // The chat window moves onto the page (null: back to the HUD's page).
    virtual void MoveChatWindow(UIPage* page) { (void)page; }
    // The radar's questions: is the avatar's player in the player's squad
    // or platoon (the squad list shows them, the radar does not), and the
    // player's own squad-member record's ring (colour choice, range state,
    // flashing); false when the player has none.
    virtual bool IsSquadOrPlatoonMate(const GameObject& avatar) {
        (void)avatar;
        return false;
    }
    virtual bool GetPlayerSquadRing(int32_t& colourChoice, int32_t& rangeState, bool& flashing) {
        (void)colourChoice, (void)rangeState, (void)flashing;
        return false;
    }

    // Whether the player is a member of a squad that is active now (the
    // commander's squad waypoints need one).
    virtual bool IsPlayerInActiveSquad() { return false; }
    // Whether the player is a member of the local squad, and the squad
    // selection's end: every member icon loses its highlight.
    virtual bool IsPlayerSquadMate() { return false; }
    virtual void ClearSquadSelection() {}

    // The commander's edits on the map: squad waypoint indexes 0-15 of the
    // player's squad (16 and above his own slots).  Each is false when
    // nothing was found or sent.
    virtual bool FindFreeWaypointSlot(int32_t& index) {
        (void)index;
        return false;
    }
    virtual bool GetOldestWaypointSlot(int32_t& index) {
        (void)index;
        return false;
    }
    virtual bool RequestUpdateWaypoint(int32_t index, uint32_t zone, float x, float y) {
        (void)index, (void)zone, (void)x, (void)y;
        return false;
    }
    virtual bool RequestDeleteWaypoint(int32_t index) {
        (void)index;
        return false;
    }
    // Whether the player's squad has a waypoint at the index, and how many
    // members it has (0 without a squad).
    virtual bool HasSquadWaypoint(int32_t index) {
        (void)index;
        return false;
    }
    virtual int32_t GetSquadMemberCount() { return 0; }
    // How many experience waypoints the player may place (1 or 2).
    virtual int32_t GetAllowedExperienceWaypoints() { return 1; }
    // The player's personal waypoint (his local slot 48): set at the point
    // of the zone, or cleared.
    virtual void SetPersonalWaypoint(uint32_t zone, float x, float y) {
        (void)zone, (void)x, (void)y;
    }
    virtual void ClearPersonalWaypoint() {}
    // The local waypoint slot of the player's own laze waypoint while it
    // holds one; -1 otherwise.
    virtual int32_t GetOwnLazeWaypointSlot() { return -1; }

    static MapSquadLink* Get();
    static void Install(MapSquadLink* link);
};
