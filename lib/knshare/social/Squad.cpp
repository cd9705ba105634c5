/*
 * Keeps a squad's members and waypoints in two owning vectors of fixed slots, where an empty slot
 * is null and each object stores its own slot and squad. Adding, taking and moving change the
 * vector and these back links together. Waypoint slots fall into three ranges, for the squad, for
 * following and for single members, and numbering starts from 0 in each. Remove hands an object
 * back to the caller and Destroy ends it, both through the same Take method.
 */
#include "knshare/social/Squad.h"

#include "core/text/WideText.h"
#include "knshare/social/SquadManager.h"
#include "knshare/social/SquadMember.h"
#include "knshare/social/SquadPlatoon.h"
#include "knshare/zones/Waypoint.h"

Squad::Squad() : mMembers(kMemberSlots), mWaypoints(kWaypointSlots) {}

Squad::~Squad() {
    // Each Take result is dropped at once, which destroys the object after its link to the squad
    // is cleared. This runs in the destructor body, while the vectors and the count still exist
    // for the Take methods; an empty slot passes null, which they ignore.
    for (int32_t slot = 0; slot < kWaypointSlots; ++slot) {
        TakeWaypoint(mWaypoints[slot]);
    }
    for (int32_t slot = 0; slot < kMemberSlots; ++slot) {
        TakeMember(mMembers[slot]);
    }
    if (mPlatoon != nullptr) {
        mPlatoon->RemoveSquad(this);
    }
    if (mManager != nullptr) {
        mManager->RemoveSquad(this);
    }
}

void Squad::SetManager(SquadManager* manager, int32_t id) {
    if (manager == mManager) {
        return;
    }
    if (mManager != nullptr) {
        mManager->RemoveSquad(this);
    }
    if (manager != nullptr) {
        manager->AddSquad(this, id);
    }
}

// The former base is recorded on each call, even when the new one is equal, so two calls with the
// same base leave previous and current alike.
void Squad::SetHomeBase(int32_t zone, uint32_t building) {
    mPreviousHomeBaseZone = mHomeBaseZone;
    mPreviousHomeBaseBuilding = mHomeBaseBuilding;
    mHomeBaseZone = zone;
    mHomeBaseBuilding = building;
    mHomeBaseChanged = true;
}

bool Squad::AddMember(SquadMember* member) {
    if (member == nullptr) {
        return false;
    }
    if (member->mSquad == this) {
        return true;
    }
    // The member leaves its former squad before a slot is sought. When this squad is full, the
    // result is false and the member is in no squad, owned by the caller.
    if (member->mSquad != nullptr) {
        member->mSquad->RemoveMember(member);
        member->mSquad = nullptr;
        member->mSlot = 0;
    }
    // The lowest empty slot is used; slot 0 is the one IsLeaderNamed reads.
    for (int32_t slot = 0; slot < kMemberSlots; ++slot) {
        if (mMembers[slot] == nullptr) {
            mMembers.reset(slot, std::unique_ptr<SquadMember>(member));
            ++mMemberCount;
            member->mSquad = this;
            member->mSlot = slot;
            return true;
        }
    }
    return false;
}

bool Squad::RemoveMember(SquadMember* member) {
    // The caller owns the member again.
    return TakeMember(member).release() != nullptr;
}

std::unique_ptr<SquadMember> Squad::TakeMember(SquadMember* member) {
    if (member == nullptr || member->mSquad != this || !IsValidMemberSlot(member->mSlot) ||
        mMembers[member->mSlot] != member) {
        return nullptr;
    }
    // The other members keep their slots, so this leaves a gap that AddMember can fill later.
    std::unique_ptr<SquadMember> taken = mMembers.release(member->mSlot);
    --mMemberCount;
    member->mSquad = nullptr;
    member->mSlot = 0;
    return taken;
}

bool Squad::MoveMember(SquadMember* member, int32_t slot) {
    if (member == nullptr || member->mSquad != this || !IsValidMemberSlot(member->mSlot) ||
        !IsValidMemberSlot(slot) || mMembers[member->mSlot] != member) {
        return false;
    }
    const int32_t from = member->mSlot;
    if (from == slot) {
        return true;
    }
    // An occupied target means a swap: moving from slot 1 to 0 puts the former occupant of 0 in
    // slot 1. With an empty target, slot 1 becomes null.
    SquadMember* other = mMembers[slot];
    mMembers.swap(slot, from);
    member->mSlot = slot;
    if (other != nullptr) {
        other->mSlot = from;
    }
    return true;
}

