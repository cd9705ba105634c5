// The zone data manager's building links and warpgate links: loading them
// from the map records, server overrides, and the deterministic assignment
// of caverns to continents that every client computes alike.
#include <algorithm>
#include <map>

#include "core/diagnostics/Log.h"
#include "core/math/CRandom.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneBuildingLink.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneMapSettings.h"
#include "knshare/zones/ZoneTable.h"
#include "knshare/zones/ZoneWarpgateLink.h"

// Turns the link lists in the map settings into two graphs: building to building inside a zone,
// and warpgate to warpgate between zones. Buildings must be loaded first, because both loaders
// look them up by name. A recompute then drops links that touch a cavern, draws new ones from a
// seed made of the active caverns, and copies what lies beyond the gates onto the building links
// beside them. GetLinkedBuildings relies on that copy. Override entries from the settings sit in a
// list of their own, which the recompute does not read.
bool ZoneDataManager::LoadBuildingLinks(uint32_t zone) {
    ZoneMapSettings settings;
    if (!GetMapSettings(InternName(GetZoneMapName(static_cast<int32_t>(zone))), settings)) {
        klog::Error("ZoneDataManager", "LoadBuildingLinks",
                    "Failed to locate map properties for zone %u.", zone);
        return false;
    }
    ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr) {
        klog::Error("ZoneDataManager", "LoadBuildingLinks",
                    "Couldn't find information structure for zone '%u'", zone);
        return true;
    }
    // The flags are rebuilt on each load, but the link objects are not cleared; the duplicate
    // check below keeps a second load from adding them again.
    for (ZoneBuildingInfo* building : record->buildings) {
        building->SetLinked(false);
    }
    bool result = true;
    for (const auto& [firstName, secondName] : settings.buildingLinks) {
        ZoneBuildingInfo* first = FindBuildingInfoByName(zone, firstName);
        ZoneBuildingInfo* second = FindBuildingInfoByName(zone, secondName);
        const ZoneBuildingInfo* ends[2] = {first, second};
        const StringRef names[2] = {firstName, secondName};
        // Checks both ends before skipping the pair, so two bad names are both logged. The result
        // becomes false, yet the remaining pairs still load.
        for (int i = 0; i < 2; ++i) {
            if (ends[i] == nullptr) {
                klog::Error("ZoneDataManager", "LoadBuildingLinks",
                            "Unable to find building '%s' for zone '%u'", names[i].c_str(), zone);
                result = false;
            }
        }
        if (first == nullptr || second == nullptr) {
            continue;
        }
        // Set before the duplicate check, because on a repeated load the link is already known
        // while its flags were just cleared.
        first->SetLinked(true);
        second->SetLinked(true);
        const uint32_t a = first->GetGuid();
        const uint32_t b = second->GetGuid();
        bool known = false;
        // Links have no direction: a stored link 7-12 also matches the pair 12-7.
        for (const ZoneBuildingLink* link : record->buildingLinks) {
            known = known || (link->Touches(a) && link->OtherGuid(a) == b);
        }
        if (known) {
            continue;
        }
        std::unique_ptr<ZoneBuildingLink> copy = CreateBuildingLink(ZoneBuildingLink(zone, a, b));
        if (copy == nullptr) {
            klog::Error("ZoneDataManager", "LoadBuildingLinks",
                        "Unable to create new building link between %s (guid '%d') and "
                        "building %s "
                        "(mapguid '%d') in zone %d",
                        firstName.c_str(), static_cast<int32_t>(a), secondName.c_str(),
                        static_cast<int32_t>(b), static_cast<int32_t>(zone));
            result = false;
            continue;
        }
        // The record owns the link and this list holds a plain pointer, taken before the move
        // empties copy.
        buildingLinkList_.push_back(copy.get());
        record->buildingLinks.push_back(std::move(copy));
        klog::Debug("ZoneDataManager", "LoadBuildingLinks",
                    "Link '%s'(guid '%d') to '%s' (guid '%d') in zone %d", firstName.c_str(),
                    static_cast<int32_t>(a), secondName.c_str(), static_cast<int32_t>(b),
                    static_cast<int32_t>(zone));
    }
    return result;
}

