#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

namespace engine3d {
class Engine3d;
}
class DamageFeedbackMessage;
class GameObject;
class KorvaneGame;
class GameProperties;
class MapObjectSource;
class MapContents;
class MissionActionMessage;
class PhysicsSession;

// What the game session asks of the engine front and the world subsystems
// around it (terrain and water, paths and zip lines, weather, physics,
// missions, the deferred command queue).  Each operation defaults to the
// behaviour of a client without that subsystem, so the start-up program and
// tests override only what exists.
class DeferredCommandQueue;

class GameWorldHost {
public:
    virtual ~GameWorldHost() = default;

    // The session that takes this world host (null when it lets it go): the
    // host's calls reach that session's processors and timed events.
    virtual void SetSession(KorvaneGame* session) { (void)session; }

    // The loaded map's side of the map-object step (its object trees, its
    // script objects, where created objects keep their engine objects) and
    // the engine those trees belong to; null without a loaded map.
    virtual MapObjectSource* GetMapObjectSource() { return nullptr; }
    virtual engine3d::Engine3d* GetEngine() { return nullptr; }
    // The frame's deferred command queue the client objects fill; null
    // without an engine world.
    virtual DeferredCommandQueue* GetFrameQueue() { return nullptr; }
    // Terrain page cache, water map, the path manager's buildings and the
    // map's zip lines (with the game-wide properties, null without them),
    // once the map and its objects are in place.
    virtual void PrepareMapWorld(const std::string& mapName,
                                 const std::vector<GameObject*>& buildings,
                                 const GameProperties* properties) {
        (void)mapName, (void)buildings, (void)properties;
    }
    // "timeofday" of the map's resource record; empty when it has none.
    virtual std::string GetMapTimeOfDay(const std::string& mapName) {
        (void)mapName;
        return std::string();
    }
    virtual void SelectTimeOfDay(const std::string& name) { (void)name; }
    // The zone's building records (owner, facility state, timers) applied to
    // the buildings of the loaded map.
    virtual void ApplyZoneBuildings(int32_t zone) { (void)zone; }

    // Point n of the path manager's path; false when it has no such path or
    // point.
    virtual bool GetPathPoint(int32_t path, int32_t index, Vector3d& point) {
        (void)path, (void)index, (void)point;
        return false;
    }

    // Whether the zone lets an uplink device call in strikes.
    virtual bool ZoneAllowsUplinks(int32_t zone) {
        (void)zone;
        return true;
    }

    // How many neutral bases the player's side holds.
    virtual int32_t GetNeutralBasesHeld() { return 0; }

    // Per frame.
    virtual void ExpireTransientObjects() {}
    virtual void RunEngineTimers() {}
    virtual void FlushDeferredCommands() {}
    // The world is forgotten: the queued requests are dropped (their
    // releases still performed).
    virtual void ResetDeferredCommands() {}
    virtual void StepPhysics(float dt) { (void)dt; }
    // The physics' debug drawing of its fixed models for this frame.
    virtual void DrawPhysicsDebug() {}
    // The weather learns whether the player is indoors.
    virtual void SetWeatherIndoors(bool indoors) { (void)indoors; }
    virtual void ResetWeather() {}
    // True with the water surface's height above (x, y).
    virtual bool GetWaterLevel(float x, float y, float& level) {
        (void)x, (void)y, (void)level;
        return false;
    }

    // The terrain surface at the point is a base's ground.
    virtual bool IsBaseSurface(const Vector3d& position) {
        (void)position;
        return false;
    }

    // Missions.
    virtual void StepMissions(float dt) { (void)dt; }
    virtual void UpdateActiveMission() {}
    virtual void StopMission() {}
    // The running mission locks the warpgates (its state bit 2).
    virtual bool IsWarpgateLockedByMission() { return false; }

    // The world is left: the chat manager's per-world state and the squad
    // definitions start again (the hub's own managers reset themselves).
    virtual void ResetSocialState() {}
    // Every waypoint marker in the world goes with the world (the squad
    // handler's frame pass puts back those of the next one).
    virtual void RemoveWaypointMarkers() {}

    // The engine's light setup by name (empty: the map's own).
    virtual std::string GetLightSetup() { return std::string(); }
    virtual void SetLightSetup(const std::string& name) { (void)name; }

    // Voice chat's push-to-talk.
    virtual void SetVoiceSending(bool on) { (void)on; }

