// The squad handler's waypoints: the 59 local slots (0-47 the squads of the
// platoon, 48-58 the player's own), the server's waypoint events and the
// follow request of the experience waypoints.  A change of an experience
// waypoint refreshes the player pane, whose member rows show which members
// the waypoints follow.
#include <memory>

#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/SquadHandlerHost.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadMember.h"
#include "knshare/social/SquadPlatoon.h"
#include "knshare/zones/Waypoint.h"

namespace {
namespace FILE_LOCAL {

// The two experience waypoints sit at neighbouring squad indexes. Loops over them try the first
// one first, so a new follow request takes the lower free index.
constexpr int32_t kFirstExperienceIndex = Squad::kFirstFollowWaypoint;
constexpr int32_t kSecondExperienceIndex = Squad::kFirstFollowWaypoint + 1;

}  // namespace FILE_LOCAL
}  // namespace

// Maps a squad's own waypoint index to the handler's local slot, or -1. In a platoon each position
// owns a block of Squad::kWaypointSlots slots, so index 2 of the squad at position 1 becomes
// kWaypointSlots + 2. SquadOfSlot reverses this, and both must keep the same layout.
int32_t ClientSquadHandler::LocalSlot(uint32_t squadId, int32_t index) const {
    if (index < 0 || index >= Squad::kWaypointSlots || squadId == 0) {
        return -1;
    }
    if (const SquadPlatoon* platoon = GetOwnPlatoon()) {
        for (int32_t position = 0; position < SquadPlatoon::kPositions; ++position) {
            const Squad* squad = platoon->GetSquad(position);
            if (squad != nullptr && static_cast<uint32_t>(squad->GetId()) == squadId) {
                return Squad::kWaypointSlots * position + index;
            }
        }
        // While a platoon exists its squad list decides alone: an id it does not hold gets no
        // slot, and there is no fallback to mSquadId.
        return -1;
    }
    // Without a platoon the player's squad uses the first block, so index and slot are the same
    // number.
    return squadId == mSquadId ? index : -1;
}

Squad* ClientSquadHandler::SquadOfSlot(int32_t slot) const {
    if (slot < 0 || slot >= kSquadWaypointSlots) {
        return nullptr;
    }
    // Dividing the slot by the block size gives the platoon position. Without a platoon just the
    // first block has a squad, and higher squad slots yield null.
    if (const SquadPlatoon* platoon = GetOwnPlatoon()) {
        return platoon->GetSquad(slot / Squad::kWaypointSlots);
    }
    return slot < Squad::kWaypointSlots ? GetOwnSquad() : nullptr;
}

// Looks a slot up in either store: personal slots in the handler's own array (slot 50 is entry 2),
// the rest through their squad. A negative slot, or one of 59 and above, ends as null because
// SquadOfSlot refuses it. The pointer stays owned by the store it came from.
Waypoint* ClientSquadHandler::GetWaypoint(int32_t slot) const {
    if (slot >= kSquadWaypointSlots && slot < kWaypointSlotCount) {
        return mPersonalWaypoints[static_cast<size_t>(slot - kSquadWaypointSlots)].get();
    }
    const Squad* squad = SquadOfSlot(slot);
    return squad != nullptr ? squad->GetWaypoint(slot % Squad::kWaypointSlots) : nullptr;
}

size_t ClientSquadHandler::GetSquadWaypointsInZone(int32_t zone,
                                                   std::vector<Waypoint*>& list) const {
    // The list is emptied before the early return, so a caller outside a squad never sees results
    // of an earlier call.
    list.clear();
    if ((mFlags & kFlagInSquad) == 0 || mSquadId == 0) {
        return 0;
    }
    // The whole platoon's waypoints while the squad is in one.
    std::vector<const Squad*> squads;
    if (const SquadPlatoon* platoon = GetOwnPlatoon()) {
        for (int32_t position = 0; position < SquadPlatoon::kPositions; ++position) {
            squads.push_back(platoon->GetSquad(position));
        }
    } else {
        squads.push_back(GetOwnSquad());
    }
    std::vector<Waypoint*> waypoints;
    for (const Squad* squad : squads) {
        // A null entry is an empty platoon position or a missing own squad.
        if (squad == nullptr) {
            continue;
        }
        (void)squad->GetWaypoints(waypoints);
        for (Waypoint* waypoint : waypoints) {
            if (waypoint->GetZone() == zone) {
                list.push_back(waypoint);
            }
        }
    }
    return list.size();
}