bool ZoneDataManager::LoadAllBuildingLinks() {
    bool result = true;
    for (int32_t zone : GetZoneNumberList()) {
        if (!HasZoneData(zone)) {
            continue;
        }
        const uint32_t number = static_cast<uint32_t>(zone);
        if (LoadBuildingLinks(number)) {
            continue;
        }
        klog::Error("ZoneDataManager", "LoadAllBuildingLinks",
                    "Couldn't load building links for zone '%u'", number);
        // A failed optional zone is recorded and passed over; a required one ends the loop.
        if (IsOptionalZone(zone)) {
            AddFailedZone(number);
            continue;
        }
        result = false;
        break;
    }
    // Must follow the loop, since resolving a gate reads the building links of the zone on its
    // other side, which may come later in the list.
    RecomputeWarpgateLinks();
    return result;
}

// Both passes run before their results are combined; joining the calls with && would skip the
// overrides whenever the first pass failed.
bool ZoneDataManager::LoadWarpgateLinks() {
    const bool links = LoadWarpgatePass(false);
    const bool overrides = LoadWarpgatePass(true);
    return links && overrides;
}

// Entries with an unknown gate, or whose link can't be created, are skipped and make the result
// false. A zone without settings is passed over and does not count as a failure.
bool ZoneDataManager::LoadWarpgatePass(bool overrides) {
    OwningVector<ZoneWarpgateLink>& target = overrides ? overrideLinks_ : warpgateLinks_;
    bool result = true;
    for (int32_t zoneNumber : GetZoneNumberList()) {
        if (!HasZoneData(zoneNumber)) {
            continue;
        }
        const uint32_t zone = static_cast<uint32_t>(zoneNumber);
        ZoneMapSettings settings;
        if (!GetMapSettings(InternName(GetZoneMapName(zoneNumber)), settings)) {
            klog::Debug("ZoneDataManager", "LoadWarpgateLinks",
                        "Unable to find properties for zone '%u'", zone);
            continue;
        }
        for (const ZoneWarpgateEntry& entry :
             overrides ? settings.warpgateOverrides : settings.warpgates) {
            const ZoneBuildingInfo* local = FindBuildingInfoByName(zone, entry.gateName);
            if (local == nullptr) {
                klog::Error("ZoneDataManager", "LoadWarpgateLinks",
                            "Unable to find warpgate '%s' for zone '%u'", entry.gateName.c_str(),
                            zone);
                result = false;
                continue;
            }
            const uint32_t farZone =
                static_cast<uint32_t>(GetZoneNumberByCode(entry.farZoneCode.c_str()));
            const ZoneBuildingInfo* far = FindBuildingInfoByName(farZone, entry.farGateName);
            if (far == nullptr) {
                klog::Error("ZoneDataManager", "LoadWarpgateLinks",
                            "Unable to find warpgate '%s' for zone '%u'", entry.farGateName.c_str(),
                            farZone);
                result = false;
                continue;
            }
            const uint32_t localGuid = local->GetGuid();
            const uint32_t farGuid = far->GetGuid();
            bool known = false;
            for (const ZoneWarpgateLink* link : target) {
                known = known || (link->firstZone == zone && link->firstGuid == localGuid &&
                                  link->secondZone == farZone && link->secondGuid == farGuid);
                // Plain links work both ways: if zone 4 gate 10 lists zone 6 gate 20 and zone 6
                // lists it back, one link is stored, with the empire of the first entry. Overrides
                // have a direction, so the same two entries give two links.
                known = known ||
                        (!overrides && link->firstZone == farZone && link->firstGuid == farGuid &&
                         link->secondZone == zone && link->secondGuid == localGuid);
            }
            if (known) {
                continue;
            }
            std::unique_ptr<ZoneWarpgateLink> link =
                CreateWarpgateLink(zone, localGuid, farZone, farGuid);
            if (link == nullptr) {
                result = false;
                continue;
            }
            link->empire = entry.empire;
            target.push_back(std::move(link));
            klog::Debug("ZoneDataManager", "LoadWarpgateLinks",
                        "Link '%s'(zone '%u' guid '%d') to '%s' (zone '%u' guid '%d')",
                        entry.gateName.c_str(), zone, static_cast<int32_t>(localGuid),
                        entry.farGateName.c_str(), farZone, static_cast<int32_t>(farGuid));
        }
    }
    return result;
}

// Filters the plain list and leaves overrides alone. The list owns its links, so a pointer from
// FindWarpgateLink must not be kept across a call.
void ZoneDataManager::RemoveWarpgateLinks(
    const std::function<bool(const ZoneWarpgateLink&)>& matches) {
    warpgateLinks_.erase_if([&matches](const ZoneWarpgateLink* link) { return matches(*link); });
}

