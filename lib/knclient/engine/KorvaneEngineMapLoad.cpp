// The engine front's map loading: the start of a load, the caching phases
// and the map manager's steps behind the loading screen, and the stages the
// map manager reports.
#include <strings.h>

#include <cstring>

#include "core/diagnostics/Log.h"
#include "core/files/Resource.h"
#include "core/files/ResourceRecord.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/MyThunk.h"
#include "game_engine/materials/MaterialFactory.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/engine/TextureSets.h"
#include "knclient/engine/TriangleWeb.h"
#include "knclient/engine/WaypointRenderer.h"
#include "knclient/world/ZipLineManager.h"
#include "knclient/world/map/MapManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {

// The two stages that NotifyMapLoadStage acts on; it returns without effect for any other number.
constexpr int32_t kStageTreesExist = 1;
constexpr int32_t kStageComplete = 9;
// Time of day in seconds: 10 * 3600 = 36000.
constexpr float kTenInTheMorning = 36000.0f;
constexpr float kTrainingDayRate = 5760.0f;
constexpr float kDayRateFactor = 20.0f;

// Compares without regard to case, so "UGD02" starts with "ugd". A null name matches no prefix.
bool MapNameStartsWith(StringRef name, const char* prefix) {
    return !name.IsNull() && strncasecmp(name.c_str(), prefix, std::strlen(prefix)) == 0;
}

bool IsCavernMapName(StringRef name) {
    return MapNameStartsWith(name, "ugd");
}

// One row per cavern: the whole map name, compared without case, then the light and the texture
// suffix that replace the "_ul02" ones, and the colour given to the zip line cables.
struct CavernLight {
    const char* map;
    const char* light;
    const char* suffix;
    uint32_t colour;
};
constexpr CavernLight kCaverns[] = {
    {"ugd01", "ul01", "_ul01", 0xFFFFFF80}, {"ugd02", "ul02", "_ul02", 0xFF00FF40},
    {"ugd03", "ul03", "_ul03", 0xFF55C8FF}, {"ugd04", "ul04", "_ul04", 0xFFFEB928},
    {"ugd05", "ul05", "_ul05", 0xFF00FFFF}, {"ugd06", "ul06", "_ul06", 0xFFFFEB5F},
};
// The cavern whose fluid fog has a limit.
constexpr const char* kFogCavern = "ugd04";
constexpr float kCavernFogLimit = 40.0f;

engine3d::MyThunk* Thunk() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    return engine != nullptr ? engine->GetThunk() : nullptr;
}

}  // namespace

// The progress lives in a function static, shared by the whole process and not tied to one load. A
// later load therefore goes on from the stored count, and skips the avatars once all are cached.
KorvaneEngine::AvatarCache& KorvaneEngine::GetAvatarCache() {
    static AvatarCache cache;
    return cache;
}

// Writes the flag in both cases, so a normal map loaded after a training map clears it. A null
// name counts as empty and clears it too.
void KorvaneEngine::ApplyTrainingFlag(const char* mapName) {
    // Only these exact names are the training maps; "MAP14" is a continent.
    const char* name = mapName != nullptr ? mapName : "";
    const bool training = std::strcmp(name, "map14") == 0 || std::strcmp(name, "map15") == 0 ||
                          std::strcmp(name, "map16") == 0;
    ClientSettings& settings = ClientSettings::Get();
    if (training) {
        settings.stateFlags |= ClientSettings::kStateTrainingZone;
    } else {
        settings.stateFlags &= ~ClientSettings::kStateTrainingZone;
    }
}

// Takes the sky from the map's resource record. Missing records, a null name, no record for the
// map, and an absent or null property all end at the same default sky.
StringRef KorvaneEngine::ChooseSkyName(StringRef mapName) const {
    if (mRecords != nullptr && !mapName.IsNull()) {
        if (const ResourceRecord* record = mRecords->FindRecord(mapName)) {
            StringRef named;
            if (record->GetProperty(InternName("skydome"), named) && !named.IsNull()) {
                return named;
            }
        }
    }
    return InternName("skydome1");
}

