#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "knclient/map/HotSpotInfo.h"
#include "knclient/session/ZoneDataMessageApplier.h"
#include "knshare/zones/ZoneDataManager.h"

class ClientBuildingInfo;
class ZoneDataHost;

// The client's copy of the static and live data of every zone: the shared
// zone data with client records (buildings, links, capture flags, Zure
// modules) made through the record factories, plus hot spots, warpgate link
// colours and the steps that follow the server's zone messages (chat lines,
// link colours, map refreshes).  One per process, made by the game session
// at its start and destroyed with it; Instance() is the shared zone data's
// instance seen as the client's.
class ClientZoneDataManager : public ZoneDataManager, public ZoneDataFollowUps {
public:
    static constexpr uint32_t kZiplineColor = 0xD0FFFF80u;
    static constexpr uint32_t kCavernLinkColor = 0xFF25E23Du;
    static constexpr uint32_t kSameMapLinkColor = 0xFF5DBAC1u;
    static constexpr uint32_t kLinkPalette[5] = {0xFFFFC001u, 0xFF01DDFDu, 0xFFFC9484u, 0xFFFF8040u,
                                                 0xFF008000u};
    static constexpr uint32_t kContinentLockChatType = 227;

    explicit ClientZoneDataManager(ZoneDataHost* host);
    ~ClientZoneDataManager() override;

    // --- lifetime -------------------------------------------------------------------------
    static ClientZoneDataManager* Instance();
    // Makes, stores and initialises the manager; a failure is logged at
    // level 20000 and leaves none.
    [[nodiscard]] static bool CreateSingleton(ZoneDataHost* host);
    static void DestroySingleton();
    // The shared zone data's loads, then link colours and hot spots; stops
    // at the first failure (logged).
    [[nodiscard]] virtual bool Initialize();
    using ZoneDataManager::Initialize;
    // One line of what the load brought: zones, buildings, building links
    // and warpgate links.
    std::string DescribeLoad() const;

    // --- the record factories -----------------------------------------------------------
    std::unique_ptr<ZoneBuildingInfo> CreateBuildingInfo(const ZoneBuildingInfo& source) override;
    std::unique_ptr<ZoneBuildingLink> CreateBuildingLink(const ZoneBuildingLink& source) override;
    std::unique_ptr<ZoneCaptureFlagInfo> CreateCaptureFlagInfo(
        const ZoneCaptureFlagInfo& source) override;
    std::unique_ptr<ZoneZureModuleInfo> CreateZureModuleInfo(
        const ZoneZureModuleInfo& source) override;

    // --- queries -----------------------------------------------------------------------------
    // Empty when no record matches.
    const std::u16string& GetBuildingName(uint32_t zone, uint32_t guid) const;
    int32_t GetContinentLockEmpire(uint32_t zone) const;
    int32_t CountCapturableFacilities(uint32_t zone) const;
    bool IsZoneClosedWithTimer(uint32_t zone) const;
    uint32_t GetZoneTimerRemaining(uint32_t zone) const;
    int32_t GetTotalPopulation() const;
    void GetEmpirePopulations(int32_t out[4]) const;
    bool IsPopulationSensorTriggered(uint32_t zone) const;
    const HotSpotRecord* FindNearestHotSpot(uint32_t zone, const float point[3]) const;
    const HotSpotInfo* FindHotSpotInfo(uint32_t zone) const;
    static uint32_t GetZiplineColor(bool highlighted) {
        return highlighted ? 0xFFFFFFFFu : kZiplineColor;
    }
    static uint32_t GetCavernLinkColor() { return kCavernLinkColor; }
    // -1 when no zip-line building lies nearer than squared distance 2000.
    virtual int32_t FindNearestZiplineBuilding(const float point[3], uint32_t zone) const;
    ClientBuildingInfo* FindClientBuilding(uint32_t zone, uint32_t guid) const;

    // --- map overlays ------------------------------------------------------------------
    void CreateGlobalMapOverlays();
    void CreateZoneOverlays(uint32_t zone);
    void DestroyZoneOverlays(uint32_t zone);
    // Every record's overlays; the map window calls it before its trees go.
    void DestroyMapOverlays();
    void RefreshAllBuildingTexts();
    void RefreshAllLinkColors();
    void RebuildHotSpotOverlays(bool force);
    void ClearHotSpots();
    // The building's links: the dome flag passed on (CTF buildings), and
    // with recolour their colours (and those at a far warpgate's building).
    void RefreshBuildingLinks(const ClientBuildingInfo& building, bool recolour);
    virtual bool LoadZiplineInfo();
    virtual bool LoadZoneZiplineInfo(uint32_t zone);

    // --- the steps after the server's messages are stored --------------------------
    void ApplyHotSpots(const HotSpotUpdateMessage& message) override;
    void OnBuildingUpdated(ZoneBuildingInfo& building, const BuildingUpdateNotes& notes) override;
    void OnContinentLockChanged(uint32_t zone, int32_t empire) override;
    void OnZonePopulation(uint32_t zone) override;
    void OnCaptureFlags(uint32_t zone) override;
    void OnBroadcastWarpgate(ZoneBuildingInfo& building) override;
    void OnWarpgateLinksOverridden() override;
    void OnZoneStateChanged(uint32_t zone) override;
    uint32_t GetCurrentZone() override;

    ZoneDataHost* GetHost() const { return mHost; }
    void SetHost(ZoneDataHost* host) { mHost = host; }
    int32_t GetPlayerEmpire() const;

protected:
    // Each warpgate link's display colour from its two end zones; the rest
    // edge-coloured over the map-data ids.
    void AssignWarpgateLinkColors();
    [[nodiscard]] bool GenerateHotSpotInformation();

private:
    // The current zone's live building takes the record's benefits and,
    // for a facility, its modules and their timers.
    void ApplyToLiveBuilding(const ClientBuildingInfo& building);

    ZoneDataHost* mHost;
    std::map<uint32_t, std::unique_ptr<HotSpotInfo>> mHotSpotsByZone;
    std::vector<HotSpotInfo*> mHotSpotInfos;
    bool mHotSpotsChanged = false;
};
