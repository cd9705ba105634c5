/*
 * Carries the session's world calls to the process-wide managers (terrain, water, paths, zip
 * lines, zone data, physics, videos) and to the processors of the session given to SetSession.
 * Managers and processors are looked up again on each call, and where one may be absent the call
 * does nothing or reports failure. The host itself keeps the deferred queue, which QueueEffect
 * fills and the flush or the reset empties, the map-object source cached for one map manager, the
 * video player, and the running earthquake with its owner. StartEarthquake makes that pair, and
 * UpdateEarthquake must run each frame to step and finally delete it.
 */
#include "knclient/game/links/EngineWorldHost.h"

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/objects/NearbyObjectProcessor.h"
#include "knclient/game/session/KorvaneGame.h"

#include <utility>

#include "core/text/StringRef.h"
#include "core/text/Utf8.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/engine/WaypointRenderer.h"
#include "knclient/engine/weather/Weather.h"
#include "knclient/game/links/BillboardVideoManager.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/map/ClientBuildingInfo.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/TransientObject.h"
#include "knclient/world/KorvanePathManager.h"
#include "knclient/world/TerrainMap.h"
#include "knclient/world/WaterMap.h"
#include "knclient/world/ZipLineManager.h"
#include "knclient/world/map/MapManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneWarpgateLink.h"

// The engine is held by reference and the sound system by plain pointer; the host owns neither, so
// both must outlive it.
EngineWorldHost::EngineWorldHost(engine3d::Engine3d& engine, SoundSystem* sound,
                                 MapManagerObjectSource::HandleBinder binder)
    : engine_(engine), sound_(sound), binder_(std::move(binder)) {
    // Doors, locks and damage keys show through the mesh state the map
    // loader found for their object.
    if (!binder_) {
        binder_ = &ClientGameObject::BindMapMeshState;
    }
}

EngineWorldHost::~EngineWorldHost() {
    // The manager holds a plain pointer to videos_, which is destroyed only after this body, so it
    // has to let go of the player here first.
    if (videos_ != nullptr) {
        BillboardVideoManager& manager = BillboardVideoManager::Instance();
        manager.Reset();
        manager.SetPlayer(nullptr);
        manager.SetSoundSystem(nullptr);
    }
}

// Defined here because the header only forward-declares KorvaneGame and SessionFace, and the
// conversion between them needs the full class. A null session stays null.
SessionFace* EngineWorldHost::GetSession() const {
    return session_;
}

// The player is made once, on the first call that finds the engine with a thunk, and reused from
// then on. Until then the manager is handed a null player and UpdateBillboardVideos skips its
// step.
void EngineWorldHost::RefreshBillboardVideos() {
    BillboardVideoManager& manager = BillboardVideoManager::Instance();
    if (videos_ == nullptr && engine_.GetThunk() != nullptr) {
        videos_ = std::make_unique<EngineVideoPlayer>(*engine_.GetThunk());
    }
    manager.SetPlayer(videos_.get());
    manager.SetSoundSystem(sound_);
    // Comes last, so the manager starts over with the player and sound system just set.
    manager.Reset();
}

void EngineWorldHost::UpdateBillboardVideos(float dt) {
    if (videos_ != nullptr) {
        BillboardVideoManager::Instance().Update(dt);
    }
}

// Weather::GetInstance is reached only when no weather was set, so a host given its own never
// touches the process's.
void EngineWorldHost::SetWeatherIndoors(bool indoors) {
    (weather_ != nullptr ? *weather_ : Weather::GetInstance()).SetPlayerSheltered(indoors);
}

void EngineWorldHost::ResetWeather() {
    (weather_ != nullptr ? *weather_ : Weather::GetInstance()).Stop();
}

void EngineWorldHost::ExpireTransientObjects() {
    TransientObject::ProcessExpired();
}

void EngineWorldHost::FlushDeferredCommands() {
    queue_.Flush(engine_, sound_);
}

void EngineWorldHost::ResetDeferredCommands() {
    queue_.Discard(engine_);
}