// Clears away the old map and starts the new one. True means only that the load has begun: Update
// then carries it on through LoadStep, one step per call, and mMapLoadFinished tells when it is
// done.
bool KorvaneEngine::LoadMap(StringRef mapName) {
    // Cleared first, so that every failing return below leaves no load running and Update stays
    // idle.
    mLoading = false;
    mDomeCount = 0;
    // The map manager places meshes in the engine's trees: without an engine
    // a load could only fail half-way, so none starts.
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        klog::Error("KorvaneEngine", "LoadMap", "No engine to load map '%s' into", mapName.c_str());
        mMapLoadFinished = false;
        return false;
    }
    ClientSettings& settings = mSettings;
    mSurroundings->UnloadSky();
    mMapLoadFinished = false;
    CollisionSystem& collision = CollisionSystem::Instance();
    collision.SetWorldName(mapName);
    ApplyUndergroundLighting(mapName);
    if (engine3d::MyThunk* thunk = engine->GetThunk()) {
        thunk->SetTextureLoadingMode(true);
    }
    // Made on the first load and kept for the later ones, which is why UnloadMap has to empty it
    // below before each load.
    if (mMapManager == nullptr) {
        mMapManager = std::make_unique<MapManager>(
            false, settings.IsFlagSet(ClientSettings::kDisplayCombinedMesh),
            settings.fullResClasses);
    }
    mWaypoints->RemoveAll();
    mMapManager->UnloadMap();
    mSelectedBuilding = -1;
    mSurroundings->ClearWarpgateMarkers();
    // The surfaces of the old map go; the decal factory asks the factory
    // again once the new map's names are read.
    SurfaceFactory& surfaces = SurfaceFactory::Instance();
    surfaces.Unload();
    if (engine3d::MyThunk* thunk = engine->GetThunk()) {
        // Set again on every load, after the surfaces are unloaded.
        thunk->SetDecalInterface(&surfaces);
    }
    // The old trees are gone with the old map; the engine hears of the new
    // ones when they exist.
    collision.ResetTrees();
    mDetailWeb.reset();
    mSurroundings->DeleteDetailFlora();
    if (settings.IsFlagSet(ClientSettings::kDisplayCombinedMesh)) {
        if (mTextureSets == nullptr) {
            mTextureSets = std::make_unique<TextureSets>();
        }
        // The prefix picks the kind in any letter case: "ugd01" is a cavern, "map05" a continent,
        // and any other name falls to kOther.
        const int32_t kind = IsCavernMapName(mapName)            ? TextureSets::kCavern
                             : MapNameStartsWith(mapName, "map") ? TextureSets::kContinent
                                                                 : TextureSets::kOther;
        (void)mTextureSets->Begin(mapName, kind);
    }
    // Has to come before the map manager starts, because the completion stage reads the training
    // flag to choose the day rate. A requested name goes before the map's own name and is used up
    // by this one load.
    ApplyTrainingFlag(!mRequestedName.empty() ? mRequestedName.c_str()
                                              : (mapName.IsNull() ? "" : mapName.c_str()));
    mRequestedName.clear();
    if (mOrbit == nullptr) {
        mOrbit = std::make_unique<OrbitSweep>();
    }
    // Arms the sweep for the new map, so that the first frames after the load prefetch the
    // surroundings.
    mOrbit->Arm();
    if (!mMapManager->LoadMap(mapName, this)) {
        ReportLoadFailure(mapName);
        return false;
    }
    mLoading = true;
    return true;
}

// Logs the map manager's error and passes it to the listener. An empty error produces neither, so
// LoadMap can return false without any report.
void KorvaneEngine::ReportLoadFailure(StringRef mapName) {
    // The conditional yields a string of its own, whose life the reference extends to the end of
    // the function. The text handed to the listener stays valid even if the manager's error
    // changes meanwhile.
    const std::string& error = mMapManager != nullptr ? mMapManager->GetLoadError() : std::string();
    if (error.empty()) {
        return;
    }
    klog::Error("KorvaneEngine", "LoadMap", "Map '%s' could not be loaded: %s", mapName.c_str(),
                error.c_str());
    if (mMapFailedListener) {
        mMapFailedListener(mapName, error);
    }
}

