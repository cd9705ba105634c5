#pragma once
#include <memory>

#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/view/Earthquake.h"
#include "knclient/world/map/MapManagerObjectSource.h"

namespace engine3d {
class Engine3d;
}
class BillboardVideoPlayer;
class KorvaneGame;
class SessionFace;
class MapManager;
class SoundSystem;
class Weather;

// The game session's world over the engine front: it owns the frame's
// deferred command queue, which the session's per-frame update flushes once
// all client objects have updated, and hands the map-object step the engine
// front's loaded map.
class EngineWorldHost : public GameWorldHost {
public:
    // Without a sound system, queued sounds are dropped at the flush.
    // Without a binder each created map object's client object keeps the
    // mesh state the map loader found for it.
    EngineWorldHost(engine3d::Engine3d& engine, SoundSystem* sound,
                    MapManagerObjectSource::HandleBinder binder = {});
    ~EngineWorldHost() override;

    DeferredCommandQueue& GetDeferredCommandQueue() { return queue_; }
    DeferredCommandQueue* GetFrameQueue() override { return &queue_; }

    void FlushDeferredCommands() override;
    void ResetDeferredCommands() override;
    // The session's nearby-object processor: the frame's scan, the
    // reset.
    void ScanNearbyObjects() override;
    // The session's squad handler joins its squad's voice channel
    // afresh, or stops the host program it started.
    void ConnectSquadVoice() override;
    void StopSquadVoice() override;
    void ResetNearbyObjects() override;
    // The session's deployables processor: the frame's placement
    // check, its start afresh.
    void CheckDeployables() override;
    void ResetDeployables() override;
    // The engine front's waypoint markers, all of them.
    void RemoveWaypointMarkers() override;
    // The engine's eye and the unit direction to its target.
    bool GetCameraPose(Vector3d& position, Vector3d& forward) override;
    // The frame's expiry of the overlay's timed objects.
    void ExpireTransientObjects() override;
    // The frame's physics step: the physics factory the game session took
    // (none before it exists).
    void StepPhysics(float dt) override;
    // The physics factory's debug drawing, its refresh after doors moved,
    // the session hand-over and the reset after the objects went.
    void DrawPhysicsDebug() override;
    void RefreshPhysicsInstances() override;
    void SetPhysicsSession(PhysicsSession* session) override;
    void ResetPhysics() override;
    // The engine front's map manager; null before its first map.
    MapObjectSource* GetMapObjectSource() override;
    engine3d::Engine3d* GetEngine() override { return &engine_; }
    // The process-wide world data: terrain pages, water, building paths and
    // zip lines.
    void PrepareMapWorld(const std::string& mapName, const std::vector<GameObject*>& buildings,
                         const GameProperties* properties) override;
    bool GetPathPoint(int32_t path, int32_t index, Vector3d& point) override;
    bool GetWaterLevel(float x, float y, float& level) override;
    // The frame's zip-line visuals around the player's sphere: the cables,
    // or with the flag the debug view of the lines.
    void SetZipLineProximity(const Vector3d& center, float radius, bool flag) override;
    bool IsBaseSurface(const Vector3d& position) override;
    // The terrain pages kept in memory while a map is loaded.
    static constexpr int kTerrainPages = 6;
    // Zone, warp and effect events: effect requests join the frame's queue;
    // warpgate links and zone activity come from the zone data.
    bool QueueEffect(const std::string& name, const Vector3d& position,
                     const std::array<int32_t, 3>& angles, int32_t mode) override;
    bool FindWarpgateLinkEnd(int32_t zone, uint16_t gateGuid, int32_t& otherZone) override;
    // From the client zone data: the display name (UTF-8) of the building the
    // object is, else of the first building whose sphere of influence holds
    // it; the zone's facilities as outfit domains.
    std::string GetBuildingName(int32_t zone, GameObject& object) override;
    std::vector<OutfitDomain> GetOutfitDomains(int32_t zone) override;
    bool IsZoneActive(int32_t zone) override;
    // The avatar's indoors flag is the weather's sheltered flag; leaving
    // the world stops the weather.
    void SetWeatherIndoors(bool indoors) override;
    void ResetWeather() override;
    // The process's weather unless set (tests give their own).
    void SetWeather(Weather* weather) { weather_ = weather; }
    // The game session whose processors, squads and timed events the calls
    // above reach: the one that took this host (none: the calls do nothing).
    void SetSession(KorvaneGame* session) override { session_ = session; }
    // The session that holds this host (null: none), as its parts see it.
    SessionFace* GetSession() const;
    // The session's earthquake: made with the session as its owner
    // (its shake source, and its end when the rumble has faded out) on the
    // session's timed events; stepped each frame, and deleted once over.
    void StartEarthquake(int32_t magnitude, uint32_t duration, float volume, float fadeIn,
                         float fadeOut) override;
    void UpdateEarthquake(float dt, const Vector3d& listener) override;
    Earthquake* GetEarthquake() const { return earthquake_.get(); }
    // The billboards' video manager: reset at the session's start and after
    // its map objects, stepped each frame, reset when the host goes.
    void RefreshBillboardVideos() override;
    void UpdateBillboardVideos(float dt) override;

private:
    // The session seen as the earthquake's owner.
    class SessionQuakeOwner : public EarthquakeCallback {
    public:
        explicit SessionQuakeOwner(KorvaneGame& game) : game_(game) {}
        bool GetPosition(Vector3d& out) override;
        void Finished() override;
        bool IsFinished() const { return finished_; }
        KorvaneGame& Game() const { return game_; }

    private:
        KorvaneGame& game_;
        bool finished_ = false;
    };

    engine3d::Engine3d& engine_;
    SoundSystem* sound_;
    DeferredCommandQueue queue_;
    MapManagerObjectSource::HandleBinder binder_;
    Weather* weather_ = nullptr;
    KorvaneGame* session_ = nullptr;
    // Rebuilt whenever the engine front's map manager changes.
    const MapManager* sourceManager_ = nullptr;
    std::unique_ptr<MapManagerObjectSource> source_;
    // Declared before the earthquake, which refers to it.
    std::unique_ptr<SessionQuakeOwner> quakeOwner_;
    std::unique_ptr<Earthquake> earthquake_;
    std::unique_ptr<BillboardVideoPlayer> videos_;
};
