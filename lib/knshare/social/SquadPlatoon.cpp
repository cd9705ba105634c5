/*
 * Keeps a platoon's fixed array of squad slots in step with the links the squads hold back to it.
 * A squad belongs here when its mPlatoon points to this object and the slot named by its
 * mPlatoonPosition holds it. Adding, removing and moving therefore update both sides together, and
 * the lookups only read the slots. Leader and home base come from whichever squad sits in slot 0.
 */
#include "knshare/social/SquadPlatoon.h"

#include "knshare/social/Squad.h"
#include "knshare/social/SquadManager.h"

// Squads still in a slot must be alive at this point, because unlinking writes to them.
// RemoveSquad empties slots while the loop runs, which works because the array has a fixed size.
SquadPlatoon::~SquadPlatoon() {
    for (Squad* squad : mSquads) {
        if (squad != nullptr) {
            RemoveSquad(squad);
        }
    }
    if (mManager != nullptr) {
        mManager->RemovePlatoon(this);
    }
}

bool SquadPlatoon::AddSquad(Squad* squad, int32_t position) {
    if (squad == nullptr) {
        return false;
    }
    if (squad->mPlatoon == this) {
        return true;
    }
    // RemoveSquad changes nothing when it refuses, so the link is cleared here as well. The old
    // platoon is left before the new position is examined: if the add then fails, the squad is in
    // no platoon.
    if (squad->mPlatoon != nullptr) {
        squad->mPlatoon->RemoveSquad(squad);
        squad->mPlatoon = nullptr;
        squad->mPlatoonPosition = 0;
    }
    if (position == -1) {
        for (int32_t i = 0; i < kPositions; ++i) {
            if (mSquads[i] == nullptr) {
                position = i;
                break;
            }
        }
        if (position == -1) {
            return false;
        }
    } else if (!Squad::IsValidPlatoonPosition(position) || mSquads[position] != nullptr) {
        return false;
    }
    mSquads[position] = squad;
    ++mSquadCount;
    squad->mPlatoon = this;
    squad->mPlatoonPosition = position;
    return true;
}

// Both sides of the link must agree, so a stale position can neither empty another squad's slot
// nor lower the count twice. Position 0 is also a real slot, so mPlatoon, not the position, tells
// whether a squad is placed.
bool SquadPlatoon::RemoveSquad(Squad* squad) {
    if (squad == nullptr || squad->mPlatoon != this ||
        !Squad::IsValidPlatoonPosition(squad->mPlatoonPosition) ||
        mSquads[squad->mPlatoonPosition] != squad) {
        return false;
    }
    mSquads[squad->mPlatoonPosition] = nullptr;
    --mSquadCount;
    squad->mPlatoon = nullptr;
    squad->mPlatoonPosition = 0;
    return true;
}

bool SquadPlatoon::MoveSquad(Squad* squad, int32_t position) {
    if (squad == nullptr || squad->mPlatoon != this ||
        !Squad::IsValidPlatoonPosition(squad->mPlatoonPosition) ||
        !Squad::IsValidPlatoonPosition(position) || mSquads[squad->mPlatoonPosition] != squad) {
        return false;
    }
    const int32_t from = squad->mPlatoonPosition;
    if (from == position) {
        return true;
    }
    // An occupied target means a swap: moving the squad at 0 to 2 brings the one at 2 to 0, which
    // also changes the platoon leader. The count stays as it was.
    Squad* other = mSquads[position];
    mSquads[position] = squad;
    squad->mPlatoonPosition = position;
    mSquads[from] = other;
    if (other != nullptr) {
        other->mPlatoonPosition = from;
    }
    return true;
}

Squad* SquadPlatoon::GetSquad(int32_t position) const {
    return Squad::IsValidPlatoonPosition(position) ? mSquads[position] : nullptr;
}

Squad* SquadPlatoon::FindSquadById(int32_t id) const {
    for (Squad* squad : mSquads) {
        if (squad != nullptr && squad->GetId() == id) {
            return squad;
        }
    }
    return nullptr;
}

int32_t SquadPlatoon::GetSquadPosition(int32_t squadId) const {
    for (int32_t i = 0; i < kPositions; ++i) {
        if (mSquads[i] != nullptr && mSquads[i]->GetId() == squadId) {
            return i;
        }
    }
    return -1;
}

SquadMember* SquadPlatoon::GetLeader() const {
    return mSquads[0] != nullptr ? mSquads[0]->GetMember(0) : nullptr;
}

SquadMember* SquadPlatoon::GetMemberByIndex(int32_t index) const {
    // Division truncates toward zero, so without this test index -3 would come out as position 0.
    // With 10 slots per squad, index 23 is slot 3 of the squad at position 2.
    if (index < 0) {
        return nullptr;
    }
    const int32_t position = index / Squad::kMemberSlots;
    const int32_t slot = index % Squad::kMemberSlots;
    Squad* squad = GetSquad(position);
    return squad != nullptr ? squad->GetMember(slot) : nullptr;
}

int32_t SquadPlatoon::GetHomeBaseZone() const {
    return mSquads[0] != nullptr ? mSquads[0]->GetHomeBaseZone() : 0;
}

uint32_t SquadPlatoon::GetHomeBaseBuilding() const {
    return mSquads[0] != nullptr ? mSquads[0]->GetHomeBaseBuilding() : 0;
}