// Loads one avatar combination per call and moves the shared cache on to the next. Returns false
// once all are done, leaving percent as it was.
bool KorvaneEngine::CacheAvatarStep(int32_t& percent) {
    AvatarCache& cache = GetAvatarCache();
    if (cache.count >= AvatarCache::kAvatars) {
        mAvatarsCached = true;
        return false;
    }
    // Made and destroyed at once: only its meshes and textures stay loaded.
    if (gGameObjectManager != nullptr) {
        GameObject* object = gGameObjectManager->CreateGameObject(InternName("avatar"), 0, 0);
        if (auto* avatar = As<Avatar>(object)) {
            avatar->SetEmpire(cache.empire);
            avatar->SetSex(cache.sex);
            avatar->SetExosuit(cache.exosuit, 0);
        }
        if (object != nullptr) {
            gGameObjectManager->DestroyGameObject(object, true);
        }
    }
    // Counted even when no object could be made, so the phase comes to an end without a game
    // object manager as well.
    ++cache.count;
    // The exosuit runs from 0 to 4 for each sex, then the sex goes from 1 to 2, then the empire
    // moves on: 5 * 2 = 10 steps per empire. After sex 1 with suit 4 comes sex 2 with suit 0;
    // after sex 2 with suit 4 comes sex 1 of the next empire.
    if (cache.exosuit == 4) {
        cache.exosuit = 0;
        if (cache.sex == 1) {
            cache.sex = 2;
        } else {
            cache.sex = 1;
            ++cache.empire;
        }
    } else {
        ++cache.exosuit;
    }
    // The count has already been raised, so the last avatar reports exactly 100.
    percent = cache.count * 100 / AvatarCache::kAvatars;
    return true;
}

// Does one piece of work and returns true while more remains. The phases run strictly in turn:
// texture sets, meshes, avatars, then the map manager's own steps. A later phase is reached only
// in a call where the earlier ones have nothing left.
bool KorvaneEngine::LoadStep(int32_t& percent, std::string& caption) {
    caption.clear();
    if (mMapManager == nullptr) {
        percent = 0;
        return false;
    }
    if (mTextureSets != nullptr) {
        // A non-null result means that a texture set is still being worked on, and the call ends
        // here so the loading screen can draw.
        if (mTextureSets->Step(percent) != nullptr) {
            mTextureSetsCached = false;
            caption = "@CachingTextures";
            return true;
        }
        mTextureSetsCached = true;
    }
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    // The mesh and avatar phases belong to a running load with the combined mesh option; otherwise
    // the call goes straight to the map manager.
    if (mLoading && engine != nullptr &&
        mSettings.IsFlagSet(ClientSettings::kDisplayCombinedMesh)) {
        float progress = 0.0f;
        if (engine3d::aliases::PreloadMeshesStep(*engine, progress)) {
            // Progress is a fraction: 0.25 is shown as 25.
            percent = int32_t(progress * 100.0f);
            caption = "@CachingObjects";
            return true;
        }
        mObjectsCached = true;
        if (CacheAvatarStep(percent)) {
            caption = "@CachingAvatars";
            return true;
        }
    }
    if (mMapManager->LoadStep(percent, this)) {
        return true;
    }
    // Only a load that was started completes: a refused name or a second
    // call after the end never reports a map as loaded, and neither does a
    // load that ended without its map.
    if (mLoading) {
        // Cleared at the end of good and failed loads alike, so the block runs once per load. From
        // here on IsWorldReady can let a complete map be drawn.
        mLoading = false;
        if (mMapManager->GetLoadError().empty()) {
            mMapLoadFinished = true;
        } else {
            ReportLoadFailure(mMapManager->GetMapName());
        }
        if (engine3d::MyThunk* thunk = Thunk()) {
            // Ends the loading mode that LoadMap switched on.
            thunk->SetTextureLoadingMode(false);
        }
    }
    return false;
}

