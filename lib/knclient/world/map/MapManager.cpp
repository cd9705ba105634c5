/*
 * Carries a map from a checked name into a staged load and takes it down again. LoadMap swaps the
 * per-map resources, resets the counters and runs the first stage through LoadStep; further
 * LoadStep calls pick the work from stage_. UnloadMap has to come before the next LoadMap, because
 * it clears the terrain and underground flags that LoadMap only sets. Two lifetimes meet here:
 * ReleaseMap drops the helper, contents and quad trees, while the loaded meshes and the combined
 * mesh stay until LoadMap sees a different name, so that the same map can come back without
 * reloading them.
 */
#include "knclient/world/map/MapManager.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/MyThunk.h"
#include "knclient/world/map/MapManagerInterface.h"
#include "knclient/world/map/TiledMapHelper.h"
#include "knobjects/shared/buildings/MapProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knshare/zones/MapContents.h"
#include "knshare/zones/MapName.h"

namespace {
namespace FILE_LOCAL {

// The position in this table is the command id: the constructor registers entry i under id i and
// HandleCommand switches on it, so the order must match CommandId.
constexpr const char* kCommandNames[MapManager::kCommandCount] = {
    "kne_exactobject",      "kne_gameobject",    "kne_addstatic",     "kne_link",
    "kne_relativeobject",   "kne_enable_editor", "kne_script_object", "kne_script_nearest",
    "kne_script_come_here", "kne_script_delete", "kne_script_save",
};

// The flat-file mode whose registration replaces the earlier one.
constexpr uint32_t kMapFlatFileMode = 0x8000;
constexpr uint32_t kFlagNewPrefetch = 1;
// Only the two flags together matter: with both set, LoadMapResources passes false for loadNow;
// with one or none it passes true.
constexpr uint32_t kFlagNewTexture = 2;

// Progress at the start of stages 0 (unused) to 10.
constexpr int32_t kStageProgress[11] = {0, 0, 0, 15, 20, 25, 30, 60, 65, 95, 100};

// Compares three characters whatever the prefix's length, ignoring case: "MAP04" matches "map",
// but a longer prefix would be cut to its first three letters.
bool HasPrefix(StringRef name, const char* prefix) {
    return strncasecmp(name.c_str(), prefix, 3) == 0;
}

}  // namespace FILE_LOCAL
}  // namespace

MapManager::MapManager(bool noTextures, bool useUberMesh, uint32_t flatFileArgument)
    : noTextures_(noTextures), useUberMesh_(useUberMesh), flatFileArgument_(flatFileArgument) {
    for (int id = 0; id < kCommandCount; ++id) {
        RegisterCommand(InternName(FILE_LOCAL::kCommandNames[id]), id);
    }
}

MapManager::~MapManager() {
    (void)ReleaseMap();
}

// The instance can be null, so callers check it before use.
engine3d::Engine3d* MapManager::Engine() {
    return engine3d::Engine3d::Instance();
}

void MapManager::LogEvent(const char* text) {
    if (engine3d::Engine3d* engine = Engine()) {
        engine->LogPerformanceEvent("%s", text);
    }
}

