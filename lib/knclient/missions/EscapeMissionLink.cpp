/*
 * Reads one bit of the active mission's state; without an active mission, recall isn't blocked.
 */
#include "knclient/missions/EscapeMissionLink.h"

#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionRunner.h"

bool EscapeMissionLink::IsRecallBlocked() const {
    const Mission* mission = GetActiveMission();
    return mission != nullptr && (mission->GetState() & Mission::kRecallBlocked) != 0;
}