// Drives a running load by one step per call and announces the map when the last step succeeds.
// Since LoadStep has cleared mLoading by then, the next call returns at the top and the listener
// hears of each load once.
void KorvaneEngine::Update() {
    if (!mLoading) {
        mLastStep.running = false;
        return;
    }
    int32_t percent = 0;
    std::string caption;
    const bool running = LoadStep(percent, caption);
    // The loading screen reads this step's report: a second step from
    // there would run the load ahead of this turn and end it unannounced.
    mLastStep = LoadReport{running, percent, caption};
    // Goes on only after a successful end. A failed load stops here too, having been reported from
    // within LoadStep.
    if (running || !mMapLoadFinished) {
        return;
    }
    klog::Info("KorvaneEngine", "Update", "Map '%s' loaded", mMapManager->GetMapName().c_str());
    if (mMapLoadedListener) {
        mMapLoadedListener(mMapManager->GetMapName());
    }
}

// Called back by the map manager during a load. When the trees exist it connects collision,
// surfaces and ground detail to them; at completion it sets the clock, the sky and the cavern
// lighting.
void KorvaneEngine::NotifyMapLoadStage(int32_t stage) {
    if (stage == kStageTreesExist) {
        Note("mapload begin");
        klog::Debug("KorvaneEngine", "NotifyMapLoadStage", "Map Load Begin");
        CollisionSystem& collision = CollisionSystem::Instance();
        // A generic map has one tree for everything, so the surfaces and ground detail of a tiled
        // map are not set up for it.
        if (!IsTiledMap()) {
            collision.SetSingleTree(mMapManager != nullptr ? mMapManager->GetGenericTree()
                                                           : engine3d::E3DHandle());
            return;
        }
        collision.SetMainTree(mMapManager->GetObjectTree());
        collision.SetSecondaryTrees(mMapManager->GetTerrainTree(), mMapManager->GetOceanTree());
        collision.SetWorldName(mMapManager->GetMapName());
        SurfaceFactory& surfaces = SurfaceFactory::Instance();
        // Width minus one is a bit mask when the width is a power of two: 8192 gives 8191, or
        // 0x1FFF, and masking with it wraps a coordinate into the map.
        surfaces.SetCoordinateMask(mMapManager->GetMapWidth() - 1);
        surfaces.LoadForMap(mMapManager->GetMapName().c_str());
        // Caverns get no detail web or flora. LoadMap has deleted the old ones, so the null check
        // in DrawOutdoorLayers skips the web there.
        if (!IsCavernMapName(mMapManager->GetMapName())) {
            mDetailWeb = std::make_unique<TriangleWeb>();
            klog::Debug("KorvaneEngine", "NotifyMapLoadStage", "Created Detail Web");
            mSurroundings->CreateDetailFlora();
            klog::Debug("KorvaneEngine", "NotifyMapLoadStage", "Created Detail Flora");
            mSurroundings->LoadDetailFloraForMap(GetMapBaseHeight());
        }
        return;
    }
    if (stage != kStageComplete) {
        return;
    }
    Note("mapload complete");
    klog::Debug("KorvaneEngine", "NotifyMapLoadStage", "Map Load Complete");
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    ClientSettings& settings = mSettings;
    const StringRef mapName = mMapManager != nullptr ? mMapManager->GetMapName() : StringRef();
    const bool tiled = IsTiledMap();
    // A setting of 1.5 gives a rate of 30. Tiled training maps replace the result with a fixed
    // rate, whatever the player has set.
    float rate = kDayRateFactor * settings.dayCycleFactor;
    if (tiled && (settings.stateFlags & ClientSettings::kStateTrainingZone) != 0) {
        rate = kTrainingDayRate;
    }
    if (engine != nullptr) {
        engine->SetTimeOfDayRate(rate);
        engine->SetTimeOfDay(kTenInTheMorning);
    }
    // Generic maps take the default sky without asking the records, and leave mSkyName unchanged.
    if (!tiled) {
        if (!IsCavernMapName(mapName)) {
            mSurroundings->LoadSky(InternName("skydome1"));
        }
        return;
    }
    const StringRef sky = ChooseSkyName(mapName);
    // The name is kept for caverns as well, although no sky is loaded for them below.
    mSkyName = sky;
    if (engine != nullptr) {
        engine->LogPerformanceEvent("Loading SkyDome");
    }
    if (!IsCavernMapName(mapName)) {
        mSurroundings->LoadSky(sky);
    }
    // LoadMap has applied this once already. Repeating it is harmless because the function clears
    // the suffix swap and the lights before it adds any.
    ApplyUndergroundLighting(mapName);
}

