#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Vector3d.h"

class GameObject;
class MapContents;

// What the game session asks of the engine front and the world subsystems
// around it (terrain and water, paths and zip lines, weather, physics,
// missions, the deferred command queue).  Each operation defaults to the
// behaviour of a client without that subsystem, so the start-up program and
// tests override only what exists.
class GameWorldHost {
public:
    virtual ~GameWorldHost() = default;

    // The loaded map's objects as the engine placed them; null when the map
    // has none.
    virtual const MapContents* GetMapObjects() { return nullptr; }
    // Terrain page cache, water map, the path manager's buildings and the
    // map's zip lines, once the map and its objects are in place.
    virtual void PrepareMapWorld(const std::string& mapName,
                                 const std::vector<GameObject*>& buildings) {
        (void)mapName, (void)buildings;
    }
    // Offline only: the map's vehicle pads and orbital shuttles.
    virtual void AttachOfflineMapObjects(const std::string& mapName) { (void)mapName; }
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

    // Missions.
    virtual void StepMissions(float dt) { (void)dt; }
    virtual void UpdateActiveMission() {}
    virtual void StopMission() {}

    // The world is left: the chat manager's per-world state, the squad
    // definitions and handler, the outfit and the battle plans start again.
    virtual void ResetSocialState() {}

    // The engine's light setup by name (empty: the map's own).
    virtual std::string GetLightSetup() { return std::string(); }
    virtual void SetLightSetup(const std::string& name) { (void)name; }

    // Voice chat's push-to-talk.
    virtual void SetVoiceSending(bool on) { (void)on; }
};
