#pragma once
#include "knobjects/shared/registry/GameObjectMessage.h"

struct PersonalWaypointPayload {
    // Where the new waypoint stands on the map.
    float mX;
    float mY;
};
// The player placed his own waypoint; sent without a subject by the squad
// handler that keeps it.
using PersonalWaypointCreatedMessage =
    GameObjectNotice<Squad_PersonalWaypointCreated, PersonalWaypointPayload>;