void KorvaneEngine::AddWarpgateMarker(int32_t markerId, const Vector3d& position, int32_t kind,
                                      float scale) {
    ++mDomeCount;
    if (mSurroundings->HasWarpgateMarker(markerId)) {
        return;
    }
    // Kinds from 4 upwards are drawn as kind 0, so 3 stays 3 and 5 becomes 0. A marker id that
    // already exists returned above and keeps its old position, kind and scale.
    mSurroundings->AddWarpgateMarker(markerId, position, kind >= 4 ? 0 : kind, scale);
}

void KorvaneEngine::SetWarpgateMarkerActive(int32_t markerId, bool active) {
    mSurroundings->SetWarpgateMarkerActive(markerId, active);
}

// Removes what the previous map set, then applies the table row of a cavern map. It works without
// an engine too: the settings and the cable colour are still updated, and only the material work
// is left out.
void KorvaneEngine::ApplyUndergroundLighting(StringRef mapName) {
    ClientSettings& settings = mSettings;
    // Cleared for every map, since only one cavern turns it on again below.
    settings.displayFlags &= ~ClientSettings::kDisplayCavernFog;
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine != nullptr) {
        engine->GetMaterialFactory().ClearTextureSuffixSwap();
        engine->ClearMaterialLights();
    }
    if (!IsCavernMapName(mapName)) {
        settings.displayFlags &= ~ClientSettings::kDisplayCavern;
        return;
    }
    settings.displayFlags |= ClientSettings::kDisplayCavern;
    // The whole name must match a row. A cavern outside the table, such as "ugd07", still gets the
    // cavern flag but keeps the light colour already in the settings.
    for (const CavernLight& cavern : kCaverns) {
        if (strcasecmp(mapName.c_str(), cavern.map) != 0) {
            continue;
        }
        if (engine != nullptr) {
            // "_ul02" is the name that gets replaced: on "ugd04" its light becomes "ul04" and its
            // texture suffix "_ul04".
            engine->AddMaterialLight(InternName("_ul02"), InternName(cavern.light));
            (void)engine->GetMaterialFactory().SetTextureSuffixSwap(InternName("_ul02"),
                                                                    InternName(cavern.suffix));
        }
        settings.cavernLightColor = cavern.colour;
        if (strcasecmp(cavern.map, kFogCavern) == 0) {
            settings.displayFlags |= ClientSettings::kDisplayCavernFog;
            settings.cavernFogLimit = kCavernFogLimit;
        }
    }
    ZipLineManager::GetInstance().SetCableColour(settings.cavernLightColor);
}

// Frees the buffers and the ground detail; RebuildDetailWeb brings them back. Drawing may go on in
// between, because the web pointer and HasDetailFlora are checked before use.
void KorvaneEngine::ReleaseDetailWeb() {
    mSurroundings->ReleaseBufferPool();
    mDetailWeb.reset();
    mSurroundings->DeleteDetailFlora();
}

// Refills the pool first, then creates only what is missing, so calling it with the web and flora
// still in place does not replace them.
void KorvaneEngine::RebuildDetailWeb() {
    mSurroundings->FillBufferPool();
    if (mDetailWeb == nullptr) {
        mDetailWeb = std::make_unique<TriangleWeb>();
    }
    if (!mSurroundings->HasDetailFlora()) {
        mSurroundings->CreateDetailFlora();
    }
}