// Takes an index within the player's squad. The leading squad waypoints need the squad leader with
// a command rank above 0, the experience waypoints the leader at whatever rank, and the remaining
// ones belong to single members.
bool ClientSquadHandler::CanEditWaypoint(int32_t index) const {
    const Squad* squad = (mFlags & kFlagInSquad) != 0 ? GetOwnSquad() : nullptr;
    const SquadMember* me =
        squad != nullptr ? squad->FindMemberById(GetLocalDatabaseId()) : nullptr;
    if (me == nullptr) {
        return false;
    }
    if (index >= 0 && index < Squad::kSquadWaypointSlots) {
        return me->IsSquadLeader() && mHost.GetLocalCommandRank() > 0;
    }
    if (IsExperienceIndex(index)) {
        return me->IsSquadLeader();
    }
    // A member may edit just the waypoint that matches his member slot: slot 3 gives
    // kFirstMemberWaypoint + 3. An index outside the known ranges fails this comparison too.
    return index == Squad::kFirstMemberWaypoint + me->GetSlot();
}

// Tells whether a server event should be dropped: the slot still has a local change pending,
// record and event both name the local player as owner, and he may not edit the waypoint. Local
// changes and events with owner 0 are never stale. The slot indexes the array unchecked, so
// callers test its range first.
bool ClientSquadHandler::IsStaleEcho(int32_t slot, uint32_t owner, bool local) const {
    const WaypointSlot& record = mWaypointSlots[static_cast<size_t>(slot)];
    return !local && record.pending && record.owner == owner && owner != 0 &&
           owner == GetLocalDatabaseId() && !CanEditWaypoint(slot);
}

// Returns the slot's waypoint, creating it when the slot is empty. Null means that the slot has no
// squad or that the squad refused the new waypoint.
Waypoint* ClientSquadHandler::PlaceWaypoint(int32_t slot) {
    if (Waypoint* existing = GetWaypoint(slot)) {
        return existing;
    }
    Squad* squad = SquadOfSlot(slot);
    if (squad == nullptr) {
        return nullptr;
    }
    auto made = std::make_unique<Waypoint>();
    // The unique_ptr keeps ownership until the squad has accepted the waypoint, so a refusal frees
    // it here. After success release() leaves it to the squad.
    if (!squad->AddWaypoint(made.get(), slot % Squad::kWaypointSlots)) {
        return nullptr;
    }
    return made.release();
}

void ClientSquadHandler::UpdateWaypoint(int32_t slot, const float position[3], int32_t zone,
                                        uint32_t owner, bool local) {
    if (slot < 0 || slot >= kWaypointSlotCount || position == nullptr) {
        return;
    }
    WaypointSlot& record = mWaypointSlots[static_cast<size_t>(slot)];
    // Personal slots return before the stale check and the squad work. The waypoint itself gets
    // owner 0, while the record keeps the owner passed in and a squad id of 0.
    if (slot >= kSquadWaypointSlots) {
        std::unique_ptr<Waypoint>& own =
            mPersonalWaypoints[static_cast<size_t>(slot - kSquadWaypointSlots)];
        if (own == nullptr) {
            own = std::make_unique<Waypoint>();
        }
        own->SetOwner(0);
        own->SetPosition(position);
        own->SetSlot(slot);
        own->SetNumber(static_cast<uint32_t>(slot));
        own->SetZone(zone);
        record = {owner, local, 0, true};
        return;
    }
    if (IsStaleEcho(slot, owner, local)) {
        return;
    }
    Waypoint* waypoint = PlaceWaypoint(slot);
    if (waypoint == nullptr) {
        return;
    }
    waypoint->SetOwner(owner);
    // Placing a waypoint at a fixed position ends any following. With a member slot still set, the
    // next FollowExperienceWaypoints pass would move it back to that member.
    waypoint->SetFollowedMemberSlot(-1);
    waypoint->SetZone(zone);
    waypoint->SetPosition(position);
    record = {owner, local, static_cast<uint32_t>(waypoint->GetSquad()->GetId()), true};
    // Moving an experience waypoint makes the old centre outdated, so it is removed here. The pass
    // of FollowExperienceWaypoints with everyFrame false refreshes it.
    if (waypoint->IsFollowWaypoint()) {
        DeleteWaypoint(kExperienceCentreSlot, 0, true);
        mHost.RefreshPlayerPane();
    }
}

// Ties a squad waypoint to a member and copies his recorded place once; FollowExperienceWaypoints
// then keeps the experience waypoints up to date. The range test must come before IsStaleEcho,
// which indexes by slot.
void ClientSquadHandler::SetWaypointFollow(int32_t slot, uint32_t target, uint32_t owner) {
    if (slot < 0 || slot >= kSquadWaypointSlots || IsStaleEcho(slot, owner, false)) {
        return;
    }
    Waypoint* waypoint = PlaceWaypoint(slot);
    if (waypoint == nullptr) {
        return;
    }
    waypoint->SetOwner(owner);
    // When the target is not found the waypoint still exists with its new owner, but keeps its
    // previous place and followed member. The slot's record is written in both cases.
    if (const SquadMember* member = FindSquadMember(target)) {
        waypoint->SetFollowedMemberSlot(member->GetSlot());
        waypoint->SetZone(member->GetZone());
        waypoint->SetPosition(member->GetPositionRecord());
        if (waypoint->IsFollowWaypoint()) {
            DeleteWaypoint(kExperienceCentreSlot, 0, true);
            mHost.RefreshPlayerPane();
        }
    }
    mWaypointSlots[static_cast<size_t>(slot)] = {
        owner, false, static_cast<uint32_t>(waypoint->GetSquad()->GetId()), true};
}

