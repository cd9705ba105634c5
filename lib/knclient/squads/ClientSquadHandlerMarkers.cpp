// The squad handler's waypoints as 3-D markers in the world and as marks on
// the overhead map: each of the 59 local slots has its marker name, colour,
// marker flags and map colours; every frame the markers of the slots shown
// in the current zone are registered with the world's marker renderer (again
// when the slot changed) and the others removed, and the map is told which
// marks it shows.
#include <array>
#include <string>

#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/SquadHandlerHost.h"
#include "knclient/squads/SquadMapMarks.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadMember.h"
#include "knshare/zones/Waypoint.h"

namespace {
namespace FILE_LOCAL {

// Marker flags of the rows.
constexpr uint32_t kSquadMarkerBit = 0x8;
// GetWaypointMarkerFlags adds this bit for each valid slot, so the rows themselves leave it out.
constexpr uint32_t kGivenColourBit = 0x10000;
// Set in the flags of the experience rows alone, the two per squad and the centre. The code tests
// this bit, not slot numbers, to tell an experience slot.
constexpr uint32_t kExperienceRowBit = 0x200000;
// Both values hold kExperienceRowBit; the low bit tells the two apart. 0x40 leads LabelImageOf to
// kExperience1 and 0x80 to kExperience2.
constexpr uint32_t kExperienceFlags[2] = {0x280040, 0x280080};
constexpr uint32_t kExperienceColour = 0xFF008CFF;

// Gives the rabbit mark the laze picture and the middle label place in GetWaypointMapMark,
// although its slot lies behind the squad rows.
constexpr uint32_t kRabbitRowBit = 0x1000000;
constexpr int32_t kRabbitSlot = 55;
constexpr uint32_t kExperienceMapColour = 0xFF0050FF;

// What is fixed about one local slot. The index in the table is the slot number, so a row has no
// slot field of its own. Position, zone and squad come from the live Waypoint instead.
struct MarkerRow {
    std::string name;
    uint32_t flags = 0;
    uint32_t colour = 0;
    // The map mark's two flash colours (ARGB).
    uint32_t mapColour = 0;
    uint32_t mapFlash = 0;
};

// Null until Install is called, and again if null is installed. The pointer is borrowed: nothing
// here deletes it, so the installer must keep the object alive or install null before it goes.
SquadMapMarks* gMapMarkSink = nullptr;

// The squad rows of one platoon position: four squad waypoints, two
// experience waypoints, ten laze waypoints.
void AddSquadMarkerRows(std::array<MarkerRow, ClientSquadHandler::kWaypointSlotCount>& rows,
                        int32_t position, uint32_t colour, uint32_t mapColour) {
    // Each platoon position owns one run of kWaypointSlots rows. With 16 slots per squad, position
    // 2 starts at row 32 and its third squad waypoint is row 34. GetWaypointMapMark undoes this
    // with a remainder, so both must change together.
    const int32_t base = position * Squad::kWaypointSlots;
    const std::string squad = std::to_string(position);
    for (int32_t i = 0; i < Squad::kSquadWaypointSlots; ++i) {
        const std::string number = std::to_string(i + 1);
        rows[static_cast<size_t>(base + i)] = {
            position == 0 ? "SquadWaypoint" + number : "PlatoonSquad" + squad + "Waypoint" + number,
            0x40u << i, colour, mapColour, 0xFFFFFFFF};
    }
    for (int32_t i = 0; i < 2; ++i) {
        rows[static_cast<size_t>(base + Squad::kFirstFollowWaypoint + i)] = {
            "Squad" + squad + "XpWaypoint" + std::to_string(i + 1), kExperienceFlags[i],
            kExperienceColour, kExperienceMapColour, kExperienceColour};
    }
    // The flag bit moves up with the index: the first laze row has 0x20040 and the tenth 0x28000,
    // which still stays below kGivenColourBit. The remainder names the tenth row "LazerWaypoint0"
    // rather than "LazerWaypoint10".
    for (int32_t i = 0; i < Squad::kWaypointSlots - Squad::kFirstMemberWaypoint; ++i) {
        rows[static_cast<size_t>(base + Squad::kFirstMemberWaypoint + i)] = {
            "Squad" + squad + "LazerWaypoint" + std::to_string((i + 1) % 10),
            0x20000u | (0x40u << i), colour, mapColour, 0xFFFFFFFF};
    }
}

// The table is built on the first call and then kept unchanged until the program ends. That
// lifetime is what lets GetWaypointMarkerName hand out a bare pointer into a row's string.
const std::array<MarkerRow, ClientSquadHandler::kWaypointSlotCount>& MarkerRows() {
    static const auto rows = [] {
        std::array<MarkerRow, ClientSquadHandler::kWaypointSlotCount> made{};
        AddSquadMarkerRows(made, 0, 0xFFFFFF00, 0xC0FFDC00);
        AddSquadMarkerRows(made, 1, 0xFF9640FF, 0xC09640FF);
        AddSquadMarkerRows(made, 2, 0xFFFF5500, 0xC0FF8200);
        // The rows for slots that belong to no squad position. Their order is the slot order, so
        // it has to agree with the slot constants such as kPersonalWaypointSlot and
        // kHomeBaseWaypointSlot; inserting a row in the middle would shift all later slots.
        const MarkerRow own[] = {
            {"PersonalWaypoint", 0, 0xFFFFFFFF, 0xC0808080, 0xFFFFFFFF},
            {"CTFWaypointNC", 0x400000, 0xFF1010FF, 0xFF1010FF, 0xC0FFFF10},
            {"CTFWaypointTR", 0x400000, 0xFFFF1010, 0xFFFF1010, 0xC0101010},
            {"CTFWaypointVS", 0x400000, 0xFFFF107F, 0xFF7F10FF, 0xC010FFF0},
            {"MonolithWaypointNC", 0x800000, 0xFF1010FF, 0xFF1010FF, 0xC0FFFF10},
            {"MonolithWaypointTR", 0x800000, 0xFFFF1010, 0xFFFF1010, 0xC0101010},
            {"MonolithWaypointVS", 0x800000, 0xFFFF107F, 0xFF7F10FF, 0xC010FFF0},
            {"RabbitWaypoint", 0x1100000, 0x00000000, 0xC0FFA000, 0xFFDD4500},
            {"SquadHomeBaseWaypoint", 0xE0000, 0xFF007700, 0xC0007700, 0xFFFFFFFF},
            {"SquadXpCenterWaypoint", 0x280000, kExperienceColour, kExperienceMapColour,
             kExperienceColour},
            {"InteriorWaypoint", 0x20, 0xC0FF00FF, 0xC0FF80FF, 0xFFFFFFFF},
        };
        // The eleven rows follow the 48 squad rows and fill the table exactly: 48 + 11 = 59.
        // RabbitWaypoint, at index 7, thus becomes slot 55. A further row needs a larger
        // kWaypointSlotCount, or the write runs past the array.
        for (size_t i = 0; i < std::size(own); ++i) {
            made[ClientSquadHandler::kSquadWaypointSlots + i] = own[i];
        }
        return made;
    }();
    return rows;
}

// The number or kind drawn on a slot's map mark, by the row's flags.
WaypointLabelImage LabelImageOf(uint32_t flags) {
    // Tested before the numbers because experience rows use 0x40 and 0x80 too. Without this order
    // 0x280040 would be labelled number 1 instead of kExperience1. The centre row, 0x280000, has
    // neither low bit and takes the last choice.
    if ((flags & kExperienceRowBit) != 0) {
        return (flags & 0x40) != 0   ? WaypointLabelImage::kExperience1
               : (flags & 0x80) != 0 ? WaypointLabelImage::kExperience2
                                     : WaypointLabelImage::kExperienceCentre;
    }
    constexpr WaypointLabelImage kNumbers[] = {
        WaypointLabelImage::kNumber1, WaypointLabelImage::kNumber2, WaypointLabelImage::kNumber3,
        WaypointLabelImage::kNumber4, WaypointLabelImage::kNumber5};
    // The five bits tested are 0x40 to 0x400. Squad waypoint 3 has 0x100 and gets kNumber3. Laze
    // rows six to ten carry 0x800 to 0x8000, match no test in this function and end at kDefault.
    for (uint32_t i = 0; i < 5; ++i) {
        if ((flags & (0x40u << i)) != 0) {
            return kNumbers[i];
        }
    }
    if ((flags & 0x20) != 0) {
        return WaypointLabelImage::kDefault;
    }
    // The home base row is 0xE0000 and holds this bit. Laze rows share its 0x20000 bit, so that
    // one could not tell them apart.
    if ((flags & 0x40000) != 0) {
        return WaypointLabelImage::kHomeBase;
    }
    if ((flags & 0x400000) != 0) {
        return WaypointLabelImage::kCaptureFlag;
    }
    if ((flags & 0x800000) != 0) {
        return WaypointLabelImage::kMonolithUnit;
    }
    return WaypointLabelImage::kDefault;
}

}  // namespace FILE_LOCAL
}  // namespace

