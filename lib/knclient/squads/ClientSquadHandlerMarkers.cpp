// The squad handler's waypoints as 3-D markers in the world: each of the 59
// local slots has its marker name, colour and marker flags; every frame the
// markers of the slots shown in the current zone are registered with the
// world's marker renderer (again when the slot changed) and the others
// removed.
#include <array>
#include <string>

#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/SquadHandlerHost.h"
#include "knshare/Squad.h"
#include "knshare/Waypoint.h"

namespace {
namespace FILE_LOCAL {

// Marker flags of the rows.
constexpr uint32_t kSquadMarkerBit = 0x8;
constexpr uint32_t kGivenColourBit = 0x10000;
constexpr uint32_t kExperienceRowBit = 0x200000;
constexpr uint32_t kExperienceFlags[2] = {0x280040, 0x280080};
constexpr uint32_t kExperienceColour = 0xFF008CFF;

struct MarkerRow {
    std::string name;
    uint32_t flags = 0;
    uint32_t colour = 0;
};

// The squad rows of one platoon position: four squad waypoints, two
// experience waypoints, ten laze waypoints.
void AddSquadMarkerRows(std::array<MarkerRow, ClientSquadHandler::kWaypointSlotCount>& rows,
                        int32_t position, uint32_t colour) {
    const int32_t base = position * Squad::kWaypointSlots;
    const std::string squad = std::to_string(position);
    for (int32_t i = 0; i < Squad::kSquadWaypointSlots; ++i) {
        const std::string number = std::to_string(i + 1);
        rows[static_cast<size_t>(base + i)] = {
            position == 0 ? "SquadWaypoint" + number : "PlatoonSquad" + squad + "Waypoint" + number,
            0x40u << i, colour};
    }
    for (int32_t i = 0; i < 2; ++i) {
        rows[static_cast<size_t>(base + Squad::kFirstFollowWaypoint + i)] = {
            "Squad" + squad + "XpWaypoint" + std::to_string(i + 1), kExperienceFlags[i],
            kExperienceColour};
    }
    for (int32_t i = 0; i < Squad::kWaypointSlots - Squad::kFirstMemberWaypoint; ++i) {
        rows[static_cast<size_t>(base + Squad::kFirstMemberWaypoint + i)] = {
            "Squad" + squad + "LazerWaypoint" + std::to_string((i + 1) % 10),
            0x20000u | (0x40u << i), colour};
    }
}

const std::array<MarkerRow, ClientSquadHandler::kWaypointSlotCount>& MarkerRows() {
    static const auto rows = [] {
        std::array<MarkerRow, ClientSquadHandler::kWaypointSlotCount> made{};
        AddSquadMarkerRows(made, 0, 0xFFFFFF00);
        AddSquadMarkerRows(made, 1, 0xFF9640FF);
        AddSquadMarkerRows(made, 2, 0xFFFF5500);
        const MarkerRow own[] = {
            {"PersonalWaypoint", 0, 0xFFFFFFFF},
            {"CTFWaypointNC", 0x400000, 0xFF1010FF},
            {"CTFWaypointTR", 0x400000, 0xFFFF1010},
            {"CTFWaypointVS", 0x400000, 0xFFFF107F},
            {"MonolithWaypointNC", 0x800000, 0xFF1010FF},
            {"MonolithWaypointTR", 0x800000, 0xFFFF1010},
            {"MonolithWaypointVS", 0x800000, 0xFFFF107F},
            {"RabbitWaypoint", 0x1100000, 0x00000000},
            {"SquadHomeBaseWaypoint", 0xE0000, 0xFF007700},
            {"SquadXpCenterWaypoint", 0x280000, kExperienceColour},
            {"InteriorWaypoint", 0x20, 0xC0FF00FF},
        };
        for (size_t i = 0; i < std::size(own); ++i) {
            made[ClientSquadHandler::kSquadWaypointSlots + i] = own[i];
        }
        return made;
    }();
    return rows;
}

}  // namespace FILE_LOCAL
}  // namespace

const char* ClientSquadHandler::GetWaypointMarkerName(int32_t slot) {
    if (slot < 0 || slot >= kWaypointSlotCount) {
        return nullptr;
    }
    return FILE_LOCAL::MarkerRows()[static_cast<size_t>(slot)].name.c_str();
}

uint32_t ClientSquadHandler::GetWaypointMarkerFlags(int32_t slot) {
    if (slot < 0 || slot >= kWaypointSlotCount) {
        return 0;
    }
    uint32_t flags =
        FILE_LOCAL::MarkerRows()[static_cast<size_t>(slot)].flags | FILE_LOCAL::kGivenColourBit;
    if (slot < kSquadWaypointSlots) {
        flags |= FILE_LOCAL::kSquadMarkerBit;
    }
    return flags;
}

uint32_t ClientSquadHandler::GetWaypointMarkerColour(int32_t slot) {
    if (slot < 0 || slot >= kWaypointSlotCount) {
        return 0;
    }
    return FILE_LOCAL::MarkerRows()[static_cast<size_t>(slot)].colour;
}

bool ClientSquadHandler::IsWaypointMarkerShown(int32_t slot) const {
    const Waypoint* waypoint = GetWaypoint(slot);
    if (waypoint == nullptr || waypoint->GetZone() != mHost.GetCurrentZone()) {
        return false;
    }
    if (slot == kHomeBaseWaypointSlot && !mHost.ShowsHomeBaseMarker()) {
        return false;
    }
    const bool experience = (FILE_LOCAL::MarkerRows()[static_cast<size_t>(slot)].flags &
                             FILE_LOCAL::kExperienceRowBit) != 0;
    if (experience && !mHost.ShowsExperienceMarkers()) {
        return false;
    }
    return !experience || slot == kExperienceCentreSlot || waypoint->GetSquad() == GetOwnSquad();
}

void ClientSquadHandler::UpdateWaypointMarkers(bool force) {
    for (int32_t slot = 0; slot < kWaypointSlotCount; ++slot) {
        WaypointSlot& record = mWaypointSlots[static_cast<size_t>(slot)];
        const char* name = GetWaypointMarkerName(slot);
        const bool registered = mHost.HasWaypointMarker(name);
        if (IsWaypointMarkerShown(slot)) {
            if (!registered || record.dirty || force) {
                if (registered) {
                    mHost.RemoveWaypointMarker(name);
                }
                mHost.AddWaypointMarker(name, GetWaypoint(slot)->GetPosition(),
                                        GetWaypointMarkerFlags(slot),
                                        GetWaypointMarkerColour(slot));
            }
        } else if (registered) {
            mHost.RemoveWaypointMarker(name);
        }
        record.dirty = false;
    }
}
