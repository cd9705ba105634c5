// The squad handler's waypoint requests: a change the player makes is
// applied to the local slot at once and told to the server, whose waypoint
// event confirms or overrides it.  Also the experience-centre waypoint
// (slot 57, shown while the squad has no experience waypoint of its own)
// and the re-homing of the squad slots after a platoon change.
#include <algorithm>
#include <array>

#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/SquadHandlerHost.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadExperienceManager.h"
#include "knshare/social/SquadMember.h"
#include "knshare/zones/Waypoint.h"

namespace {
namespace FILE_LOCAL {

// A zone without a map of its own is this wide and high.
constexpr float kDefaultWaypointMapSide = 8192.0f;

}  // namespace FILE_LOCAL
}  // namespace

// Routes by index and returns true only if a request went to the server. Experience indices are
// tested first, because they need the centre waypoint removed. Indices from kWaypointSlots up are
// local only: they are applied and still return false.
bool ClientSquadHandler::RequestUpdateWaypoint(int32_t index, int32_t zone,
                                               const float position[3]) {
    if (position == nullptr || index < 0) {
        return false;
    }
    if (IsExperienceIndex(index)) {
        return RequestUpdateSquadEXPWaypoint(index, zone, position);
    }
    if (index >= Squad::kWaypointSlots) {
        UpdateWaypoint(index, position, zone, GetLocalDatabaseId(), true);
        return false;
    }
    return SendWaypointUpdate(index, zone, position);
}

bool ClientSquadHandler::RequestUpdateSquadEXPWaypoint(int32_t index, int32_t zone,
                                                       const float position[3]) {
    if (position == nullptr || !IsExperienceIndex(index)) {
        return false;
    }
    // Checked before the deletion, so a player without a squad or the right to edit does not lose
    // the centre waypoint.
    if (GetOwnSquad() == nullptr || !CanEditWaypoint(index)) {
        return false;
    }
    // The squad is about to get its own experience waypoint, which replaces the computed centre.
    DeleteWaypoint(kExperienceCentreSlot, 0, true);
    return SendWaypointUpdate(index, zone, position);
}

// Applies the change locally and then sends it. The result is that of the send; if it fails, the
// local change is not undone.
bool ClientSquadHandler::SendWaypointUpdate(int32_t index, int32_t zone, const float position[3]) {
    const Squad* squad = (mFlags & kFlagInSquad) != 0 ? GetOwnSquad() : nullptr;
    if (squad == nullptr || !CanEditWaypoint(index)) {
        return false;
    }
    // The defaults stand unless GetWaypointMapExtent writes others. On an 8192 map the point
    // (9000, -5) becomes (8192, 0); the third coordinate is not limited.
    float width = FILE_LOCAL::kDefaultWaypointMapSide;
    float height = FILE_LOCAL::kDefaultWaypointMapSide;
    (void)mHost.GetWaypointMapExtent(zone, width, height);
    // A point off the map is taken to its edge, not refused.
    const float clamped[3] = {std::clamp(position[0], 0.0f, width),
                              std::clamp(position[1], 0.0f, height), position[2]};
    const uint32_t self = GetLocalDatabaseId();
    // The local table keeps slots for several squads, so the index is translated through
    // LocalSlot, while the request carries the index within the squad.
    UpdateWaypoint(LocalSlot(mSquadId, index), clamped, zone, self, true);
    SquadWaypointRequest request;
    request.mAction = SquadWaypointRequest::kSet;
    request.mOwnId = self;
    request.mWaypointSlot = static_cast<uint32_t>(index);
    // The field is unsigned, so a negative zone is sent as 0 and does not wrap to a huge number.
    request.mZone = static_cast<uint32_t>(std::max(zone, 0));
    for (int i = 0; i < 3; ++i) {
        request.mPosition[i] = clamped[i];
    }
    return mHost.SendMessage(request);
}