bool MapManager::LoadMap(StringRef name, MapManagerInterface* callback) {
    // The name usually comes from a server message and becomes part of pack,
    // list and texture file names: anything but a plain name stops here,
    // before anything changes.  The name itself is not echoed: it may hold
    // line breaks.
    loadError_.clear();
    if (!IsValidMapName(name.c_str())) {
        loadError_ = "the name is not a map name";
        klog::Warning("MapManager", "LoadMap",
                      "Refused a map name that is not 1 to %zu letters, digits or underscores",
                      kMaxMapNameLength);
        return false;
    }
    engine3d::Engine3d* engine = Engine();
    LogEvent("KorvaneEngine::LoadMap");
    if (engine != nullptr) {
        engine3d::aliases::PrepareMapLoad(*engine);
    }
    // The old helper goes first: the new one registers the same script
    // command, and a command keeps its first owner.
    helper_.reset();
    helper_ = std::make_unique<TiledMapHelper>(name);
    mapName_ = name;
    stage_ = kStart;
    mapOffset_[0] = mapOffset_[1] = 0.0f;
    // A name with neither prefix leaves both flags as they were, which is false after UnloadMap,
    // and so skips LoadMapResources.
    if (FILE_LOCAL::HasPrefix(name, "map")) {
        hasTerrain_ = true;
        PropertiesManager* properties = PropertiesManager::Instance();
        // Without a record the offset stays zero; with one, the object commands add it to the x
        // and y they read.
        if (MapProperties* record =
                properties != nullptr ? properties->FindMapProperties(name) : nullptr) {
            mapOffset_[0] = record->mapOffsetX;
            mapOffset_[1] = record->mapOffsetY;
        }
    } else if (FILE_LOCAL::HasPrefix(name, "ugd")) {
        hasTerrain_ = true;
        underground_ = true;
        if (engine != nullptr) {
            (void)engine3d::aliases::LoadSurface(*engine,
                                                 (std::string(name.c_str()) + ".srf").c_str());
        }
    }
    // This comparison respects case, unlike the prefix test, so "Map04" after "map04" counts as
    // another map and gets a full release and load.
    const bool sameMap = std::strcmp(name.c_str(), previousMapName_.c_str()) == 0;
    if (!sameMap) {
        // Must run before loadedMeshes_ is cleared and previousMapName_ overwritten below, since
        // the release reads both to find what to free.
        ReleasePreviousMap();
    } else if (useUberMesh_ && !uberMesh_.IsNull() && engine != nullptr) {
        (void)engine->LoadOptionalParts(uberMesh_);
    }
    if (hasTerrain_ && !sameMap) {
        LoadMapResources();
    }
    loadedMeshes_.clear();
    previousMapName_ = name;
    mapWidth_ = mapHeight_ = underground_ ? 3072 : 8192;
    // Indices and guid counters restart with the map, because the stages continue from them across
    // calls; a leftover index would start the new map partway through.
    tileIndex_ = objectIndex_ = pendingIndex_ = 0;
    nextStaticGuid_ = kFirstStaticGuid;
    nextExactGuid_ = kFirstExactGuid;
    nextMarkedGuid_ = kFirstMarkedGuid;
    nextMapObjectGuid_ = 1;
    pending_.clear();
    if (engine != nullptr) {
        (void)engine3d::aliases::ResetEffects(*engine);
    }
    int32_t progress = 0;
    // Runs kStart at once, so the result is that of StartStage, or false when there is no engine.
    // The progress value is dropped.
    return LoadStep(progress, callback);
}

void MapManager::ReleasePreviousMap() {
    engine3d::Engine3d* engine = Engine();
    LogEvent("Freeing up previous map resources.");
    if (engine == nullptr) {
        return;
    }
    for (StringRef mesh : loadedMeshes_) {
        (void)engine3d::aliases::UnloadMeshSystem(*engine, mesh);
        if (!mesh.IsNull()) {
            // Map materials are keyed by map and mesh: mesh "rock" of "map04" is released as
            // "map04+rock". The name of the old map is needed, as mapName_ already holds the new
            // one.
            const std::string material = std::string(previousMapName_.c_str()) + "+" + mesh.c_str();
            (void)engine3d::aliases::ReleaseMapMaterials(*engine, InternName(material.c_str()),
                                                         mesh);
        }
    }
    if (useUberMesh_ && !uberMesh_.IsNull()) {
        LogEvent("Releasing previously loaded map");
        (void)engine->ReleaseUberMesh(uberMesh_);
        uberMesh_ = {};
    }
}

void MapManager::LoadMapResources() {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    const std::string name = mapName_.c_str();
    if (useUberMesh_) {
        std::string file;
        if (underground_) {
            file = "./expansion1/" + name;
        } else {
            // The lookup asks for the name with ".ubr", but the mesh is created from prefix plus
            // bare name. A null prefix leaves the name alone.
            const StringRef prefix =
                DataBaseManager::GetInstance().GetPrefix(InternName((name + ".ubr").c_str()));
            file = (prefix.IsNull() ? std::string() : std::string(prefix.c_str())) + name;
        }
        klog::Info("MapLoader", "LoadMap", "Loading map ubermesh '%s'", file.c_str());
        uberMesh_ = engine->CreateUberMesh(InternName(file.c_str()));
        // A null handle is kept as it is: the later release and the same-map path both test for it
        // and skip.
        if (!uberMesh_.IsNull()) {
            LogEvent("Loading MAP uber mesh");
            (void)engine->LoadMapUberMesh(uberMesh_);
            LogEvent("MAP UBER MESH LOADED");
        }
    }
    LogEvent("Loading Map textures from flat file\n");
    const bool loadNow = !(engine3d::Engine3d::IsEngineFlagSet(FILE_LOCAL::kFlagNewTexture) &&
                           engine3d::Engine3d::IsEngineFlagSet(FILE_LOCAL::kFlagNewPrefetch));
    engine3d::MyThunk* thunk = engine->GetThunk();
    // Comes after the combined mesh, so noTextures_ drops the two flat files but not the geometry.
    if (noTextures_ || thunk == nullptr) {
        return;
    }
    std::string flatFile, textures;
    // For "ugd01" the pair is "./expansion1/dds_ugd01_dxt5.fat" and "./expansion1/dds_ugd01.fat";
    // for "map04" it is "map04_dxt1.fat" and "dds_map04.fat".
    if (underground_) {
        flatFile = "./expansion1/dds_" + name + "_dxt5.fat";
        textures = "./expansion1/dds_" + name + ".fat";
    } else {
        // Content names, not resolved paths: the texture factory finds flat
        // files below the content folder itself and refuses an absolute
        // path, which is what resolving a loose file gives.
        flatFile = name + "_dxt1.fat";
        textures = "dds_" + name + ".fat";
    }
    (void)thunk->SetTextureFlatFile(InternName(flatFile.c_str()), FILE_LOCAL::kMapFlatFileMode,
                                    flatFileArgument_, loadNow);
    (void)thunk->LoadTextureFromFlatFile(FILE_LOCAL::kMapFlatFileMode, InternName(textures.c_str()),
                                         0);
}