// The returned pointer belongs to the host and lasts only until a call finds the map manager
// changed or gone, so callers should ask again and not keep it.
MapObjectSource* EngineWorldHost::GetMapObjectSource() {
    KorvaneEngine* front = KorvaneEngine::Instance();
    const MapManager* manager = front != nullptr ? front->GetMapManager() : nullptr;
    if (manager == nullptr) {
        // The source was built over the manager that is now gone; clearing both members makes the
        // next map build a fresh one.
        source_.reset();
        sourceManager_ = nullptr;
        return nullptr;
    }
    if (manager != sourceManager_ || source_ == nullptr) {
        // Each object gets its state at creation too, so its Initialize
        // already sees the map's part that shows it.
        source_ = std::make_unique<MapManagerObjectSource>(
            *manager, binder_, &ClientGameObjectManager::ExpectMapMeshStateOf);
        sourceManager_ = manager;
    }
    return source_.get();
}

// Must run before path points, water levels or zip-line visuals of the new map are asked for,
// since those calls read the same process-wide managers.
void EngineWorldHost::PrepareMapWorld(const std::string& mapName,
                                      const std::vector<GameObject*>& buildings,
                                      const GameProperties* properties) {
    const StringRef name = InternName(mapName.c_str());
    // A map without terrain or water data loads as flat and dry; both log
    // what they refused.
    (void)TerrainMap::Get().Load(mapName.c_str(), kTerrainPages);
    (void)WaterMap::Get().Load(name);
    KorvanePathManager::GetInstance().BuildBuildingPaths(buildings);
    ZipLineManager& zipLines = ZipLineManager::GetInstance();
    // The lines are loaded before the properties are applied, so that the properties meet this
    // map's lines and not the previous map's.
    zipLines.LoadMap(name);
    zipLines.ApplyGameProperties(properties);
}

bool EngineWorldHost::GetPathPoint(int32_t path, int32_t index, Vector3d& point) {
    return KorvanePathManager::GetInstance().GetPathPoint(path, index, point);
}

void EngineWorldHost::SetZipLineProximity(const Vector3d& center, float radius, bool flag) {
    ZipLineManager::GetInstance().UpdateVisuals(center, radius, flag);
}

// The query point has height 0, as callers give only a place on the map. Which water layer
// answered is dropped.
bool EngineWorldHost::GetWaterLevel(float x, float y, float& level) {
    bool secondLayer = false;
    return WaterMap::Get().GetWaterLevel(Vector3d(x, y, 0.0f), level, secondLayer);
}

bool EngineWorldHost::IsBaseSurface(const Vector3d& position) {
    return SurfaceFactory::Instance().IsBaseSurface(position);
}

// Creates nothing yet: the request waits in the queue until FlushDeferredCommands, or is lost if
// ResetDeferredCommands comes first. The result tells only whether the queue took it.
bool EngineWorldHost::QueueEffect(const std::string& name, const Vector3d& position,
                                  const std::array<int32_t, 3>& angles, int32_t mode) {
    return queue_.QueueEffectCreate(StringRef(name.c_str()), nullptr, &position, angles.data(),
                                    static_cast<uint32_t>(mode));
}

bool EngineWorldHost::FindWarpgateLinkEnd(int32_t zone, uint16_t gateGuid, int32_t& otherZone) {
    const ZoneDataManager* zones = ZoneDataManager::Instance();
    const ZoneWarpgateLink* link =
        zones != nullptr ? zones->FindWarpgateLink(static_cast<uint32_t>(zone), gateGuid) : nullptr;
    // otherZone keeps the caller's value when there is no link.
    if (link == nullptr) {
        return false;
    }
    // A link names its two zones in either place, so the answer is whichever is not the asking
    // one. With firstZone 3 and secondZone 7, zone 3 gets 7 and zone 7 gets 3.
    otherZone = static_cast<int32_t>(
        link->firstZone == static_cast<uint32_t>(zone) ? link->secondZone : link->firstZone);
    return true;
}

std::string EngineWorldHost::GetBuildingName(int32_t zone, GameObject& object) {
    const ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    // Zones of 0 or below are turned away before the cast to unsigned, where -1 would become
    // 4294967295.
    if (zones == nullptr || zone <= 0) {
        return std::string();
    }
    const auto number = static_cast<uint32_t>(zone);
    // The object's own map id is tried first, so a building gets its own name even where another's
    // sphere covers it.
    if (const ClientBuildingInfo* own = zones->FindClientBuilding(number, object.GetMapId())) {
        return WideToUtf8(own->GetDisplayName());
    }
    const OwningVector<ZoneBuildingInfo>* buildings = zones->GetZoneBuildings(number);
    if (buildings == nullptr) {
        return std::string();
    }
    const Vector3d& p = object.GetPosition();
    // Objects that are no building are placed by x and y alone; height plays no part. Where
    // spheres overlap, the earlier building in the zone's list wins.
    for (const ZoneBuildingInfo* building : *buildings) {
        const auto* client = ClientInfoOf(building);
        if (client != nullptr && client->ContainsPoint(p.x, p.y)) {
            return WideToUtf8(client->GetDisplayName());
        }
    }
    return std::string();
}