void ClientSquadHandler::DeleteWaypoint(int32_t slot, uint32_t owner, bool local) {
    if (slot < 0 || slot >= kWaypointSlotCount) {
        return;
    }
    WaypointSlot& record = mWaypointSlots[static_cast<size_t>(slot)];
    // A personal waypoint is owned by the handler, so resetting the pointer frees it. The record
    // is still marked dirty, even if the slot was already empty.
    if (slot >= kSquadWaypointSlots) {
        mPersonalWaypoints[static_cast<size_t>(slot - kSquadWaypointSlots)].reset();
        record = {owner, local, 0, true};
        return;
    }
    if (IsStaleEcho(slot, owner, local)) {
        return;
    }
    Waypoint* waypoint = GetWaypoint(slot);
    // Squad and kind are read before DestroyWaypoint, because the waypoint must not be touched
    // after it.
    Squad* squad = waypoint != nullptr ? waypoint->GetSquad() : nullptr;
    const bool experience = waypoint != nullptr && waypoint->IsFollowWaypoint();
    if (squad != nullptr) {
        (void)squad->DestroyWaypoint(waypoint);
    }
    // The record is written even when there was nothing to delete; its squad id is then 0.
    record = {owner, local, squad != nullptr ? static_cast<uint32_t>(squad->GetId()) : 0u, true};
    if (experience) {
        mHost.RefreshPlayerPane();
        RefreshExperienceCentre();
    }
}

// A change by the player himself: owner 0 and local true, which marks the record pending and
// passes the stale check.
void ClientSquadHandler::SetWaypoint(int32_t slot, const float position[3], int32_t zone) {
    UpdateWaypoint(slot, position, zone, 0, true);
}

void ClientSquadHandler::ClearWaypoint(int32_t slot) {
    DeleteWaypoint(slot, 0, true);
}

// Applies a server event to the local slots. The squad must be known to the squad manager and also
// have a local slot, so events of squads outside the player's squad or platoon are dropped.
void ClientSquadHandler::HandleSquadWaypointEvent(const SquadWaypointEvent& message) {
    const uint32_t squadId = message.GetSquadId();
    if (mSquadManager->FindSquad(static_cast<int32_t>(squadId)) == nullptr) {
        return;
    }
    // The unsigned index is cast first: 0xFFFFFFFF becomes -1, which LocalSlot rejects with the
    // other out-of-range values.
    const int32_t slot = LocalSlot(squadId, static_cast<int32_t>(message.GetWaypointIndex()));
    if (slot < 0) {
        return;
    }
    const uint32_t owner = message.GetCharacterId();
    switch (message.GetEvent()) {
        case SquadWaypointEvent::kUpdate:
            UpdateWaypoint(slot, message.GetPosition(), static_cast<int32_t>(message.GetZoneId()),
                           owner, false);
            break;
        case SquadWaypointEvent::kFollow:
            SetWaypointFollow(slot, message.GetFollowId(), owner);
            break;
        case SquadWaypointEvent::kDelete:
            DeleteWaypoint(slot, owner, false);
            break;
        default:
            break;
    }
}

