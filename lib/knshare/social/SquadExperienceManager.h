#pragma once

class Squad;

// The squad's centre of mass for the squad experience waypoint: the weighted
// mean of the horizontal positions of the members in the leader's zone, with
// the farthest one dropped when more than two count.
class SquadExperienceManager {
public:
    // Writes the centre; leaves it untouched when the squad has no leader.
    static void GetSquadCenter(const Squad& squad, float center[2]);
};