// Cavern links go first because LinkCaverns only appends; otherwise each call would pile a new
// assignment on the old one. This also drops links set by OverrideWarpgateLink that have a cavern
// end. Resolving comes last so that building links see the new assignment.
void ZoneDataManager::RecomputeWarpgateLinks() {
    RemoveWarpgateLinks([](const ZoneWarpgateLink& link) {
        return IsCavernZone(static_cast<int32_t>(link.firstZone)) ||
               IsCavernZone(static_cast<int32_t>(link.secondZone));
    });
    LinkCaverns();
    for (int32_t zone : GetZoneNumberList()) {
        if (HasZoneData(zone)) {
            ResolveWarpgateLinks(static_cast<uint32_t>(zone));
        }
    }
}

// Gives each cavern gate at most one continent, then picks a gate there. The outcome depends on
// the seed, the order of zones and buildings, and the number of random draws, so adding or moving
// a single draw can change the whole assignment.
void ZoneDataManager::LinkCaverns() {
    std::vector<ZoneDataRecord*> forced;
    std::vector<ZoneDataRecord*> freeList;
    for (int32_t zone : GetZoneNumberList()) {
        if (!IsContinentZone(zone) || !IsCavernLinkZone(zone)) {
            continue;
        }
        ZoneDataRecord* record = FindZone(static_cast<uint32_t>(zone));
        if (record == nullptr || record->locked) {
            continue;
        }
        (record->forcedCavernConnections > 0 ? forced : freeList).push_back(record);
    }
    std::vector<ZoneDataRecord*> caverns;
    for (ZoneDataRecord* record : zoneList_) {
        if (record->active && IsCavernZone(static_cast<int32_t>(record->zoneNumber))) {
            caverns.push_back(record);
        }
    }
    // The seed depends on the order, so it can't be left to zoneList_. With active caverns 23 and
    // 24 it is (23 << 4) | 24 = 376; the other way round it would be (24 << 4) | 23 = 407.
    std::sort(caverns.begin(), caverns.end(), [](const ZoneDataRecord* a, const ZoneDataRecord* b) {
        return a->zoneNumber < b->zoneNumber;
    });
    uint32_t seed = 0;
    for (const ZoneDataRecord* cavern : caverns) {
        seed = (seed << 4) | cavern->zoneNumber;
    }
    CRandom random(seed);
    // Swaps each slot with one picked from the whole list, using one draw per element. A standard
    // shuffle would give another order from the same seed. An empty list never reaches the modulo.
    auto shuffle = [&random](std::vector<ZoneDataRecord*>& list) {
        const size_t length = list.size();
        for (size_t i = 0; i < length; ++i) {
            std::swap(list[i], list[static_cast<size_t>(random.Next()) % length]);
        }
    };
    shuffle(freeList);

    // The first map counts the caverns given to each forced continent; the second remembers the
    // gate last used on each continent, so that its next link takes another.
    std::map<uint32_t, int32_t> received;
    std::map<uint32_t, const ZoneBuildingInfo*> lastLinked;
    for (const ZoneDataRecord* cavern : caverns) {
        std::vector<const ZoneBuildingInfo*> gates;
        for (const ZoneBuildingInfo* building : cavern->buildings) {
            if (building->GetBuildingType() == kCavernGateType) {
                gates.push_back(building);
            }
        }
        std::vector<ZoneDataRecord*> candidates;
        // Forced continents go first, until each has its quota. One with a quota of 2 needs two
        // caverns to fill it, since a cavern walks this list once.
        for (ZoneDataRecord* continent : forced) {
            if (candidates.size() >= gates.size()) {
                break;
            }
            int32_t& count = received[continent->zoneNumber];
            if (count < continent->forcedCavernConnections) {
                candidates.push_back(continent);
                ++count;
            }
        }
        // Free continents fill the gates left over and are popped, so each serves one cavern. With
        // 4 gates and 1 forced continent, up to 3 are taken here; gates beyond the supply stay
        // unlinked.
        while (candidates.size() < gates.size() && !freeList.empty()) {
            candidates.push_back(freeList.back());
            freeList.pop_back();
        }
        shuffle(candidates);

        size_t next = 0;
        for (const ZoneBuildingInfo* gate : gates) {
            if (next >= candidates.size()) {
                break;
            }
            ZoneDataRecord* continent = candidates[next++];
            const auto last = lastLinked.find(continent->zoneNumber);
            const ZoneBuildingInfo* previous = last != lastLinked.end() ? last->second : nullptr;
            bool forceNext = false;
            // Chooses between the continent's first two cavern gates in building order. For its
            // first link, an odd draw takes gate 1, and an even one sets forceNext, which takes
            // gate 2. Later links take the first gate that is not the previous one: after gate 1
            // comes gate 2, after gate 2 comes gate 1. If no second gate exists when one is
            // needed, no link is made.
            for (const ZoneBuildingInfo* candidate : continent->buildings) {
                if (candidate->GetBuildingType() != kCavernGateType) {
                    continue;
                }
                bool link = false;
                if (candidate == previous) {
                    forceNext = true;
                } else if (previous != nullptr || forceNext) {
                    link = true;
                } else if ((random.Next() & 1) != 0) {
                    link = true;
                } else {
                    forceNext = true;
                }
                if (!link) {
                    continue;
                }
                std::unique_ptr<ZoneWarpgateLink> created =
                    CreateWarpgateLink(cavern->zoneNumber, gate->GetGuid(), continent->zoneNumber,
                                       candidate->GetGuid());
                if (created != nullptr) {
                    created->empire = 3;
                    warpgateLinks_.push_back(std::move(created));
                    klog::Debug("ZoneDataManager", "RecomputeWarpgateLinks",
                                "Link '%s'(zone '%u' guid '%d') to '%s' (zone '%u' guid '%d')",
                                gate->GetObjectName().c_str(), cavern->zoneNumber,
                                static_cast<int32_t>(gate->GetGuid()),
                                candidate->GetObjectName().c_str(), continent->zoneNumber,
                                static_cast<int32_t>(candidate->GetGuid()));
                }
                lastLinked[continent->zoneNumber] = candidate;
                break;
            }
        }
    }
}

