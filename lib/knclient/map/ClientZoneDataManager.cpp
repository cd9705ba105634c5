/*
 * Loads the client's zone data, answers questions about it, and carries zone updates on to the map
 * window, the live buildings and the chat. CreateSingleton makes the manager and runs Initialize,
 * which loads buildings, warpgate links, building links and hot spots in that order; the factories
 * supply the client types for the shared records. The On... methods work from records that are
 * already updated and refresh what shows them. The host and the map window may both be absent, so
 * their users test for null. Warpgate link colours live in the links themselves and have to be
 * assigned again whenever links are remade.
 */
#include "knclient/map/ClientZoneDataManager.h"

#include "core/FileLocal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/text/Utf8.h"
#include "knclient/map/BuildingTypeGroups.h"
#include "knclient/map/ClientBuildingInfo.h"
#include "knclient/map/ClientBuildingLink.h"
#include "knclient/map/ClientCaptureFlagInfo.h"
#include "knclient/map/ClientZureModuleInfo.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/map/ZoneDataHost.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knshare/zones/ZoneBuildingLink.h"
#include "knshare/zones/ZoneCaptureFlagInfo.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneTable.h"
#include "knshare/zones/ZoneWarpgateLink.h"

namespace {
namespace FILE_LOCAL {

// Owned here; the shared zone data's instance slot points at it while it
// lives.
std::unique_ptr<ClientZoneDataManager> sSingleton;

// The string table's text of the key; the key itself without a table.
std::u16string Localize(const std::string& key) {
    StringTable* table = StringTable::PeekInstance();
    return table != nullptr ? std::u16string(table->Lookup(key)) : Utf8ToWide(key);
}

// Names become string table keys by a leading "@", so "abc" is looked up as "@abc". A null name
// gives the bare "@".
std::u16string LocalizedName(const char* name) {
    return Localize(std::string("@") + (name != nullptr ? name : ""));
}

}  // namespace FILE_LOCAL
}  // namespace

// Loads nothing; the manager is of use only after Initialize. The host may be null, in which case
// the player counts as empire 3 and the current zone as 0.
ClientZoneDataManager::ClientZoneDataManager(ZoneDataHost* host) : mHost(host) {}

ClientZoneDataManager::~ClientZoneDataManager() = default;

ClientZoneDataManager* ClientZoneDataManager::Instance() {
    // Null when the shared slot is empty or holds a zone data manager of another type, so callers
    // have to test the result.
    return dynamic_cast<ClientZoneDataManager*>(ZoneDataManager::Instance());
}

bool ClientZoneDataManager::CreateSingleton(ZoneDataHost* host) {
    // The old client manager goes first, and the slot is read after that, so previous cannot be
    // the object just deleted. It can only be zone data owned elsewhere, which is put back if the
    // load fails.
    FILE_LOCAL::sSingleton.reset();
    ZoneDataManager* previous = ZoneDataManager::Instance();
    FILE_LOCAL::sSingleton = std::make_unique<ClientZoneDataManager>(host);
    if (!FILE_LOCAL::sSingleton->Initialize()) {
        klog::Error("ClientZoneDataManager", "CreateSingleton",
                    "FATAL ERROR: Unable to initialize client zone data manager.");
        FILE_LOCAL::sSingleton.reset();
        // A failed load leaves the zone data that was there before.
        if (previous != nullptr && ZoneDataManager::Instance() == nullptr) {
            Services::Exchange<ZoneDataManager>(previous);
        }
        return false;
    }
    return true;
}

void ClientZoneDataManager::DestroySingleton() {
    FILE_LOCAL::sSingleton.reset();
}