SquadMapMarks* SquadMapMarks::Get() {
    return FILE_LOCAL::gMapMarkSink;
}

// Replaces the previous sink without telling it; marks already shown there are not hidden.
void SquadMapMarks::Install(SquadMapMarks* marks) {
    FILE_LOCAL::gMapMarkSink = marks;
}

// The name is the key under which the renderer's marker is looked up, added and removed, so it
// must be unique per slot. The caller must not free the returned pointer; a slot out of range
// gives null.
const char* ClientSquadHandler::GetWaypointMarkerName(int32_t slot) {
    if (slot < 0 || slot >= kWaypointSlotCount) {
        return nullptr;
    }
    return FILE_LOCAL::MarkerRows()[static_cast<size_t>(slot)].name.c_str();
}

// Joins the row's own flags with the bits that follow from its place in the table. Slot 0 gives
// 0x40 | 0x10000 | 0x8 = 0x10048, while the personal slot, with row flags 0, gives 0x10000.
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

// A result of 0 does not prove a bad slot, since the rabbit row's colour is 0 as well.
uint32_t ClientSquadHandler::GetWaypointMarkerColour(int32_t slot) {
    if (slot < 0 || slot >= kWaypointSlotCount) {
        return 0;
    }
    return FILE_LOCAL::MarkerRows()[static_cast<size_t>(slot)].colour;
}