// Records what lies beyond a zone's gates. If building 7 is linked to gate 10, gate 10 leads to
// zone 6 gate 20, and gate 20 is linked to building 30, then link 7-10 gets farZone 6 and farGuid
// 30.
void ZoneDataManager::ResolveWarpgateLinks(uint32_t zone) {
    ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr) {
        return;
    }
    // Cleared first, or a gate that has lost its warpgate link would keep the old far side.
    for (ZoneBuildingLink* link : record->buildingLinks) {
        link->farZone = 0;
        link->farGuid = 0;
    }
    for (const ZoneBuildingInfo* gate : record->buildings) {
        if (!IsWarpgateType(gate->GetBuildingType())) {
            continue;
        }
        const uint32_t gateGuid = gate->GetGuid();
        for (const ZoneWarpgateLink* link : warpgateLinks_) {
            uint32_t farZone = 0;
            uint32_t farGate = 0;
            // The zone may stand at either end. For a link inside one zone just the first end
            // matches, so its second gate gets nothing from it.
            if (link->firstZone == zone && link->firstGuid == gateGuid) {
                farZone = link->secondZone;
                farGate = link->secondGuid;
            } else if (link->firstZone != zone && link->secondZone == zone &&
                       link->secondGuid == gateGuid) {
                farZone = link->firstZone;
                farGate = link->firstGuid;
            } else {
                continue;
            }
            const ZoneDataRecord* farRecord = FindZone(farZone);
            if (farRecord == nullptr) {
                continue;
            }
            uint32_t farGuid = 0;
            // If the far gate has no building link, farGuid stays 0 while farZone is still set.
            for (const ZoneBuildingLink* farLink : farRecord->buildingLinks) {
                if (farLink->Touches(farGate)) {
                    farGuid = farLink->OtherGuid(farGate);
                    break;
                }
            }
            // Fills the first building link at the gate; if several warpgate links share the gate,
            // the last one resolved wins.
            for (ZoneBuildingLink* own : record->buildingLinks) {
                if (own->Touches(gateGuid)) {
                    own->farZone = farZone;
                    own->farGuid = farGuid;
                    break;
                }
            }
        }
    }
}