SquadMember* Squad::GetMember(int32_t slot) const {
    return IsValidMemberSlot(slot) ? mMembers[slot] : nullptr;
}

SquadMember* Squad::FindMemberById(uint32_t characterId) const {
    for (SquadMember* member : mMembers) {
        if (member != nullptr && member->GetCharacterId() == characterId) {
            return member;
        }
    }
    return nullptr;
}

SquadMember* Squad::FindMemberByName(const std::u16string& name) const {
    const std::u16string upper = ToUpperWide(name);
    for (SquadMember* member : mMembers) {
        if (member != nullptr && member->GetUpperName() == upper) {
            return member;
        }
    }
    return nullptr;
}

// Unlike FindMemberByName, which compares upper-case forms, this needs the exact spelling.
bool Squad::IsLeaderNamed(const std::u16string& name) const {
    return mMembers[0] != nullptr && mMembers[0]->GetName() == name;
}

size_t Squad::GetMembers(std::vector<SquadMember*>& out) const {
    out.clear();
    for (SquadMember* member : mMembers) {
        if (member != nullptr) {
            out.push_back(member);
        }
    }
    return out.size();
}

// In a platoon the change goes through MoveSquad, so that the platoon can place the squad; without
// one the value is just stored.
void Squad::SetPlatoonPosition(int32_t position) {
    if (mPlatoon != nullptr) {
        mPlatoon->MoveSquad(this, position);
    } else {
        mPlatoonPosition = position;
    }
}

SquadMember* Squad::GetPlatoonLeader() const {
    return mPlatoon != nullptr ? mPlatoon->GetLeader() : nullptr;
}

bool Squad::AddWaypoint(Waypoint* waypoint, int32_t slot) {
    if (waypoint == nullptr) {
        return false;
    }
    if (waypoint->mSquad == this && waypoint->mSlot == slot) {
        return true;
    }
    // This also applies to a waypoint changing slot within this squad: it is taken out and
    // numbered afresh. If the slot is then refused, the waypoint is in no squad and the caller
    // owns it.
    if (waypoint->mSquad != nullptr) {
        waypoint->mSquad->RemoveWaypoint(waypoint);
        waypoint->mSquad = nullptr;
        waypoint->mSlot = 0;
    }
    if (slot < 0 || slot >= kWaypointSlots || mWaypoints[slot] != nullptr) {
        return false;
    }
    if (slot < kSquadWaypointSlots) {
        // The next number is one above the highest in use: 0, 1, 2 give 3, and no squad waypoints
        // give 0. It does not depend on the slot chosen.
        uint32_t number = 0;
        for (int32_t i = 0; i < kSquadWaypointSlots; ++i) {
            if (mWaypoints[i] != nullptr && mWaypoints[i]->mNumber + 1 > number) {
                number = mWaypoints[i]->mNumber + 1;
            }
        }
        waypoint->mNumber = number;
    } else if (slot < kFirstMemberWaypoint) {
        waypoint->mNumber = static_cast<uint32_t>(slot - kFirstFollowWaypoint);
    } else {
        waypoint->mNumber = static_cast<uint32_t>(slot - kFirstMemberWaypoint);
    }
    mWaypoints.reset(slot, std::unique_ptr<Waypoint>(waypoint));
    waypoint->mSquad = this;
    waypoint->mSlot = slot;
    return true;
}

bool Squad::RemoveWaypoint(Waypoint* waypoint) {
    // The caller owns the waypoint again.
    return TakeWaypoint(waypoint).release() != nullptr;
}

std::unique_ptr<Waypoint> Squad::TakeWaypoint(Waypoint* waypoint) {
    if (waypoint == nullptr || waypoint->mSquad != this || waypoint->mSlot < 0 ||
        waypoint->mSlot >= kWaypointSlots || mWaypoints[waypoint->mSlot] != waypoint) {
        return nullptr;
    }
    const int32_t slot = waypoint->mSlot;
    std::unique_ptr<Waypoint> taken = mWaypoints.release(slot);
    // Closes the gap in the numbering: taking 1 out of 0, 1, 2 turns 2 into 1. The comparison
    // needs the taken waypoint's number, so that is reset afterwards.
    if (slot < kSquadWaypointSlots) {
        for (int32_t i = 0; i < kSquadWaypointSlots; ++i) {
            Waypoint* other = mWaypoints[i];
            if (other != nullptr && other->mNumber > waypoint->mNumber) {
                --other->mNumber;
            }
        }
    }
    waypoint->mNumber = 0;
    waypoint->mSquad = nullptr;
    waypoint->mSlot = 0;
    return taken;
}