// Stops at the first step that fails, logs it and returns false; CreateSingleton then discards the
// half-loaded manager. Buildings must be loaded before building links, because the
// ClientBuildingLink constructor looks up both of its ends to learn whether it is a
// capture-the-flag link.
bool ClientZoneDataManager::Initialize() {
    const auto fail = [](const char* text) {
        klog::Error("ClientZoneDataManager", "Initialize", "%s", text);
        return false;
    };
    // The host's properties come first and the shared instance is the fallback. That may be null
    // too, and is passed on as it is.
    PropertiesManager* properties = mHost != nullptr ? mHost->GetProperties() : nullptr;
    if (properties == nullptr) {
        properties = PropertiesManager::Instance();
    }
    if (!ZoneDataManager::Initialize(properties)) {
        return fail("Unable to initialize the map info");
    }
    if (!LoadBuildingInfo()) {
        return fail("Unable to load building info for the maps");
    }
    if (!LoadWarpgateLinks()) {
        return fail("Unable to load warpgate link info");
    }
    AssignWarpgateLinkColors();
    if (!LoadAllBuildingLinks()) {
        return fail("Unable to load building link info");
    }
    // Loading the building links remade the cavern links, uncoloured: the
    // colours again (the other links keep theirs, as their order stays).
    AssignWarpgateLinkColors();
    if (!GenerateHotSpotInformation()) {
        return fail("Unable to generate hot spot info");
    }
    // A map window made before the load draws the links it brought.
    if (MapLayerSource* window = MapLayerSource::Get()) {
        window->RefreshAllLinks();
    }
    return true;
}

std::string ClientZoneDataManager::DescribeLoad() const {
    // The fixed text takes 70 characters and four 64-bit counts at most 20 digits each, so the
    // longest line is 150 characters and fits with its terminator.
    char text[160];
    std::snprintf(text, sizeof text,
                  "Zone data loaded: %zu zones, %zu buildings, %zu building links, %zu warpgate "
                  "links",
                  GetZoneList().size(), GetBuildingList().size(), GetBuildingLinkList().size(),
                  GetWarpgateLinks().size());
    return text;
}

// --- factories ---------------------------------------------------------------------------

std::unique_ptr<ZoneBuildingInfo> ClientZoneDataManager::CreateBuildingInfo(
    const ZoneBuildingInfo& source) {
    // Both names are localized here, when the record is made, and handed over as finished text.
    return std::make_unique<ClientBuildingInfo>(
        source, FILE_LOCAL::LocalizedName(source.GetObjectName().c_str()),
        FILE_LOCAL::LocalizedName(source.GetTypeName().c_str()), *this);
}

std::unique_ptr<ZoneBuildingLink> ClientZoneDataManager::CreateBuildingLink(
    const ZoneBuildingLink& source) {
    // The link keeps a reference to this manager for its building lookups, so it must not outlive
    // it.
    return std::make_unique<ClientBuildingLink>(source, *this);
}

std::unique_ptr<ZoneCaptureFlagInfo> ClientZoneDataManager::CreateCaptureFlagInfo(
    const ZoneCaptureFlagInfo& source) {
    return std::make_unique<ClientCaptureFlagInfo>(source);
}

std::unique_ptr<ZoneZureModuleInfo> ClientZoneDataManager::CreateZureModuleInfo(
    const ZoneZureModuleInfo& source) {
    // The player's empire is read at the moment the record is made; without a host it is 3.
    return std::make_unique<ClientZureModuleInfo>(source, GetPlayerEmpire());
}

// --- queries -----------------------------------------------------------------------------

ClientBuildingInfo* ClientZoneDataManager::FindClientBuilding(uint32_t zone, uint32_t guid) const {
    return ClientInfoOf(FindBuildingInfo(zone, guid));
}

const std::u16string& ClientZoneDataManager::GetBuildingName(uint32_t zone, uint32_t guid) const {
    // The result is a reference, so an unknown building needs an empty string that outlives the
    // call. A reference to a real name is good only as long as its building record.
    static const std::u16string kEmpty;
    const ClientBuildingInfo* building = FindClientBuilding(zone, guid);
    return building != nullptr ? building->GetDisplayName() : kEmpty;
}

int32_t ClientZoneDataManager::GetPlayerEmpire() const {
    return mHost != nullptr ? mHost->GetPlayerEmpire() : 3;
}