// Leaves the building links alone: their far sides stay as they were until ResolveWarpgateLinks
// runs for the zones concerned.
void ZoneDataManager::OverrideWarpgateLink(uint32_t firstZone, uint32_t firstGuid,
                                           uint32_t secondZone, uint32_t secondGuid) {
    const uint32_t ends[2][2] = {{firstZone, firstGuid}, {secondZone, secondGuid}};
    // Both ends are validated before anything is removed, so a bad guid leaves the existing links
    // in place.
    for (const auto& end : ends) {
        const ZoneBuildingInfo* building = FindBuildingInfo(end[0], end[1]);
        if (building == nullptr) {
            klog::Error("ZoneDataManager", "OverrideWarpgateLink",
                        "Unable to find building info for guid %d on zone %u.",
                        static_cast<int32_t>(end[1]), end[0]);
            return;
        }
        if (!IsWarpgateType(building->GetBuildingType())) {
            klog::Error("ZoneDataManager", "OverrideWarpgateLink",
                        "Building %d on zone %u is not a warpgate.", static_cast<int32_t>(end[1]),
                        end[0]);
            return;
        }
    }
    // Drops every plain link at either gate: joining A to B while A-C and B-D exist removes both
    // of those.
    RemoveWarpgateLinks([&ends](const ZoneWarpgateLink& link) {
        return link.HasEnd(ends[0][0], ends[0][1]) || link.HasEnd(ends[1][0], ends[1][1]);
    });
    std::unique_ptr<ZoneWarpgateLink> link =
        CreateWarpgateLink(firstZone, firstGuid, secondZone, secondGuid);
    if (link == nullptr) {
        return;
    }
    link->empire = 3;
    warpgateLinks_.push_back(std::move(link));
    klog::Debug("ZoneDataManager", "OverrideWarpgateLink",
                "Link: Zone %u - Guid %d <=> Zone %u - Guid %d", firstZone,
                static_cast<int32_t>(firstGuid), secondZone, static_cast<int32_t>(secondGuid));
}

ZoneWarpgateLink* ZoneDataManager::FindWarpgateLink(uint32_t zone, uint32_t guid) const {
    for (ZoneWarpgateLink* link : warpgateLinks_) {
        if (link->HasEnd(zone, guid)) {
            return link;
        }
    }
    return nullptr;
}

// Matches the first end only, because an override runs one way; the gate it leads to does not find
// it here.
ZoneWarpgateLink* ZoneDataManager::FindOverrideLink(uint32_t zone, uint32_t guid) const {
    for (ZoneWarpgateLink* link : overrideLinks_) {
        if (link->firstZone == zone && link->firstGuid == guid) {
            return link;
        }
    }
    return nullptr;
}

// Appends to the vector without clearing it. True means the zone has a record, even if nothing was
// added.
bool ZoneDataManager::GetBuildingLinksOf(uint32_t zone, uint32_t guid,
                                         std::vector<ZoneBuildingLink*>& links) const {
    const ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr) {
        return false;
    }
    for (ZoneBuildingLink* link : record->buildingLinks) {
        if (link->Touches(guid)) {
            links.push_back(link);
        }
    }
    return true;
}

// Appends a building's neighbours, reaching through warpgates: where a link has a far side, the
// building beyond the far gate takes the place of the one at the local end.
bool ZoneDataManager::GetLinkedBuildings(uint32_t zone, uint32_t guid,
                                         std::vector<ZoneBuildingInfo*>& buildings) const {
    const ZoneDataRecord* record = FindZone(zone);
    if (record == nullptr) {
        return false;
    }
    for (const ZoneBuildingLink* link : record->buildingLinks) {
        if (!link->Touches(guid)) {
            continue;
        }
        const uint32_t other = link->OtherGuid(guid);
        if (other == 0) {
            continue;
        }
        // A sanctuary far side is ignored in favour of the local end. If either zone is inactive,
        // a link with any other far side adds nothing and does not fall back to the local
        // building.
        if (link->farZone != 0 && !IsSanctuaryZone(static_cast<int32_t>(link->farZone))) {
            const ZoneDataRecord* farRecord = FindZone(link->farZone);
            if (record->active && farRecord != nullptr && farRecord->active) {
                if (ZoneBuildingInfo* far = FindBuildingInfo(link->farZone, link->farGuid)) {
                    buildings.push_back(far);
                }
            }
        } else if (ZoneBuildingInfo* near = FindBuildingInfo(zone, other)) {
            buildings.push_back(near);
        }
    }
    return true;
}