// Uses the same split as RequestUpdateWaypoint: high indices are deleted locally and return false,
// squad indices are deleted locally and then sent.
bool ClientSquadHandler::RequestDeleteWaypoint(int32_t index) {
    if (index < 0) {
        return false;
    }
    const uint32_t self = GetLocalDatabaseId();
    if (index >= Squad::kWaypointSlots) {
        DeleteWaypoint(index, self, true);
        return false;
    }
    if ((mFlags & kFlagInSquad) == 0 || GetOwnSquad() == nullptr || !CanEditWaypoint(index)) {
        return false;
    }
    DeleteWaypoint(LocalSlot(mSquadId, index), self, true);
    SquadWaypointRequest request;
    request.mAction = SquadWaypointRequest::kDelete;
    request.mOwnId = self;
    request.mWaypointSlot = static_cast<uint32_t>(index);
    return mHost.SendMessage(request);
}

// Finds the lowest empty slot. On false, index is left unchanged and must not be used.
bool ClientSquadHandler::FindFreeWaypointSlot(int32_t& index) const {
    const Squad* squad = GetOwnSquad();
    if (squad == nullptr) {
        return false;
    }
    for (int32_t candidate = 0; candidate < Squad::kSquadWaypointSlots; ++candidate) {
        if (squad->GetWaypoint(candidate) == nullptr) {
            index = candidate;
            return true;
        }
    }
    return false;
}

bool ClientSquadHandler::GetOldestWaypointSlot(int32_t& index) const {
    // Squad waypoints are numbered in the order they were placed.
    const Squad* squad = GetOwnSquad();
    const Waypoint* oldest = nullptr;
    for (int32_t candidate = 0; squad != nullptr && candidate < Squad::kSquadWaypointSlots;
         ++candidate) {
        const Waypoint* waypoint = squad->GetWaypoint(candidate);
        // The strict comparison keeps the lower slot on equal numbers. With numbers 5, 2 and 9 in
        // slots 0 to 2, index ends as 1.
        if (waypoint != nullptr &&
            (oldest == nullptr || waypoint->GetNumber() < oldest->GetNumber())) {
            oldest = waypoint;
            index = candidate;
        }
    }
    return oldest != nullptr;
}

void ClientSquadHandler::RefreshExperienceCentre() {
    const Squad* squad = (mFlags & kFlagInSquad) != 0 ? GetOwnSquad() : nullptr;
    if (squad == nullptr) {
        return;
    }
    // Either of the two experience waypoints is enough to hide the centre.
    if (squad->GetWaypoint(Squad::kFirstFollowWaypoint) != nullptr ||
        squad->GetWaypoint(Squad::kFirstFollowWaypoint + 1) != nullptr) {
        DeleteWaypoint(kExperienceCentreSlot, 0, true);
        return;
    }
    // The centre takes its zone from the member in slot 0; if that slot is empty, the present
    // centre waypoint is left as it is.
    const SquadMember* leader = squad->GetMember(0);
    if (leader == nullptr) {
        return;
    }
    float centre[2] = {0.0f, 0.0f};
    SquadExperienceManager::GetSquadCenter(*squad, centre);
    const float position[3] = {centre[0], centre[1], 0.0f};
    UpdateWaypoint(kExperienceCentreSlot, position, leader->GetZone(), 0, true);
}

// Moves each stored waypoint to the slot its squad now has. Everything is lifted out and cleared
// before anything is put back, because one squad's new slots may be another's old ones.
void ClientSquadHandler::RemapSquadWaypointSlots() {
    struct Carried {
        int32_t index;
        WaypointSlot record;
    };
    std::array<Carried, kSquadWaypointSlots> carried{};
    for (int32_t slot = 0; slot < kSquadWaypointSlots; ++slot) {
        WaypointSlot& record = mWaypointSlots[static_cast<size_t>(slot)];
        // The remainder recovers the index within the squad, as each squad fills a block of
        // kWaypointSlots. If a block had 9 slots, slot 20 would be index 2 of the third block.
        carried[static_cast<size_t>(slot)] = {slot % Squad::kWaypointSlots, record};
        record = WaypointSlot{};
    }
    for (const Carried& entry : carried) {
        // Squad id 0 marks an unused slot, so there is nothing to move.
        if (entry.record.squadId == 0) {
            continue;
        }
        const int32_t slot = LocalSlot(entry.record.squadId, entry.index);
        // A waypoint whose squad no longer maps to a valid slot is dropped, since its old slot has
        // already been cleared.
        if (slot >= 0 && slot < kWaypointSlotCount) {
            WaypointSlot moved = entry.record;
            moved.dirty = true;
            mWaypointSlots[static_cast<size_t>(slot)] = moved;
        }
    }
}