    // --- physics, outfits, deployables and nearby objects ----------------------
    // The session hands itself to the physics (at its start-up), and the
    // physics starts afresh right after the object manager was reset.
    virtual void SetPhysicsSession(PhysicsSession* session) { (void)session; }
    virtual void ResetPhysics() {}
    // Every physics instance is refreshed (a door opened or closed).
    virtual void RefreshPhysicsInstances() {}
    // The deployables processor's per-frame check, and its start afresh
    // when the world is reset.
    virtual void CheckDeployables() {}
    virtual void ResetDeployables() {}
    // One scan of the nearby-object processor; and the avatar it scans for.
    virtual void ScanNearbyObjects() {}
    virtual void SetNearbyAvatar(GameObject* avatar) { (void)avatar; }
    virtual void ResetNearbyObjects() {}
    // --- world events: sounds, squads' voice, missions, building names ---------
    // A positional sound request on the deferred command queue (kind 0, value
    // 1); false when the queue is full and the request was dropped.
    virtual bool QueuePositionalSound(const std::string& name, const Vector3d& position,
                                      float range, float volume, int32_t last) {
        (void)name, (void)position, (void)range, (void)volume, (void)last;
        return false;
    }
    // The squad handler's voice: clear its flag 0x10 and connect to the
    // squad's voice host (when the squad is found), or stop the voice client.
    virtual void ConnectSquadVoice() {}
    virtual void StopSquadVoice() {}
    // The running mission sees a damage feedback message first.
    virtual void ShowMissionDamageFeedback(const DamageFeedbackMessage& message) { (void)message; }
    // The name of the zone's building the object stands in; empty for none.
    virtual std::string GetBuildingName(int32_t zone, GameObject& object) {
        (void)zone, (void)object;
        return std::string();
    }
    // --- world events and small helpers -------------------------------------------
    // The zip-line manager's view of the player (centre, radius, flag).
    virtual void SetZipLineProximity(const Vector3d& center, float radius, bool flag) {
        (void)center, (void)radius, (void)flag;
    }
    // Whether an asset of the name opens in the pack file system.
    virtual bool AssetExists(const std::string& name) {
        (void)name;
        return false;
    }
    // The running mission sees a mission action before the game.
    virtual void PassMissionAction(const MissionActionMessage& message) { (void)message; }
    // Zone, warp and effect events.  An effect request of the deferred
    // command queue in the mode; false when the queue is full.
    virtual bool QueueEffect(const std::string& name, const Vector3d& position,
                             const std::array<int32_t, 3>& angles, int32_t mode) {
        (void)name, (void)position, (void)angles, (void)mode;
        return false;
    }
    // A 3-D sound request at the point; false when the queue is full.
    virtual bool QueueSound3D(const std::string& name, const Vector3d& position) {
        (void)name, (void)position;
        return false;
    }
    // The ground height below (x, y) probing down from z; false without ground.
    virtual bool ProbeGround(float x, float y, float z, float& ground) {
        (void)x, (void)y, (void)z, (void)ground;
        return false;
    }
    // A lasting effect at the point (0: none made), its place while the
    // engine knows it, and its end.
    virtual uint32_t CreateEffect(const std::string& name, const Vector3d& position) {
        (void)name, (void)position;
        return 0;
    }
    virtual bool GetEffectPosition(uint32_t effect, Vector3d& position) {
        (void)effect, (void)position;
        return false;
    }
    virtual void ReleaseEffect(uint32_t effect) { (void)effect; }
    // A one-shot effect (a decal) at the point.
    virtual void PlayEffect(const std::string& name, const Vector3d& position) {
        (void)name, (void)position;
    }
    // Starts the shaking and its sound; the hub hears its end through
    // OnEarthquakeFinished.
    virtual void StartEarthquake(int32_t magnitude, uint32_t duration, float volume, float fadeIn,
                                 float fadeOut) {
        (void)magnitude, (void)duration, (void)volume, (void)fadeIn, (void)fadeOut;
    }
    // The running earthquake's frame step (its volume and rumble at the
    // listener), after the session's world sounds while there is a player.
    virtual void UpdateEarthquake(float dt, const Vector3d& listener) { (void)dt, (void)listener; }
    // The engine front's camera position; false without a camera.
    virtual bool GetCameraPosition(Vector3d& position) {
        (void)position;
        return false;
    }
    // The camera's eye and unit forward direction; false without a camera.
    virtual bool GetCameraPose(Vector3d& position, Vector3d& forward) {
        (void)position, (void)forward;
        return false;
    }
    // The chain-lash weapon type's sound and chain effect; false when the
    // type has no record.
    virtual bool GetChainLashEffects(uint32_t weaponType, std::string& sound, std::string& effect) {
        (void)weaponType, (void)sound, (void)effect;
        return false;
    }
    // The zip-line manager records the action for the line.
    virtual void RecordZipLine(int32_t line, uint32_t action) { (void)line, (void)action; }
    // The warpgate link with (zone, gate guid) at one end: the zone at its
    // other end.  False without a link.
    virtual bool FindWarpgateLinkEnd(int32_t zone, uint16_t gateGuid, int32_t& otherZone) {
        (void)zone, (void)gateGuid, (void)otherZone;
        return false;
    }
    virtual bool IsZoneActive(int32_t zone) { return (void)zone, false; }
    // The outfit domains among the zone's buildings.
    struct OutfitDomain {
        uint32_t zone = 0;
        uint16_t guid = 0;
        float x = 0.0f;
        float y = 0.0f;
        uint16_t radius = 0;
        std::string name;
        uint32_t ownerOutfit = 0;
        int32_t empire = 3;
    };
    virtual std::vector<OutfitDomain> GetOutfitDomains(int32_t zone) {
        (void)zone;
        return {};
    }
    // The zone data forbids a drop pod at the point.
    virtual bool IsDropForbidden(int32_t zone, float x, float y) {
        (void)zone, (void)x, (void)y;
        return false;
    }
    // The drop pod's height above its landing point (vehicle height plus its
    // first mount point's offset).
    virtual float GetDropPodHeight() { return 0.0f; }
    // The client zone data has a map point for the position.
    virtual bool HasMapPoint(const Vector3d& position) {
        (void)position;
        return true;
    }
    // --- zone events: resupply and a carried ball's target ----------------------
    // The nearby-object processor's resupply step: the world server is asked
    // to refill the weapon at the resupply object when it needs it.
    virtual void OfferResupply(GameObject& weapon, GameObject& resupply) {
        (void)weapon, (void)resupply;
    }
    // The building the zone data names for the object manager's current
    // target; null for none.
    virtual GameObject* GetCurrentTargetBuilding() { return nullptr; }
    // --- map loading: billboard videos and the map's named store ----------------
    // The videos shown on in-world billboards: refreshed when the session
    // starts and when a map's objects are made, advanced each frame.
    virtual void RefreshBillboardVideos() {}
    virtual void UpdateBillboardVideos(float dt) { (void)dt; }
    // The world data's named store goes back to the empty name once a map
    // is in place.
    virtual void ResetNamedStore() {}
};