uint32_t ClientZoneDataManager::GetCurrentZone() {
    return mHost != nullptr ? mHost->GetCurrentZone() : 0;
}

int32_t ClientZoneDataManager::GetContinentLockEmpire(uint32_t zone) const {
    const ZoneDataRecord* record = FindZone(zone);
    // An unknown zone reads the same as one that no empire holds.
    return record != nullptr ? record->holdingEmpire : 3;
}

int32_t ClientZoneDataManager::CountCapturableFacilities(uint32_t zone) const {
    const auto z = static_cast<int32_t>(zone);
    const ZoneDataRecord* record = FindZone(zone);
    // Sanctuaries and virtual training zones count as having none, whatever buildings their
    // records list.
    if (record == nullptr || IsSanctuaryZone(z) || IsVirtualTrainingZone(z)) {
        return 0;
    }
    int32_t count = 0;
    for (const ZoneBuildingInfo* building : record->buildings) {
        count += buildingtypes::IsCapturable(building->GetBuildingType()) ? 1 : 0;
    }
    return count;
}

bool ClientZoneDataManager::IsZoneClosedWithTimer(uint32_t zone) const {
    const ZoneDataRecord* record = FindZone(zone);
    // A zone that is inactive with no time left does not count. GetZoneTimerRemaining, by
    // contrast, gives the time whether or not the zone is active.
    return record != nullptr && !record->active && record->GetActiveTimeLeft() > 0;
}

uint32_t ClientZoneDataManager::GetZoneTimerRemaining(uint32_t zone) const {
    const ZoneDataRecord* record = FindZone(zone);
    return record != nullptr ? record->GetActiveTimeLeft() : 0;
}

int32_t ClientZoneDataManager::GetTotalPopulation() const {
    int32_t total = 0;
    for (const ZoneDataRecord* record : GetZoneList()) {
        for (int32_t count : record->empirePopulations) {
            total += count;
        }
    }
    return total;
}

void ClientZoneDataManager::GetEmpirePopulations(int32_t out[4]) const {
    // The caller's array must have room for four counts. It is cleared first because the loop adds
    // to it.
    std::fill(out, out + 4, 0);
    for (const ZoneDataRecord* record : GetZoneList()) {
        for (int i = 0; i < 4; ++i) {
            out[i] += record->empirePopulations[i];
        }
    }
}

bool ClientZoneDataManager::IsPopulationSensorTriggered(uint32_t zone) const {
    const auto z = static_cast<int32_t>(zone);
    const int32_t empire = GetPlayerEmpire();
    // The player's own sanctuary always triggers the sensor and any other sanctuary never does.
    // The range test keeps empire 3, a player without an empire, away from the sanctuary lookup.
    if (empire >= 0 && empire < 3 && GetSanctuaryZone(empire) == z) {
        return true;
    }
    if (IsSanctuaryZone(z)) {
        return false;
    }
    PropertiesManager* properties = GetPropertiesManager();
    const GameProperties* game = properties != nullptr ? properties->GetGameProperties() : nullptr;
    if (game == nullptr) {
        return false;
    }
    int32_t populations[4] = {0, 0, 0, 0};
    GetZonePopulation(zone, populations);
    const int32_t p = populations[0] + populations[1] + populations[2] + populations[3];
    int32_t total = GetTotalPopulation();
    // With nobody online the division would be 0 by 0; a total of 1 makes the share 0 instead.
    total = total == 0 ? 1 : total;
    // The share is a fraction, not a number out of a hundred: 30 players of 120 give 0.25.
    // Reaching either the share or the head count is enough, with separate thresholds for caverns
    // and for other zones.
    const float share = static_cast<float>(p) / static_cast<float>(total);
    if (IsCavernZone(z)) {
        return share >= game->populationSensorCavernThresholdPercentage ||
               p >= static_cast<int32_t>(game->populationSensorCavernThresholdCount);
    }
    return share >= game->populationSensorContinentThresholdPercentage ||
           p >= static_cast<int32_t>(game->populationSensorContinentThresholdCount);
}

