/*
 * Plugs a world session's squad and zone data into the process-wide lookup points that the shared
 * object model asks. SessionRegistryLinks owns the two adapters and installs pointers to them in
 * its constructor, so it must stay alive while they are installed. The squad adapter reads the
 * SquadManager singleton on each call, while the building adapter works on the zone manager it was
 * given and turns signed ids into the unsigned ones that manager takes.
 */
#include "knclient/game/links/SessionRegistryLinks.h"

#include "knclient/session/ZoneDataMessageApplier.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knshare/EventManager.h"
#include "knshare/social/AvatarRegistryLinks.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadManager.h"
#include "knshare/zones/EmpireBenefits.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneTable.h"

// Id 0 stands for no squad or platoon and is refused before the search. The flag picks which of
// the two is searched, so the same number may be known as a squad and unknown as a platoon.
bool SquadManagerLookup::IsKnown(int32_t id, bool platoon) {
    SquadManager* squads = SquadManager::GetInstance();
    if (squads == nullptr || id == 0) {
        return false;
    }
    return platoon ? squads->FindPlatoon(id) != nullptr : squads->FindSquad(id) != nullptr;
}

bool SquadManagerLookup::IsSquadLeaderName(int32_t squadId, const std::u16string& name) const {
    SquadManager* squads = SquadManager::GetInstance();
    Squad* squad = squads != nullptr ? squads->FindSquad(squadId) : nullptr;
    return squad != nullptr && squad->IsLeaderNamed(name);
}

int32_t ZoneDataBuildingLinks::GetZoneMapDataId(int32_t zone) const {
    return ::GetZoneMapDataId(zone);
}

std::vector<LinkedBuildingRecord> ZoneDataBuildingLinks::GetLinkedBuildings(int32_t zone,
                                                                            int32_t mapId) const {
    std::vector<ZoneBuildingInfo*> buildings;
    std::vector<LinkedBuildingRecord> records;
    // Negative ids are refused before the casts: -1 would turn into 4294967295 and be looked up as
    // a real id. A failed lookup also ends here, with an empty list.
    if (zone < 0 || mapId < 0 ||
        !mZones.GetLinkedBuildings(static_cast<uint32_t>(zone), static_cast<uint32_t>(mapId),
                                   buildings)) {
        return records;
    }
    // Zone, guid and type are copied out, so the caller holds no pointers into the zone data.
    for (const ZoneBuildingInfo* building : buildings) {
        records.push_back({building->GetZone(), building->GetGuid(), building->GetBuildingType()});
    }
    return records;
}

void ZoneDataBuildingLinks::ClearBenefits(int32_t zone, int32_t mapId) {
    if (zone < 0 || mapId < 0) {
        return;
    }
    if (ZoneBuildingInfo* building =
            mZones.FindBuildingInfo(static_cast<uint32_t>(zone), static_cast<uint32_t>(mapId))) {
        building->SetModuleMaskA(0);
        building->SetModuleMaskB(0);
    }
}

bool ZoneDataBuildingLinks::HasEmpireBenefit(int32_t empire, int32_t benefit) const {
    // Only the benefit is range-checked, because only it is cast to unsigned.
    return benefit >= 0 && EmpireBenefits::HasBenefit(empire, static_cast<uint32_t>(benefit));
}

SessionRegistryLinks::SessionRegistryLinks(ZoneDataManager& zones)
    : mBuildings(zones),
      // The client's zone data adds its chat lines, link colours and map
      // refreshes to the stored values.
      mZoneMessages(std::make_unique<ZoneDataMessageApplier>(
          zones, dynamic_cast<ZoneDataFollowUps*>(&zones))) {
    // The members are complete by now, so the pointers installed below refer to finished objects.
    EventManager::Get()->Build();
    InstallAvatarRegistryLinks();
    SquadLookup::Install(&mSquads);
    Avatar::SetSquadCheck(&SquadManagerLookup::IsKnown);
    BuildingZoneData::Install(&mBuildings);
}

SessionRegistryLinks::~SessionRegistryLinks() {
    // Taken out only while it is still ours: if another object has been installed since, clearing
    // the slot would cut off that one.
    if (BuildingZoneData::Get() == &mBuildings) {
        BuildingZoneData::Install(nullptr);
    }
    if (SquadLookup::Get() == &mSquads) {
        SquadLookup::Install(nullptr);
    }
    RemoveAvatarRegistryLinks();
    EventManager::Get()->Clear();
}
