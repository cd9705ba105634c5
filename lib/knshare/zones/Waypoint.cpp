/*
 * Keeps a waypoint's data and, while it belongs to a squad, hands slot changes and its own removal
 * to that squad.
 */
#include "knshare/zones/Waypoint.h"

#include "knshare/social/Squad.h"

Waypoint::~Waypoint() {
    if (mSquad != nullptr) {
        // Otherwise the squad could keep a pointer to a destroyed waypoint.
        mSquad->RemoveWaypoint(this);
    }
}

void Waypoint::SetSlot(int32_t slot) {
    if (mSquad != nullptr) {
        mSquad->MoveWaypoint(this, slot);
    } else {
        mSlot = slot;
    }
}

void Waypoint::SetNumber(uint32_t number) {
    if (number < 10) {
        mNumber = number;
    }
}

void Waypoint::SetPosition(const float xyz[3]) {
    mPosition[0] = xyz[0];
    mPosition[1] = xyz[1];
    mPosition[2] = xyz[2];
}