const HotSpotInfo* ClientZoneDataManager::FindHotSpotInfo(uint32_t zone) const {
    const auto it = mHotSpotsByZone.find(zone);
    return it != mHotSpotsByZone.end() ? it->second.get() : nullptr;
}

const HotSpotRecord* ClientZoneDataManager::FindNearestHotSpot(uint32_t zone,
                                                               const float point[3]) const {
    const HotSpotInfo* info = FindHotSpotInfo(zone);
    // A point at exactly (0, 0, 0) is taken as no position and finds nothing, just like zone 0 or
    // a zone without hot spot info.
    if (zone == 0 || info == nullptr ||
        (point[0] == 0.0f && point[1] == 0.0f && point[2] == 0.0f)) {
        return nullptr;
    }
    const HotSpotRecord* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& spot : info->hotSpots) {
        const float dx = spot->x - point[0];
        const float dy = spot->y - point[1];
        const float dz = spot->strength - point[2];
        const float d = dx * dx + dy * dy + dz * dz;
        // Squared distances are enough for comparing. The first spot is always taken, so a
        // non-empty list gives a result however far away it is, and on a tie the earlier spot
        // stays. The returned record belongs to the zone's list and dies at the next ApplyHotSpots
        // for that zone or at ClearHotSpots.
        if (best == nullptr || d < bestDistance) {
            best = spot.get();
            bestDistance = d;
        }
    }
    return best;
}

int32_t ClientZoneDataManager::FindNearestZiplineBuilding(const float point[3],
                                                          uint32_t zone) const {
    constexpr float kLimit = 2000.0f;
    const OwningVector<ZoneBuildingInfo>* buildings = GetZoneBuildings(zone);
    if (buildings == nullptr) {
        return -1;
    }
    int32_t best = -1;
    // The limit is compared with a squared distance, so it reaches about 44.7 units. A cavern
    // building 40 units away gives 1600 and qualifies; one 50 units away gives 2500 and does not.
    // With none in reach the result is -1.
    float bestDistance = kLimit;
    for (const ZoneBuildingInfo* building : *buildings) {
        if (!buildingtypes::IsCavernBuilding(building->GetBuildingType())) {
            continue;
        }
        const float* p = building->GetPosition();
        const float dx = p[0] - point[0];
        const float dy = p[1] - point[1];
        const float dz = p[2] - point[2];
        const float d = dx * dx + dy * dy + dz * dz;
        if (d < bestDistance) {
            best = building->GetGuid();
            bestDistance = d;
        }
    }
    return best;
}

// --- warpgate link colours --------------------------------------------------------------

