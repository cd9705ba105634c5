#pragma once
#include <cstdint>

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

    static MapSquadLink* Get();
    static void Install(MapSquadLink* link);
};