bool Squad::MoveWaypoint(Waypoint* waypoint, int32_t slot) {
    if (waypoint == nullptr || waypoint->mSquad != this || waypoint->mSlot < 0 ||
        waypoint->mSlot >= kWaypointSlots || slot < 0 || slot >= kWaypointSlots ||
        mWaypoints[waypoint->mSlot] != waypoint) {
        return false;
    }
    const int32_t from = waypoint->mSlot;
    if (from == slot) {
        return true;
    }
    // Numbers stay with their waypoints; only the slots are exchanged.
    Waypoint* other = mWaypoints[slot];
    mWaypoints.swap(slot, from);
    waypoint->mSlot = slot;
    if (other != nullptr) {
        other->mSlot = from;
    }
    return true;
}

Waypoint* Squad::GetWaypoint(int32_t slot) const {
    return slot >= 0 && slot < kWaypointSlots ? mWaypoints[slot] : nullptr;
}

size_t Squad::GetWaypoints(std::vector<Waypoint*>& out) const {
    out.clear();
    for (Waypoint* waypoint : mWaypoints) {
        if (waypoint != nullptr) {
            out.push_back(waypoint);
        }
    }
    return out.size();
}

// Only the squad range is searched, because the other ranges also number from 0 and a number alone
// would be ambiguous.
Waypoint* Squad::FindSquadWaypoint(uint32_t number) const {
    for (int32_t i = 0; i < kSquadWaypointSlots; ++i) {
        if (mWaypoints[i] != nullptr && mWaypoints[i]->mNumber == number) {
            return mWaypoints[i];
        }
    }
    return nullptr;
}

Waypoint* Squad::GetMemberWaypoint(int32_t memberSlot) const {
    return IsValidMemberSlot(memberSlot) ? mWaypoints[memberSlot + kFirstMemberWaypoint] : nullptr;
}

int32_t Squad::GetWaypointState(int32_t slot) const {
    if (slot == 4 || slot == 5) {
        return mWaypoints[slot] != nullptr ? 1 : 0;
    }
    return -1;
}

bool Squad::HasFollowWaypoint() const {
    return mWaypoints[4] != nullptr || mWaypoints[5] != nullptr;
}

bool Squad::GetFollowedMemberSlot(int32_t slot, int32_t& memberSlot) const {
    // Set first, so the output is -1 whenever the result is false.
    memberSlot = -1;
    if ((slot == 4 || slot == 5) && mWaypoints[slot] != nullptr) {
        memberSlot = mWaypoints[slot]->GetFollowedMemberSlot();
        return memberSlot != -1;
    }
    return false;
}

// A refused slot leaves the present host in place.
bool Squad::SetVoiceHost(int32_t slot) {
    if (!IsValidMemberSlot(slot) || mMembers[slot] == nullptr) {
        return false;
    }
    mVoiceHostSlot = slot;
    return true;
}

bool Squad::ClearVoiceHost() {
    if (mVoiceHostSlot == -1) {
        return false;
    }
    mVoiceHostSlot = -1;
    return true;
}

SquadMember* Squad::GetVoiceHost() const {
    return IsValidMemberSlot(mVoiceHostSlot) ? mMembers[mVoiceHostSlot] : nullptr;
}

int32_t Squad::GetUplinkTimerForOrder(int32_t orderKind) {
    if (orderKind == 3) {
        return 4;
    }
    if (orderKind == 7) {
        return 5;
    }
    return kNoUplinkTimer;
}

// The pointer from TakeMember is a temporary, so the member is destroyed before this returns.
bool Squad::DestroyMember(SquadMember* member) {
    return TakeMember(member) != nullptr;
}

bool Squad::DestroyWaypoint(Waypoint* waypoint) {
    return TakeWaypoint(waypoint) != nullptr;
}