void ClientZoneDataManager::AssignWarpgateLinkColors() {
    // Works in two passes. The first gives fixed colours to sanctuary, cavern and same-map links
    // and sets the rest to 0; the second hands palette colours to those still at 0. Since the
    // first pass resets every link, the method can be run again at any time, and the same links in
    // the same order get the same colours.
    const auto factionColor = [](int32_t faction) -> uint32_t {
        switch (faction) {
            case 0:
                return 0xFFFF3030u;
            case 1:
                return 0xFF3030FFu;
            case 2:
                return 0xFFFF00FFu;
            default:
                return 0xFF000000u;
        }
    };
    for (ZoneWarpgateLink* link : GetWarpgateLinks()) {
        const auto a = static_cast<int32_t>(link->firstZone);
        const auto b = static_cast<int32_t>(link->secondZone);
        // The order of the tests is the order of precedence: a link between a sanctuary and a
        // cavern takes the faction colour. If both ends are sanctuaries, the first zone decides.
        if (IsSanctuaryZone(a) || IsSanctuaryZone(b)) {
            link->displayColor = factionColor(GetZoneFaction(IsSanctuaryZone(a) ? a : b));
        } else if (IsCavernZone(a) || IsCavernZone(b)) {
            link->displayColor = kCavernLinkColor;
        } else if (GetZoneMapDataId(a) == GetZoneMapDataId(b)) {
            link->displayColor = kSameMapLinkColor;
        } else {
            // Zero marks the link as open for the palette pass below, and also clears a palette
            // colour from an earlier run.
            link->displayColor = 0;
        }
    }
    // The rest: links at one map-data id never share a palette colour.
    std::vector<int32_t> ids;
    // For each map-data id, a mask of the palette entries its links already use, bit i standing
    // for kLinkPalette[i].
    std::map<int32_t, uint32_t> used;
    for (int32_t id : GetZoneMapDataIdList()) {
        bool skip = false;
        for (int32_t zone : GetZoneNumberList()) {
            // One sanctuary or cavern zone is enough to keep the whole map-data id out of the
            // palette pass.
            if (GetZoneMapDataId(zone) == id && (IsSanctuaryZone(zone) || IsCavernZone(zone))) {
                skip = true;
            }
        }
        if (!skip) {
            ids.push_back(id);
            // The entry has to exist even with no colour used, because the lookup of the far end
            // below treats a missing id as excluded.
            used[id] = 0;
        }
    }
    for (int32_t x : ids) {
        for (ZoneWarpgateLink* link : GetWarpgateLinks()) {
            const int32_t idA = GetZoneMapDataId(static_cast<int32_t>(link->firstZone));
            const int32_t idB = GetZoneMapDataId(static_cast<int32_t>(link->secondZone));
            // The colour test also keeps a link from being coloured twice, since the outer loop
            // meets it once from each of its two ids.
            if ((idA != x && idB != x) || idA == idB || link->displayColor != 0) {
                continue;
            }
            const int32_t y = idA == x ? idB : idA;
            const auto other = used.find(y);
            if (other == used.end()) {
                continue;
            }
            // Takes the lowest entry free at both ends. If x has used 00001 and y 00010, entries 0
            // and 1 are barred, so the link gets kLinkPalette[2] and the masks become 00101 and
            // 00110. When no entry is free at both ends the link keeps 0.
            for (uint32_t i = 0; i < 5; ++i) {
                const uint32_t bit = 1u << i;
                if ((used[x] & bit) == 0 && (other->second & bit) == 0) {
                    link->displayColor = kLinkPalette[i];
                    used[x] |= bit;
                    other->second |= bit;
                    break;
                }
            }
        }
    }
}

// --- hot spots ---------------------------------------------------------------------------

bool ClientZoneDataManager::GenerateHotSpotInformation() {
    for (int32_t zone : GetZoneNumberList()) {
        // Orbital stations and zones with map-data id 0 get no entry, so hot spot lookups and
        // updates for them find nothing.
        if (IsOrbitalStationZone(zone) || GetZoneMapDataId(zone) == 0) {
            continue;
        }
        const auto number = static_cast<uint32_t>(zone);
        auto info = std::make_unique<HotSpotInfo>();
        info->zone = number;
        // The plain pointer is taken before the move, which leaves info empty. The map owns the
        // object; mHotSpotInfos only lists it for walking through.
        HotSpotInfo* kept = info.get();
        // A zone that already has an entry makes emplace refuse, and that fails the whole load.
        // For the same reason this cannot run twice over a filled map.
        if (!mHotSpotsByZone.emplace(number, std::move(info)).second) {
            klog::Error("ClientZoneDataManager", "GenerateHotSpotInformation",
                        "Couldn't add hot spot info to map for zone '%u'", number);
            return false;
        }
        mHotSpotInfos.push_back(kept);
    }
    return true;
}