// Works as a toggle: a member already followed by an experience waypoint is released, another one
// gets the first free waypoint. Nothing changes locally here; the slots change when the server's
// event reaches HandleSquadWaypointEvent.
void ClientSquadHandler::RequestWaypointFollowMember(uint32_t target) {
    const uint32_t self = GetLocalDatabaseId();
    const Squad* squad = (mFlags & kFlagInSquad) != 0 ? GetOwnSquad() : nullptr;
    // Member 0 is taken as the leader, and only he may send the request.
    const SquadMember* leader = squad != nullptr ? squad->GetMember(0) : nullptr;
    if (self == 0 || leader == nullptr || leader->GetCharacterId() != self) {
        return;
    }
    const uint32_t rank = mHost.GetLocalCommandRank();
    const int32_t have = (squad->GetWaypointState(FILE_LOCAL::kFirstExperienceIndex) == 1) +
                         (squad->GetWaypointState(FILE_LOCAL::kSecondExperienceIndex) == 1);
    const int32_t allowed = GetAllowedExperienceWaypoints();
    const GameProperties* properties = mHost.GetGameProperties();
    // The leader can choose himself at whatever rank. Other members need the configured rank, also
    // for releasing them, since this test runs before the search. Without properties the needed
    // rank is 0.
    if (target != self) {
        const uint32_t needed =
            properties != nullptr ? properties->squadXpRankRequiredForAnymemberWaypoint : 0;
        if (rank < needed) {
            return;
        }
    }
    const SquadMember* member = squad->FindMemberById(target);
    if (member == nullptr) {
        return;
    }
    int32_t index = -1;
    bool stop = false;
    for (int32_t candidate :
         {FILE_LOCAL::kFirstExperienceIndex, FILE_LOCAL::kSecondExperienceIndex}) {
        int32_t followed = -1;
        if (squad->GetFollowedMemberSlot(candidate, followed) && followed == member->GetSlot()) {
            index = candidate;
            stop = true;
            break;
        }
    }
    if (!stop) {
        for (int32_t candidate :
             {FILE_LOCAL::kFirstExperienceIndex, FILE_LOCAL::kSecondExperienceIndex}) {
            if (squad->GetWaypointState(candidate) == 0) {
                index = candidate;
                break;
            }
        }
    }
    // The limit applies to new follows only. With one waypoint in use and one allowed, a new
    // target is refused (1 >= 1), while releasing the followed member still goes through.
    if (index < 0 || (!stop && have >= allowed)) {
        return;
    }
    SquadWaypointRequest request;
    request.mWaypointSlot = static_cast<uint32_t>(index);
    if (stop) {
        request.mAction = SquadWaypointRequest::kDelete;
        request.mOwnId = 0;
    } else {
        request.mAction = SquadWaypointRequest::kFollow;
        request.mOwnId = self;
        request.mFollowedId = target;
    }
    (void)mHost.SendMessage(request);
}

// Gives 1 or 2. Without properties rank 4 is the first to get two; with them both the rank and the
// squad's member count must reach their minimum, and a missing squad counts as 0 members.
int32_t ClientSquadHandler::GetAllowedExperienceWaypoints() const {
    const uint32_t rank = mHost.GetLocalCommandRank();
    const GameProperties* properties = mHost.GetGameProperties();
    if (properties == nullptr) {
        return rank > 3 ? 2 : 1;
    }
    const Squad* squad = GetOwnSquad();
    const auto members = static_cast<uint32_t>(squad != nullptr ? squad->GetMemberCount() : 0);
    return rank >= properties->squadXpRankRequiredForTwoWaypoints &&
                   members >= properties->squadXpMinimumMembersToHaveSecondWaypoint
               ? 2
               : 1;
}

// Moves the experience waypoints along with their members. With everyFrame set it uses live avatar
// positions; otherwise it uses the member records, removes waypoints of departed members and
// refreshes the centre.
void ClientSquadHandler::FollowExperienceWaypoints(bool everyFrame) {
    Squad* squad = (mFlags & kFlagInSquad) != 0 ? GetOwnSquad() : nullptr;
    if (squad == nullptr) {
        return;
    }
    for (int32_t index : {FILE_LOCAL::kFirstExperienceIndex, FILE_LOCAL::kSecondExperienceIndex}) {
        Waypoint* waypoint = squad->GetWaypoint(index);
        const int32_t slot = LocalSlot(static_cast<uint32_t>(squad->GetId()), index);
        if (waypoint == nullptr || slot < 0 || waypoint->GetFollowedMemberSlot() < 0) {
            continue;
        }
        const SquadMember* member = squad->GetMember(waypoint->GetFollowedMemberSlot());
        if (member == nullptr) {
            if (!everyFrame) {
                // The member left: his waypoint goes with him.
                DeleteWaypoint(slot, 0, true);
            }
            continue;
        }
        float position[3] = {0.0f, 0.0f, 0.0f};
        if (everyFrame) {
            // Only a living avatar that has left the world's origin moves it.
            if (!mHost.GetLiveAvatarPosition(member->GetCharacterId(), position) ||
                (position[0] <= 2.0f && position[1] <= 2.0f)) {
                // Both coordinates must be at most 2 to be skipped: (0, 0) is ignored, (1.5, 900)
                // moves the waypoint. A skipped waypoint keeps its last place.
                continue;
            }
        } else if (!member->GetPosition(position)) {
            continue;
        }
        waypoint->SetOwner(member->GetCharacterId());
        waypoint->SetZone(member->GetZone());
        waypoint->SetPosition(position);
        // The fields are set one by one so that the record's pending mark survives; assigning a
        // whole record would overwrite it.
        WaypointSlot& record = mWaypointSlots[static_cast<size_t>(slot)];
        record.squadId = static_cast<uint32_t>(squad->GetId());
        record.owner = member->GetCharacterId();
        record.dirty = true;
    }
    if (!everyFrame) {
        RefreshExperienceCentre();
    }
}