// Leaves stage_ alone: if a load was running, the next LoadStep finds no helper and ends it.
void MapManager::UnloadMap() {
    LogEvent("KorvaneEngine::UnloadMap");
    if (!mapName_.IsNull()) {
        DataBaseManager& db = DataBaseManager::GetInstance();
        // Two packs belong to a map: for "map04" these are "map04" and "map04_srf".
        db.ClosePack(mapName_);
        db.ClosePack(InternName((std::string(mapName_.c_str()) + "_srf").c_str()));
    }
    hasTerrain_ = false;
    editorEnabled_ = false;
    underground_ = false;
    (void)ReleaseMap();
}

bool MapManager::ReleaseMap() {
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr) {
        (void)engine3d::aliases::ClearEffects(*engine);
    }
    helper_.reset();
    contents_.reset();
    // Handles are nulled even without an engine, so a second call, such as the destructor's after
    // UnloadMap, releases nothing twice.
    for (E3DHandle* tree : {&genericTree_, &objectTree_, &terrainTree_, &oceanTree_}) {
        if (!tree->IsNull() && engine != nullptr) {
            (void)engine->ReleaseQuadTree(*tree);
        }
        *tree = {};
    }
    return true;
}

bool MapManager::LoadStep(int32_t& progress, MapManagerInterface* callback) {
    // A finished load answers false here on the call after its last stage, since that stage itself
    // still returned true.
    if (stage_ == kIdle || stage_ == kComplete) {
        return false;
    }
    progress = 0;
    if (Engine() == nullptr || helper_ == nullptr) {
        // The engine went, or the map was released mid-load: nothing to
        // place into, so the load ends rather than touch what is gone.
        klog::Error("MapManager", "LoadStep", "Map load of %s ended: no engine or map to load into",
                    mapName_.c_str());
        // Marking the load complete also keeps the error from being logged again on later calls.
        stage_ = kComplete;
        return false;
    }
    switch (stage_) {
        case kStart:
            // The first stage alone gives its own answer, so a map that can't start is reported at
            // once.
            return StartStage(callback, progress);
        case kTerrainTiles:
            TerrainTileStage(progress);
            break;
        case kOceanTiles:
            OceanTileStage(progress);
            break;
        case kLakes:
            LakeStage(progress);
            break;
        case kShorelines:
            ShorelineStage(progress);
            break;
        case kMapObjects:
            MapObjectStage(callback, progress);
            break;
        case kObjectLists:
            ObjectListStage(progress);
            break;
        case kPendingObjects:
            PendingObjectStage(callback, progress);
            break;
        case kCompletion:
            CompletionStage(callback, progress);
            break;
        default:
            // A stage outside the sequence ends the load rather than spin.
            stage_ = kComplete;
            return false;
    }
    return true;
}

// Maps a position within the current stage onto its slice of the progress table, rounding down. In
// kMapObjects (30 to 60), 5 of 20 gives 30 + 5 * 30 / 20 = 37. An empty stage gives its start
// value. It reads entry stage_ + 1, so stage_ may be at most kCompletion.
int32_t MapManager::Interpolate(int32_t index, int32_t count) const {
    const int32_t start = FILE_LOCAL::kStageProgress[stage_];
    const int32_t end = FILE_LOCAL::kStageProgress[stage_ + 1];
    return count > 0 ? start + index * (end - start) / count : start;
}

int32_t MapManager::GetTileSize() const {
    return helper_ != nullptr ? int32_t(helper_->tileSize) : 8192;
}

bool MapManager::IsTiled() const {
    return helper_ != nullptr && helper_->tiled;
}

void MapManager::UpdateEditorText() {
    // With the editor off the last text stays in place.
    if (helper_ != nullptr && editorEnabled_) {
        editorText_ = helper_->DescribeSelection();
    }
}

// The position and angles kept here are what AddStatic and the script editor work from, so those
// commands act on the viewer as of the last call.
void MapManager::SetViewer(const Vector3d& position, const int32_t orientation[3]) {
    viewerPosition_ = position;
    for (int i = 0; i < 3; ++i) {
        viewerOrientation_[i] = orientation[i];
    }
}