void ClientZoneDataManager::ApplyHotSpots(const HotSpotUpdateMessage& message) {
    // Updates never create entries: a message for a zone that GenerateHotSpotInformation passed
    // over is dropped.
    const auto it = mHotSpotsByZone.find(message.GetZoneId());
    if (it == mHotSpotsByZone.end()) {
        return;
    }
    HotSpotInfo& info = *it->second;
    // A message carries the zone's full set, so the old spots are replaced rather than merged, and
    // an empty message clears the zone. Pointers got from FindNearestHotSpot for this zone are
    // dead from here on.
    info.hotSpots.clear();
    for (const HotSpot& spot : message.GetSpots()) {
        auto record = std::make_unique<HotSpotRecord>();
        record->x = spot.mX;
        record->y = spot.mY;
        record->strength = spot.mValue;
        record->zone = info.zone;
        info.hotSpots.push_back(std::move(record));
    }
    // Only the low four bits of the kind are kept, so 0x13 is stored as 3.
    info.updateValue = message.GetKind() & 0xF;
    RebuildHotSpotOverlays(true);
}

void ClientZoneDataManager::ClearHotSpots() {
    // Empties the lists but keeps the per-zone entries, which ApplyHotSpots needs to find. Unlike
    // there, the overlays are not rebuilt at once; the change is only flagged.
    for (HotSpotInfo* info : mHotSpotInfos) {
        info->hotSpots.clear();
    }
    mHotSpotsChanged = true;
}

// --- the steps after the messages ---------------------------------------------------

void ClientZoneDataManager::OnBuildingUpdated(ZoneBuildingInfo& building,
                                              const BuildingUpdateNotes& notes) {
    // The steps below build on each other: the record's benefit mask and dome are settled first,
    // and only then are they copied to the live building and shown by the links.
    auto* client = ClientInfoOf(&building);
    if (client == nullptr) {
        return;
    }
    client->SetSpawnTubesAvailable(notes.spawnTubesAvailable);
    // The derived benefit bits read the module masks and timers, which the
    // update stores after the benefit mask.
    client->SetBenefitMask(client->GetBenefitMask() & 0x1Fu);
    if (client->IsCtfBuilding()) {
        client->SetDome(notes.domeBit);
        RefreshAllBuildingTexts();
    }
    // Live objects are looked for only when the update concerns the current zone. The host test
    // belongs here because ApplyToLiveBuilding uses the host unchecked.
    if (notes.currentZone && mHost != nullptr) {
        ApplyToLiveBuilding(*client);
    }
    // A capture-the-flag building has its links refreshed at every update, even when its link
    // state is unchanged; other buildings only when it changed.
    if (notes.linkStateChanged) {
        RefreshBuildingLinks(*client, true);
    } else if (client->IsCtfBuilding()) {
        RefreshBuildingLinks(*client, false);
    }
}

void ClientZoneDataManager::ApplyToLiveBuilding(const ClientBuildingInfo& building) {
    // The zone data can know a building that has no live object, or the guid may belong to some
    // other kind of object; either way there is nothing to update.
    auto* live = As<Building>(mHost->FindMapObject(building.GetGuid()));
    if (live == nullptr) {
        return;
    }
    live->SetBenefitFlags(building.GetBenefitMask());
    // Benefit flags go to any live building, the module state below only to facilities.
    if (!live->IsFacility()) {
        return;
    }
    live->SetModuleMask(building.GetCavernLockModules());
    // Goes through every module type and not just the set ones, so modules that the record no
    // longer has are taken off the live building.
    for (uint32_t type = 0; type < ZoneBuildingInfo::kModuleTypeCount; ++type) {
        if (building.HasModuleTimer(type)) {
            // An expired timer can be negative, and converting it straight to unsigned would give
            // a huge time: -5 would become 4294967291. It is passed as 0 instead.
            const int32_t left = building.GetModuleTimeLeft(type);
            live->AddZureModule(static_cast<int32_t>(type),
                                left > 0 ? static_cast<uint32_t>(left) : 0u);
        } else {
            live->RemoveZureModule(static_cast<int32_t>(type));
        }
    }
}