// An unknown zone, or one of 0 or below, gives an empty list, the same answer as a zone without
// facilities.
std::vector<GameWorldHost::OutfitDomain> EngineWorldHost::GetOutfitDomains(int32_t zone) {
    std::vector<OutfitDomain> domains;
    const ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    const OwningVector<ZoneBuildingInfo>* buildings =
        zones != nullptr && zone > 0 ? zones->GetZoneBuildings(static_cast<uint32_t>(zone))
                                     : nullptr;
    if (buildings == nullptr) {
        return domains;
    }
    // Outfits claim facilities: each one is a domain of its sphere.
    for (const ZoneBuildingInfo* building : *buildings) {
        const auto* client = ClientInfoOf(building);
        if (client == nullptr || !client->IsFacility()) {
            continue;
        }
        OutfitDomain domain;
        domain.zone = client->GetZone();
        domain.guid = client->GetGuid();
        domain.x = client->GetPosition()[0];
        domain.y = client->GetPosition()[1];
        domain.radius = client->GetSoiRadius();
        domain.name = WideToUtf8(client->GetDisplayName());
        domain.ownerOutfit = static_cast<uint32_t>(client->GetClaimId());
        domain.empire = client->GetEmpire();
        domains.push_back(std::move(domain));
    }
    return domains;
}

// Without zone data every zone counts as inactive.
bool EngineWorldHost::IsZoneActive(int32_t zone) {
    const ZoneDataManager* zones = ZoneDataManager::Instance();
    return zones != nullptr && zones->IsZoneActive(static_cast<uint32_t>(zone));
}

void EngineWorldHost::StepPhysics(float dt) {
    if (PhysicsFactory_C* physics = PhysicsFactory_C::Current()) {
        physics->Process(dt);
    }
}

// The factory's fixed models are drawn whatever the debug options say; the options are passed only
// to the objects' own drawing.
void EngineWorldHost::DrawPhysicsDebug() {
    if (PhysicsFactory_C* physics = PhysicsFactory_C::Current()) {
        physics->DrawFixedModels();
    }
    // Then each object in play draws its own, by the client's debug draw
    // options.
    const ClientGameObjectManager* objects = ClientGameObjectManager::Current();
    const ClientActiveList* active = objects != nullptr ? objects->GetActiveList() : nullptr;
    if (active == nullptr) {
        return;
    }
    const uint32_t flags = ClientSettings::Get().optionFlags;
    // The next link is read after the object has drawn, so drawing must not take its own node out
    // of the list.
    for (const ClientActiveNode* node = active->firstActive; node != nullptr; node = node->next) {
        if (node->object != nullptr) {
            node->object->DrawPhysicsDebug(flags);
        }
    }
}

void EngineWorldHost::RefreshPhysicsInstances() {
    if (PhysicsFactory_C* physics = PhysicsFactory_C::Current()) {
        // A copy: enabling changes no list, but a hook may.
        const std::vector<Physics_C*> active = physics->ActiveInstances();
        // The copy keeps the loop valid if the factory's list changes, but it holds plain
        // pointers: an instance still to be refreshed must stay alive until its turn.
        for (Physics_C* instance : active) {
            instance->Refresh();
        }
    }
}

// Without a factory the session is not remembered for later, so the hand-over has to come once the
// factory exists.
void EngineWorldHost::SetPhysicsSession(PhysicsSession* session) {
    if (PhysicsFactory_C* physics = PhysicsFactory_C::Current()) {
        physics->SetGameSession(session);
    }
}

void EngineWorldHost::ResetPhysics() {
    if (PhysicsFactory_C* physics = PhysicsFactory_C::Current()) {
        physics->Reset();
    }
}

namespace {
namespace FILE_LOCAL {
NearbyObjectProcessor* NearbyObjectsOf(KorvaneGame* game) {
    return game != nullptr ? game->GetNearbyObjects() : nullptr;
}
}  // namespace FILE_LOCAL
}  // namespace

