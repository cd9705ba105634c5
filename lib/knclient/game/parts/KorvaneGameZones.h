#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class GameObject;
class Building;
class StringRef;

// The player's zone as it changes under him: warpgates and their queue, the
// facility he stands in and what it gives him, his outfit's domain, drop-pod
// landings, local waypoints, earthquakes and orbital strike markers.
class KorvaneGameZones {
public:
    explicit KorvaneGameZones(KorvaneGame& game) : mGame(game) {}
    KorvaneGameZones(const KorvaneGameZones&) = delete;
    KorvaneGameZones& operator=(const KorvaneGameZones&) = delete;

    static constexpr float kOutfitDomainLeaveMargin = 16.0f;
    // The drop-pod search widens by this much a round from its first radius
    // and gives up once the radius passes the map's extent.
    static constexpr int32_t kLandingSearchRadius = 300;
    static constexpr int32_t kLandingSearchStep = 100;
    static constexpr int32_t kLandingSearchLimit = 8192;
    void UpdateWarpgateDestinations();
    void UpdateCurrentFacility();
    // The facility check sets the current facility (SetCurrentFacility); its
    // destruction clears it.
    // Timed event 6 runs it every 5 s.
    void CheckOutfitDomain();
    uint32_t GetOutfitDomainZone() const { return mOutfitDomainZone; }
    uint16_t GetOutfitDomainBuilding() const { return mOutfitDomainBuilding; }
    // The point where a drop pod aimed at `point` lands; false after the
    // player was told why there is none.
    bool FindDropPodLandingPoint(int32_t zone, Vector3d& point);
    const Vector3d& GetLandingPoint() const { return mLandingPoint; }
    bool SetWaypointAtPlayer(GameObject* avatar);
    // The buildings of the class name, and of other buildings the children
    // of that class; only once the map's shuttles are placed (state bit 6).
    bool FindMapObjectsByName(StringRef className, std::vector<GameObject*>& found) const;
    // The personal waypoint on the building the player's carried ball is due
    // at, or its removal.
    void UpdateCarriedObjectWaypoint();
    static constexpr float kPadAdoptionRange = 500.0f;
    // The personal waypoint of a carried ball's target by the player's
    // empire.
    static constexpr int32_t kCarriedTargetWaypoints[3] = {53, 52, 54};
    // Facility benefit bits of the resupply and the proximity terminal.
    static constexpr uint32_t kBenefitResupply = 0x20;
    static constexpr uint32_t kBenefitProximityTerminal = 0x40;
    bool IsEarthquakeRunning() const { return mEarthquake.has_value(); }
    // Where the earthquake shakes from: false without a player or while the
    // player flies in a state the shaking would upset.
    bool GetShakeSource(int32_t kind, Vector3d* out);
    void OnEarthquakeFinished();
    void AddStrikeMarker(uint16_t guid, float x, float y);
    void RemoveStrikeMarker(uint16_t guid);
    void ClearStrikeMarkers();
    size_t GetStrikeMarkerCount() const { return mStrikeMarkers.size(); }
    // Zone, warp, effect, experience and voice events.
    struct EarthquakeRun {
        int32_t magnitude = 0;
        uint32_t duration = 0;
    };

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    // The squad handler's local waypoint in the slot at the point's x and y
    // (on the ground) in the current zone, or its removal; every local
    // waypoint the session sets goes through these two.  Nothing happens
    // without a squad handler.
    void SetLocalWaypoint(int32_t slot, const Vector3d& at);
    void ClearLocalWaypoint(int32_t slot);
    void CloseWarpQueue();
    // The strike marker of the guid goes, leaving its decal where the engine
    // still knows the marker's place.
    void DropStrikeMarker(uint16_t guid, int32_t empire);
    // What the facility the player stands in gives him: a shield charge, a
    // resupply of his weapons, the proximity terminal's service.
    void ApplyFacilityBenefits(Building& facility);
    uint32_t mOutfitDomainZone = 0;
    uint16_t mOutfitDomainBuilding = 0;
    float mDropPodHeight = -1.0f;
    Vector3d mLandingPoint;
    std::optional<EarthquakeRun> mEarthquake;
    std::map<uint16_t, uint32_t> mStrikeMarkers;
};