// Decides for the world markers, which are limited to the current zone. The row is read without a
// range check of its own, so callers must pass a slot from 0 to kWaypointSlotCount - 1.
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
    // The numbered experience waypoints of other squads in the platoon stay hidden. The centre
    // slot is exempt from the squad comparison, and ordinary waypoints pass whichever squad they
    // belong to.
    return !experience || slot == kExperienceCentreSlot || waypoint->GetSquad() == GetOwnSquad();
}

// The host's registration is the state compared against, so nothing here remembers what was added.
// With force, shown markers are registered anew even when their slot did not change.
void ClientSquadHandler::UpdateWaypointMarkers(bool force) {
    for (int32_t slot = 0; slot < kWaypointSlotCount; ++slot) {
        WaypointSlot& record = mWaypointSlots[static_cast<size_t>(slot)];
        const char* name = GetWaypointMarkerName(slot);
        const bool registered = mHost.HasWaypointMarker(name);
        if (IsWaypointMarkerShown(slot)) {
            if (!registered || record.dirty || force) {
                // The old marker goes first, so the add below runs with a name that is not
                // registered. GetWaypoint cannot be null there, because IsWaypointMarkerShown has
                // just found the waypoint.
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
        // Cleared for hidden slots too. Nothing is lost by that: a slot hidden now has no
        // registered marker, so when it is shown later the missing registration alone causes a
        // fresh add with current values.
        record.dirty = false;
    }
}

// Unlike IsWaypointMarkerShown this does not filter by zone; the zone travels in the mark. False
// means the slot has no mark and leaves the caller's struct untouched. A kind switched off by the
// host still returns true, with visible set to false.
bool ClientSquadHandler::GetWaypointMapMark(int32_t slot, WaypointMapMark& mark) const {
    const Waypoint* waypoint = GetWaypoint(slot);
    if (waypoint == nullptr) {
        return false;
    }
    const FILE_LOCAL::MarkerRow& row = FILE_LOCAL::MarkerRows()[static_cast<size_t>(slot)];
    const bool experience = (row.flags & FILE_LOCAL::kExperienceRowBit) != 0;
    const Squad* own = GetOwnSquad();
    if (experience && slot != kExperienceCentreSlot && waypoint->GetSquad() != own) {
        return false;
    }
    mark.zone = waypoint->GetZone();
    mark.x = waypoint->GetPosition()[0];
    mark.y = waypoint->GetPosition()[1];
    mark.experience = experience;
    mark.visible = slot == kHomeBaseWaypointSlot ? mHost.ShowsHomeBaseMarker()
                   : experience                  ? mHost.ShowsExperienceMarkers()
                                                 : true;
    // The personal waypoint is highlighted in all cases, a squad's waypoint only if it is the own
    // squad's and the player may edit it. CanEditWaypoint takes the index within the squad, so
    // local slot 18 is passed as 18 % 16 = 2.
    mark.highlighted =
        slot == kPersonalWaypointSlot ||
        (slot < kSquadWaypointSlots && own != nullptr && waypoint->GetSquad() == own &&
         CanEditWaypoint(slot % Squad::kWaypointSlots));
    // The range test must come with the remainder. The home base is slot 56, and 56 % 16 = 8 would
    // otherwise fall among the member waypoints and give it the laze picture.
    const bool laze = (slot < kSquadWaypointSlots &&
                       slot % Squad::kWaypointSlots >= Squad::kFirstMemberWaypoint) ||
                      (row.flags & FILE_LOCAL::kRabbitRowBit) != 0;
    mark.image = experience ? WaypointMarkImage::kExperience
                 : laze     ? WaypointMarkImage::kLaze
                            : WaypointMarkImage::kWaypoint;
    mark.label = FILE_LOCAL::LabelImageOf(row.flags);
    mark.place = laze         ? WaypointLabelPlace::kMiddle
                 : experience ? WaypointLabelPlace::kUnmoved
                              : WaypointLabelPlace::kRaised;
    mark.colour = row.mapColour;
    mark.flashColour = row.mapFlash;
    return true;
}

// Sends each slot's state on every call and ignores the dirty flag, so it may run before or after
// UpdateWaypointMarkers, which clears that flag.
void ClientSquadHandler::UpdateWaypointMapMarkers() {
    SquadMapMarks* map = SquadMapMarks::Get();
    if (map == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < kWaypointSlotCount; ++slot) {
        WaypointMapMark mark;
        if (GetWaypointMapMark(slot, mark)) {
            map->ShowMark(slot, mark);
        } else {
            map->HideMark(slot);
        }
    }
}

void ClientSquadHandler::HighlightOffAllMarkers() {
    if (SquadMapMarks* map = SquadMapMarks::Get()) {
        map->HighlightOffAll();
    }
}

// Returns the local slot of the player's own laze waypoint, or -1 if the player is in no squad, is
// not found among its members, or has no such waypoint placed.
int32_t ClientSquadHandler::GetOwnLazeWaypointSlot() const {
    const Squad* own = (mFlags & kFlagInSquad) != 0 ? GetOwnSquad() : nullptr;
    const SquadMember* me = own != nullptr ? own->FindMemberById(GetLocalDatabaseId()) : nullptr;
    if (me == nullptr) {
        return -1;
    }
    // Each member has one laze waypoint, found by member slot: member slot 3 uses the fourth laze
    // index of the squad. LocalSlot then turns squad and index into a slot of this handler.
    const int32_t slot =
        LocalSlot(static_cast<uint32_t>(own->GetId()), Squad::kFirstMemberWaypoint + me->GetSlot());
    return slot >= 0 && GetWaypoint(slot) != nullptr ? slot : -1;
}

// Checks the own squad's two experience waypoints against the player's present command rank and
// the member count, and asks for the deletion of those no longer allowed. It returns early until
// squad, game properties, character and membership are all known.
void ClientSquadHandler::ValidateExpWaypoints() {
    const Squad* squad = (mFlags & kFlagInSquad) != 0 ? GetOwnSquad() : nullptr;
    const GameProperties* properties = mHost.GetGameProperties();
    if (squad == nullptr || properties == nullptr || mHost.GetLocalCharacterId() == 0 ||
        squad->FindMemberById(GetLocalDatabaseId()) == nullptr) {
        return;
    }
    const uint32_t rank = mHost.GetLocalCommandRank();
    const auto members = static_cast<uint32_t>(squad->GetMemberCount());
    for (int32_t index = Squad::kFirstFollowWaypoint; index < Squad::kFirstFollowWaypoint + 2;
         ++index) {
        const Waypoint* waypoint = squad->GetWaypoint(index);
        if (waypoint == nullptr) {
            continue;
        }
        bool permitted = false;
        const int32_t followed = waypoint->GetFollowedMemberSlot();
        // The second waypoint has a gate of its own. If rank or member count is too low it is
        // refused whatever it follows; if both suffice, it must still pass the rank test for its
        // kind below.
        if (index == Squad::kFirstFollowWaypoint + 1 &&
            (rank < properties->squadXpRankRequiredForTwoWaypoints ||
             members < properties->squadXpMinimumMembersToHaveSecondWaypoint)) {
            permitted = false;
        } else if (followed < 0) {
            // A negative slot means the waypoint follows no member, so the rank for a world
            // waypoint applies.
            permitted = rank >= properties->squadXpRankRequiredForWorldWaypoint;
        } else if (squad->GetMember(followed) != nullptr) {
            // Slot 0 is the squad leader and has its own required rank. If the followed slot is
            // empty, this branch is skipped and permitted keeps its initial false, so the waypoint
            // is given up.
            permitted =
                rank >= (followed == 0 ? properties->squadXpRankRequiredForSelfWaypoint
                                       : properties->squadXpRankRequiredForAnymemberWaypoint);
        }
        if (!permitted) {
            (void)RequestDeleteWaypoint(index);
        }
    }
}

// Icons are sent as one batch between BeginMemberIcons and EndMemberIcons. A new early exit inside
// the loop must still reach the end call.
void ClientSquadHandler::UpdateMemberMapIcons() {
    SquadMapMarks* map = SquadMapMarks::Get();
    if (map == nullptr) {
        return;
    }
    map->BeginMemberIcons();
    const uint32_t self = GetLocalDatabaseId();
    for (SquadMember* member : GetFrameMembers()) {
        SquadMemberIcon icon;
        // The result of GetPosition is discarded, so the zeros make sure that x and y are defined
        // even if nothing is written.
        float position[3] = {0.0f, 0.0f, 0.0f};
        (void)member->GetPosition(position);
        icon.zone = member->GetZone();
        icon.x = position[0];
        icon.y = position[1];
        icon.slot = member->GetSlot();
        // The unchecked cast relies on GetFrameMembers yielding ClientSquadMember objects; another
        // member type in that list would make the colour and flash reads undefined.
        const auto* record = static_cast<const ClientSquadMember*>(member);
        icon.colour = record->GetColor();
        // The player's own icon is still sent, marked as hidden, rather than left out of the
        // batch.
        icon.hidden = member->GetCharacterId() == self;
        icon.name = member->GetName();
        icon.flashes = record->GetFlashesStarted();
        map->ShowMemberIcon(member->GetCharacterId(), icon);
    }
    map->EndMemberIcons();
}

void ClientSquadHandler::HighlightOffSquadMembers() {
    if (SquadMapMarks* map = SquadMapMarks::Get()) {
        map->HighlightOffMemberIcons();
    }
}