void EngineWorldHost::CheckDeployables() {
    KorvaneGame* game = session_;
    if (DeployableObjectProcessor* deployables =
            game != nullptr ? game->GetDeployables() : nullptr) {
        deployables->UpdatePreview();
    }
}

void EngineWorldHost::RemoveWaypointMarkers() {
    KorvaneEngine* front = KorvaneEngine::Instance();
    if (WaypointRenderer* markers = front != nullptr ? front->GetWaypoints() : nullptr) {
        markers->RemoveAll();
    }
}

void EngineWorldHost::ResetDeployables() {
    KorvaneGame* game = session_;
    if (DeployableObjectProcessor* deployables =
            game != nullptr ? game->GetDeployables() : nullptr) {
        deployables->Release();
    }
}

// Without a thunk neither output is written. With one, position is set even when the result is
// false.
bool EngineWorldHost::GetCameraPose(Vector3d& position, Vector3d& forward) {
    auto* thunk = engine_.GetThunk();
    if (thunk == nullptr) {
        return false;
    }
    thunk->GetCameraPosition(position);
    Vector3d target;
    engine_.GetCameraTarget(target);
    // An eye at (0, 0, 10) looking at (0, 5, 10) gives (0, 5, 0), which becomes (0, 1, 0). A
    // target on the eye itself leaves no direction, and the call returns false.
    forward = target - position;
    return forward.Normalize() > 0.0f;
}

void EngineWorldHost::ScanNearbyObjects() {
    if (NearbyObjectProcessor* nearby = FILE_LOCAL::NearbyObjectsOf(session_)) {
        nearby->Scan();
    }
}

void EngineWorldHost::ConnectSquadVoice() {
    KorvaneGame* game = session_;
    if (GameSquadHost* squads = game != nullptr ? game->GetSquadHandler() : nullptr) {
        squads->VoiceConnectAgain();
    }
}

void EngineWorldHost::StopSquadVoice() {
    KorvaneGame* game = session_;
    if (GameSquadHost* squads = game != nullptr ? game->GetSquadHandler() : nullptr) {
        squads->VoiceAbortHost();
    }
}

void EngineWorldHost::ResetNearbyObjects() {
    if (NearbyObjectProcessor* nearby = FILE_LOCAL::NearbyObjectsOf(session_)) {
        nearby->Reset();
    }
}

bool EngineWorldHost::SessionQuakeOwner::GetPosition(Vector3d& out) {
    return game_.Zones().GetShakeSource(0, &out);
}

// Only marks the end. UpdateEarthquake deletes the earthquake and this owner after Update has
// returned, so neither is destroyed from inside its own callback.
void EngineWorldHost::SessionQuakeOwner::Finished() {
    finished_ = true;
    game_.Zones().OnEarthquakeFinished();
}

void EngineWorldHost::StartEarthquake(int32_t magnitude, uint32_t duration, float volume,
                                      float fadeIn, float fadeOut) {
    KorvaneGame* game = session_;
    TimedEventManager* timer = game != nullptr ? game->GetTimedEvents() : nullptr;
    // Returns before the reset below, so a refused start leaves an existing earthquake as it was.
    if (timer == nullptr) {
        klog::Warning("EngineWorldHost", "StartEarthquake", "No game session to run it");
        return;
    }
    // The session runs one at a time; a stray second start replaces the first.
    earthquake_.reset();
    // This assignment deletes the previous owner, which the previous earthquake referred to; that
    // is why the earthquake was reset first.
    quakeOwner_ = std::make_unique<SessionQuakeOwner>(*game);
    earthquake_ = std::make_unique<Earthquake>(
        *quakeOwner_, *timer, &engine_, sound_ != nullptr ? *sound_ : SoundSystem::GetInstance(),
        magnitude, duration, volume, fadeIn, fadeOut);
}

void EngineWorldHost::UpdateEarthquake(float dt, const Vector3d& listener) {
    if (earthquake_ == nullptr) {
        return;
    }
    // Compares addresses only, so nothing is read from a session that may already be deleted.
    if (&quakeOwner_->Game() != session_) {
        // Its session is gone, and with it the timed events it ran on.
        earthquake_.reset();
        quakeOwner_.reset();
        return;
    }
    earthquake_->Update(dt, listener);
    // Checked right after the step, so a finished earthquake goes in the same frame. The
    // earthquake is deleted before the owner it refers to.
    if (quakeOwner_->IsFinished()) {
        earthquake_.reset();
        quakeOwner_.reset();
    }
}