void ClientZoneDataManager::OnContinentLockChanged(uint32_t zone, int32_t empire) {
    if (MapLayerSource* window = MapLayerSource::Get()) {
        window->RefreshZoneStatus(zone);
    }
    // The map is refreshed for every change, but a continent going back to no empire is not
    // announced in chat.
    if (empire == 3 || mHost == nullptr) {
        return;
    }
    const std::u16string format = FILE_LOCAL::Localize("@ContinentLockMessage");
    const std::u16string empireName = FILE_LOCAL::Localize(EmpireNameKey(empire));
    const std::u16string zoneName =
        FILE_LOCAL::LocalizedName(GetZoneCode(static_cast<int32_t>(zone)));
    std::u16string text;
    // The localized format receives the empire's name first and the zone's second, so a
    // translation has to use them in that order.
    FormatText(text, format.c_str(), empireName.c_str(), zoneName.c_str());
    ChatMsg message;
    message.mChatType = kContinentLockChatType;
    message.SetWideText(text);
    mHost->DisplayIncomingChat(message);
}

void ClientZoneDataManager::OnZonePopulation(uint32_t zone) {
    if (MapLayerSource* window = MapLayerSource::Get()) {
        window->RefreshZoneStatus(zone);
    }
}

void ClientZoneDataManager::OnCaptureFlags(uint32_t zone) {
    const OwningVector<ZoneBuildingLink>* links = GetZoneLinks(zone);
    const OwningVector<ZoneCaptureFlagInfo>* flags = GetZoneCaptureFlags(zone);
    if (links == nullptr) {
        return;
    }
    // Goes through all links of the zone, not just those with a flag, so that links a flag has
    // left are switched off. A zone without a flag list switches every link off.
    for (ZoneBuildingLink* link : *links) {
        bool on = false;
        if (flags != nullptr) {
            for (const ZoneCaptureFlagInfo* flag : *flags) {
                // A flag may run along the link in either direction: one from 7 to 9 also matches
                // a link stored as 9 to 7.
                on = on ||
                     (flag->GetFirstGuid() == link->firstGuid &&
                      flag->GetSecondGuid() == link->secondGuid) ||
                     (flag->GetFirstGuid() == link->secondGuid &&
                      flag->GetSecondGuid() == link->firstGuid);
            }
        }
        if (auto* client = ClientLinkOf(link)) {
            // Called for unchanged links too, which costs little as SetCaptureFlagRoute returns at
            // once when the state is the same.
            client->SetCaptureFlagRoute(on);
        }
    }
}

void ClientZoneDataManager::OnBroadcastWarpgate(ZoneBuildingInfo& building) {
    if (auto* client = ClientInfoOf(&building)) {
        client->RefreshOwnerDisplay();
        client->RefreshNameLabel();
        client->RefreshWarpgateRing();
    }
}

void ClientZoneDataManager::OnWarpgateLinksOverridden() {
    // An override replaces links with new, uncoloured ones.  The map window
    // rebuilds its global-view links when it exists.
    AssignWarpgateLinkColors();
    // Must follow the colouring, so that the window picks up the new links with their colours set.
    if (MapLayerSource* window = MapLayerSource::Get()) {
        window->RefreshAllLinks();
    }
}

void ClientZoneDataManager::OnZoneStateChanged(uint32_t zone) {
    if (MapLayerSource* window = MapLayerSource::Get()) {
        window->RefreshZoneStatus(zone);
    }
    // A changed state remakes the cavern links, uncoloured.
    AssignWarpgateLinkColors();
    // Comes after the colouring for the same reason as in OnWarpgateLinksOverridden: the redrawn
    // links should find their colours in place.
    if (MapLayerSource* window = MapLayerSource::Get()) {
        window->RefreshClusterLinks();
    }
    if (mHost != nullptr) {
        mHost->RefreshWarpgates();
    }
    RefreshAllBuildingTexts();
    // Every zone's links are recoloured, not just this one's: a link ending at a warpgate takes
    // its colour from whether both its own zone and the far zone are active.
    RefreshAllLinkColors();
}
