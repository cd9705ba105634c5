// The stages of a map load, one per LoadStep call (stages 2, 6 and 8 may
// take several).
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/Output.h"
#include "core/files/DataBaseManager.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "knclient/world/map/MapManager.h"
#include "knclient/world/map/MapManagerInterface.h"
#include "knclient/world/map/TiledMapHelper.h"
#include "knshare/OwnedBatchFile.h"
#include "knshare/zones/MapContents.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kFlagEditMode = 0x400;
constexpr uint32_t kFlagNoGameData = 0x8000;
// Overrides kFlagNoGameData for the shoreline tiles: ShorelineStage places them when that flag is
// clear or this one is set.
constexpr uint32_t kFlagForceShoreline = 0x400000;

struct WarpgateKind {
    const char* object;
    const char* dome;
    // Multiplied by the gate's z scale to raise the dome above the gate: an hst with z scale 2
    // gets its dome 76.62 higher.
    float heightFactor;
    int32_t domeRuleValue;  // 0: no dome rule
};

// The index in this table is the kind number handed to NotifyDomePlaced, so reordering the rows
// changes what the owner is told.
constexpr WarpgateKind kWarpgateKinds[] = {
    {"warpgate", "domea", 0.0f, 0},
    {"hst", "hst_dome", 38.31f, 100},
    {"warpgate_cavern", "warpgate_cavern_dome", 19.189f, 0},
    {"warpgate_small", "warpgate_small_dome", 0.0f, 0},
};

// The kind number of a warpgate object name, or -1.
int32_t WarpgateKindOf(const char* name) {
    // Whole names are compared, ignoring case, so "warpgate_small" gives 3 and is not taken for
    // the "warpgate" of row 0.
    for (int32_t kind = 0; kind < int32_t(std::size(kWarpgateKinds)); ++kind) {
        if (strcasecmp(name, kWarpgateKinds[size_t(kind)].object) == 0) {
            return kind;
        }
    }
    return -1;
}

// "map01" to "map13": the continents whose ocean is drawn without tiles.
bool IsOpenOceanContinent(const char* name) {
    // The length is tested first, which makes the reads of name[3] and name[4] stay inside the
    // string.
    if (std::strlen(name) != 5 || strncasecmp(name, "map", 3) != 0 || name[3] < '0' ||
        name[3] > '9' || name[4] < '0' || name[4] > '9') {
        return false;
    }
    const int number = (name[3] - '0') * 10 + (name[4] - '0');
    return number >= 1 && number <= 13;
}

// The map name, a separator and two numbers of at least two digits each.
StringRef TileName(const char* map, const char* separator, int32_t a, int32_t b) {
    char digits[32];
    // Two digits is a minimum width: 5 and 12 give "0512". The buffer has room for two full int32
    // values with signs.
    std::snprintf(digits, sizeof(digits), "%02d%02d", a, b);
    return InternName((std::string(map) + separator + digits).c_str());
}

const Vector3d kUnitScale{1, 1, 1};
constexpr int32_t kNoTurn[3] = {0, 0, 0};

}  // namespace FILE_LOCAL
}  // namespace

// Loads one tile mesh and places it, moved by the map offset. The guid goes in and out: it becomes
// the next number that AddObject returns, and stays as it was when the mesh does not load, so
// absent tiles leave no gaps in the numbering.
void MapManager::PlaceTile(E3DHandle tree, StringRef name, int32_t& guid) {
    engine3d::Engine3d* engine = Engine();
    bool loadedNow = false;
    const E3DHandle mesh = engine->LoadMeshSystem(name, loadedNow);
    if (mesh.IsNull()) {
        return;
    }
    loadedMeshes_.push_back(name);
    float x = 0, y = 0;
    (void)engine->MapFixup(mesh, x, y);
    guid =
        helper_->AddObject(tree, name, guid, Vector3d(x + mapOffset_[0], y + mapOffset_[1], 0),
                           FILE_LOCAL::kUnitScale, FILE_LOCAL::kNoTurn, StringRef(), StringRef());
}

// The dome takes its own guid from the map object counter. The kind must be a valid index of
// kWarpgateKinds; both callers check that WarpgateKindOf did not return -1 first.
void MapManager::PlaceDome(int32_t kind, const Vector3d& position, const Vector3d& scale,
                           const int32_t orientation[3], MapManagerInterface* callback) {
    const FILE_LOCAL::WarpgateKind& gate = FILE_LOCAL::kWarpgateKinds[size_t(kind)];
    Vector3d at = position;
    at.z += gate.heightFactor * scale.z;
    // Kept before the counter moves on, because AddObject returns the next guid while the callback
    // needs the one this dome was given.
    const int32_t guid = nextMapObjectGuid_;
    nextMapObjectGuid_ = helper_->AddObject(objectTree_, InternName(gate.dome), guid, at, scale,
                                            orientation, StringRef(), StringRef());
    if (callback != nullptr) {
        callback->NotifyDomePlaced(guid, at, kind, scale.z);
    }
}

// Opens the packs, makes the trees and reads the contents. A false return means the load has ended
// in failure; progress is 100 then too, so the return value and loadError_ tell the two endings
// apart.
bool MapManager::StartStage(MapManagerInterface* callback, int32_t& progress) {
    engine3d::Engine3d* engine = Engine();
    if (!hasTerrain_) {
        return StartGenericMap(callback, progress);
    }
    // The packs open by name, never through console text.
    DataBaseManager& db = DataBaseManager::GetInstance();
    const std::string name = mapName_.c_str();
    if (underground_) {
        (void)db.OpenPack(mapName_, "pack");
    } else {
        (void)db.OpenPack(mapName_);
        (void)db.OpenPack(InternName((name + "_srf").c_str()));
    }
    // An underground map gets no ocean tree, as its load skips the ocean, lake and shoreline
    // stages. The surface ocean tree begins at -4096 because ShorelineStage lays sea tiles from
    // -2048 on, outside the map's own square.
    if (underground_) {
        objectTree_ = engine->CreateQuadTree(0, 0, 4096, 4096, 6);
        terrainTree_ = engine->CreateQuadTree(0, 0, 4096, 4096, 4);
    } else {
        objectTree_ = engine->CreateQuadTree(0, 0, 8192, 8192, 6);
        terrainTree_ = engine->CreateQuadTree(0, 0, 8192, 8192, 5);
        oceanTree_ = engine->CreateQuadTree(-4096, -4096, 12288, 12288, 6);
    }
    // Sent once the trees exist but before the contents are read, so the owner may hear this stage
    // even for a load that then fails.
    if (callback != nullptr) {
        callback->NotifyMapLoadStage(kStart);
    }
    if (underground_) {
        // Contents of an earlier load must not remain: the later stages take a null contents_ to
        // mean that there is nothing to place from it.
        contents_.reset();
        waterLevel_ = 0.0f;
    } else {
        contents_ = std::make_unique<MapContents>(mapName_, mapOffset_[0], mapOffset_[1]);
        if (!contents_->Load(0)) {
            // A map of the zone table without its contents is a broken
            // install; any other name (a server may send one) only fails.
            if (GetZoneCodeByMapName(mapName_.c_str()) != nullptr) {
                ShowFatalError("Failed to find map contents.", "lib/knshare/MapLoader", 1416);
            }
            klog::Error("MapManager", "LoadStep",
                        "No map contents for map %s; the load ends with nothing placed",
                        mapName_.c_str());
            loadError_ = std::string("its contents file contents_") + mapName_.c_str() +
                         ".mpo is missing or damaged";
            contents_.reset();
            // Going straight to kComplete passes over the remaining stages, which would otherwise
            // run on without contents.
            stage_ = kComplete;
            progress = 100;
            return false;
        }
        waterLevel_ = contents_->waterLevel;
    }
    stage_ = kTerrainTiles;
    progress = 0;
    return true;
}

// A map without terrain is one mesh in one tree, so the whole load, with both notifications,
// happens in this single call. The mesh is loaded before the tree is made, so a failure returns
// with no tree created and no notification sent.
bool MapManager::StartGenericMap(MapManagerInterface* callback, int32_t& progress) {
    engine3d::Engine3d* engine = Engine();
    bool loadedNow = false;
    genericMesh_ = engine->LoadMeshSystem(mapName_, loadedNow);
    if (genericMesh_.IsNull()) {
        // Nothing to place: the map is not there, and saying it loaded
        // would leave an empty world behind a success.
        loadError_ =
            std::string("its mesh file ") + mapName_.c_str() + ".msh is missing or damaged";
        klog::Error("MapManager", "LoadStep", "Map %s: %s", mapName_.c_str(), loadError_.c_str());
        stage_ = kComplete;
        progress = 100;
        return false;
    }
    genericTree_ = engine->CreateQuadTree(0, 0, 2048, 2048, 4);
    if (callback != nullptr) {
        callback->NotifyMapLoadStage(kStart);
    }
    // The middle of the 2048 square covered by the generic tree, raised by 100.
    genericOrigin_ = Vector3d(1024, 1024, 100);
    (void)helper_->AddObject(genericTree_, mapName_, 1, genericOrigin_, FILE_LOCAL::kUnitScale,
                             FILE_LOCAL::kNoTurn, StringRef(), StringRef());
    if (callback != nullptr) {
        callback->NotifyMapLoadStage(kCompletion);
    }
    (void)engine3d::aliases::PE_MapLoaded(*engine);
    (void)engine->EndUniverseLoad();
    stage_ = kComplete;
    progress = 100;
    return true;
}

void MapManager::TerrainTileStage(int32_t& progress) {
    // Tile guids start at 1 in every step.
    int32_t guid = 1;
    const char* map = mapName_.c_str();
    if (underground_) {
        // All 32 x 32 names are tried in one step; PlaceTile ignores those without a mesh. The
        // next stage is kObjectLists, since the stages between work from contents_ or the ocean
        // tree.
        for (int32_t b = 0; b < 32; ++b) {
            for (int32_t a = 0; a < 32; ++a) {
                PlaceTile(terrainTree_, FILE_LOCAL::TileName(map, "_", a, b), guid);
            }
        }
        stage_ = kObjectLists;
        progress = 60;
        return;
    }
    const int32_t count = contents_ != nullptr ? int32_t(contents_->sections.size()) : 0;
    // tileIndex_ lives across calls, so a step resumes where the previous one stopped. With no
    // sections the loop does nothing and the stage ends at once.
    for (int32_t placed = 0; placed < kTilesPerStep && tileIndex_ < count; ++placed) {
        // A section number packs column and row in base 32: 37 is column 5, row 1, which on map01
        // names the tile "map010501".
        const int32_t n = int32_t(contents_->sections[size_t(tileIndex_++)]);
        PlaceTile(terrainTree_, FILE_LOCAL::TileName(map, "", n % 32, n / 32), guid);
    }
    if (tileIndex_ >= count) {
        stage_ = kOceanTiles;
        progress = 15;
    } else {
        progress = Interpolate(tileIndex_, count);
    }
}

void MapManager::OceanTileStage(int32_t& progress) {
    // This counter also numbers the lakes, shorelines and surrounding sea, all in the same tree.
    // It is reset only here, so this stage has to run before those, or their guids would repeat.
    nextOceanGuid_ = kFirstOceanGuid;
    const char* map = mapName_.c_str();
    if (contents_ != nullptr && !FILE_LOCAL::IsOpenOceanContinent(map)) {
        for (const uint32_t entry : contents_->water) {
            const int32_t n = int32_t(entry);
            PlaceTile(oceanTree_, FILE_LOCAL::TileName(map, "_oc", n % 32, n / 32), nextOceanGuid_);
        }
    }
    stage_ = kLakes;
    progress = 20;
}

void MapManager::LakeStage(int32_t& progress) {
    engine3d::Engine3d* engine = Engine();
    if (contents_ != nullptr) {
        for (const StringRef lake : contents_->lakes) {
            // A lake entry is a complete mesh name, not a tile number. If the engine knows a
            // substitute, that mesh is loaded and recorded in its place.
            StringRef mesh = lake;
            StringRef substitute;
            if (engine3d::aliases::FindMeshSubstitute(*engine, lake, substitute)) {
                mesh = substitute;
            }
            PlaceTile(oceanTree_, mesh, nextOceanGuid_);
        }
    }
    stage_ = kShorelines;
    progress = 25;
}

// Works in two parts: first the shoreline tiles of the map grid, then the sea mesh, whose user
// data replaces mapWidth_ and mapHeight_. The grid loop therefore runs with the sizes set before
// this stage, and swapping the parts would change how many tiles it tries.
void MapManager::ShorelineStage(int32_t& progress) {
    engine3d::Engine3d* engine = Engine();
    const char* map = mapName_.c_str();
    const bool noGameData = engine3d::Engine3d::IsEngineFlagSet(FILE_LOCAL::kFlagNoGameData);
    if (!noGameData || engine3d::Engine3d::IsEngineFlagSet(FILE_LOCAL::kFlagForceShoreline)) {
        // One tile per 256 units: a width of 8192 gives columns 0 to 31. These tiles go into the
        // tree directly, at the water level, without the helper's repetition over a tiled map.
        for (int32_t row = 0; row < mapHeight_ / 256; ++row) {
            for (int32_t column = 0; column < mapWidth_ / 256; ++column) {
                const StringRef name = FILE_LOCAL::TileName(map, "_shoreline_", column, row);
                bool loadedNow = false;
                const E3DHandle mesh = engine->LoadMeshSystem(name, loadedNow);
                if (mesh.IsNull()) {
                    continue;
                }
                float x = 0, y = 0;
                (void)engine->MapFixup(mesh, x, y);
                // With shorelines off the tile is still placed, but without its sections of this
                // material.
                if (!shorelines) {
                    engine->RemoveMeshSectionsByMaterial(mesh, InternName("tide+null"));
                }
                (void)engine->AddQuadTree(
                    oceanTree_, name, nextOceanGuid_++,
                    Vector3d(x + mapOffset_[0], y + mapOffset_[1], waterLevel_),
                    FILE_LOCAL::kUnitScale, FILE_LOCAL::kNoTurn);
                loadedMeshes_.push_back(name);
            }
        }
    }
    const StringRef ocean = InternName((std::string(map) + "_oc").c_str());
    bool loadedNow = false;
    const E3DHandle mesh = engine->LoadMeshSystem(ocean, loadedNow);
    if (!mesh.IsNull()) {
        loadedMeshes_.push_back(ocean);
        uint32_t size = 0;
        const uint8_t* data = engine->GetUserData(mesh, size);
        // Only user data of exactly 8 bytes is read, as two int32 values, width then height.
        // memcpy is used because the byte pointer need not be aligned for an int32.
        if (data != nullptr && size == 8) {
            int32_t w = 0, h = 0;
            std::memcpy(&w, data, 4);
            std::memcpy(&h, data + 4, 4);
            // The stored size is that of one tile: a width of 1024 with 8 tiles across makes the
            // map 8192 wide.
            mapWidth_ = w * helper_->tilesAcross;
            mapHeight_ = h * helper_->tilesDown;
            if (!helper_->tiled) {
                // Fill the sea around the map, leaving the map's own square.
                for (int32_t y = -2048; y <= 10239; y += 256) {
                    // Both axes run from -2048 to 9984 in steps of 256, which is 48 positions
                    // each.
                    for (int32_t x = -2048; x <= 10239; x += 256) {
                        const float fx = float(x), fy = float(y);
                        // The far edge is excluded: with offset 0 and width 8192, x from 0 to 7936
                        // belongs to the map and 8192 is sea again.
                        if (mapOffset_[0] <= fx && fx < mapOffset_[0] + float(w) &&
                            mapOffset_[1] <= fy && fy < mapOffset_[1] + float(h)) {
                            continue;
                        }
                        nextOceanGuid_ = helper_->AddObject(
                            oceanTree_, ocean, nextOceanGuid_, Vector3d(fx, fy, 0),
                            FILE_LOCAL::kUnitScale, FILE_LOCAL::kNoTurn, StringRef(), StringRef());
                    }
                }
            }
        }
    }
    stage_ = kMapObjects;
    progress = 30;
}

// Places the objects of the contents, then the domes in a second pass. A step ends after the first
// object whose mesh had to be loaded, while objects with meshes already in memory go on in the
// same step. objectIndex_ carries the position to the next call.
void MapManager::MapObjectStage(MapManagerInterface* callback, int32_t& progress) {
    engine3d::Engine3d* engine = Engine();
    // True only on the first call of the stage, because a step never returns early without having
    // advanced objectIndex_.
    if (objectIndex_ == 0 && !uberMesh_.IsNull()) {
        (void)engine->UnloadOptionalParts(uberMesh_);
    }
    const int32_t count = contents_ != nullptr ? int32_t(contents_->objects.size()) : 0;
    while (objectIndex_ < count) {
        const MapObjectRecord& record = contents_->objects[size_t(objectIndex_)];
        const StringRef name = contents_->GetName(record.nameIndex);
        const char* text = name.c_str();
        Vector3d position(record.position[0], record.position[1], record.position[2]);
        // Lifts everything but a plain "warpgate" a little: at z 50 a "mainbase_" object goes to
        // 50.4 and others, "warpgate_small" included, to 50.2.
        if (strcasecmp(text, "warpgate") != 0) {
            position.z += strncasecmp(text, "mainbase_", 9) == 0 ? 0.4f : 0.2f;
        }
        float correction = 0.0f;
        // The correction is looked up by the guid this object is about to receive. The numbering
        // must therefore follow the order of the contents; this is also why domes, which use the
        // same counter, have to wait until all objects are placed.
        if (engine3d::aliases::FindObjectZOffset(*engine, mapName_, nextMapObjectGuid_,
                                                 correction)) {
            position.z += correction;
        }
        const bool bridgeStart = std::strcmp(text, "bridge_start") == 0;
        if (bridgeStart || std::strcmp(text, "bridge_end") == 0) {
            Matrix rotation;
            rotation.SetRotation(record.orientation);
            // Moves the bridge piece along the first row of its rotation, in x and y only. With
            // that row at (1, 0) a start moves 0.78 in x and an end moves back by 0.1.
            const float along = bridgeStart ? 0.78f : -0.1f;
            position.x += along * rotation.m[0][0];
            position.y += along * rotation.m[0][1];
        }
        // Loaded here, ahead of AddObject, to learn whether the mesh was new; AddObject keeps that
        // answer to itself, and it decides below whether the step ends.
        bool loadedNow = false;
        (void)engine->LoadMeshSystem(name, loadedNow);
        const Vector3d scale(record.scale[0], record.scale[1], record.scale[2]);
        const int32_t guid = nextMapObjectGuid_;
        nextMapObjectGuid_ = helper_->AddObject(objectTree_, name, guid, position, scale,
                                                record.orientation, StringRef(), StringRef());
        const PlacedObjectRecord placed(name, guid, position, scale, record.orientation);
        StringRef key;
        // The index counts from 1, with 0 for no name, so 5 reads name 4. A proper name equal to
        // the mesh name counts as none, and the key is built instead: the seventh object, a "hst",
        // becomes "hst_7".
        if (record.properNameIndex != 0 &&
            contents_->GetName(uint32_t(record.properNameIndex) - 1) != name) {
            key = contents_->GetName(uint32_t(record.properNameIndex) - 1);
        } else {
            key = InternName((std::string(text) + "_" + std::to_string(objectIndex_ + 1)).c_str());
        }
        named_[key] = placed;
        // Advanced before the return below, or the next step would place this object again.
        ++objectIndex_;
        if (loadedNow) {
            progress = Interpolate(objectIndex_, count);
            return;
        }
    }
    if (contents_ != nullptr) {
        // Domes start from the recorded position, without the lift and correction given to the
        // objects above.
        for (const MapObjectRecord& record : contents_->objects) {
            const int32_t kind =
                FILE_LOCAL::WarpgateKindOf(contents_->GetName(record.nameIndex).c_str());
            if (kind >= 0) {
                PlaceDome(kind,
                          Vector3d(record.position[0], record.position[1], record.position[2]),
                          Vector3d(record.scale[0], record.scale[1], record.scale[2]),
                          record.orientation, callback);
            }
        }
    }
    stage_ = kObjectLists;
    progress = 60;
}

// Runs a list such as "objects_map01.lst" with this manager as the command handler. The result is
// dropped, so a list that does not run does not stop the load.
void MapManager::RunObjectList(const char* prefix) {
    // The checked map name is only ever the batch command's argument.
    (void)RunOwnedBatchFile(*this, std::string(prefix) + mapName_.c_str() + ".lst");
}

void MapManager::ObjectListStage(int32_t& progress) {
    RunObjectList("objects_");
    RunObjectList("groundcover_");
    stage_ = kPendingObjects;
    progress = 65;
}

// Places the pending entries. A step is limited by newly loaded meshes, not by entries, so any
// number of objects with meshes already loaded can pass in one call; pendingIndex_ keeps the place
// between calls.
void MapManager::PendingObjectStage(MapManagerInterface* callback, int32_t& progress) {
    engine3d::Engine3d* engine = Engine();
    const int32_t count = int32_t(pending_.size());
    int32_t loads = 0;
    while (pendingIndex_ < count && loads < kMeshLoadsPerStep) {
        const PlacedObjectRecord record = pending_[size_t(pendingIndex_)];
        const char* text = record.meshName.c_str();
        // Marks are read in a fixed order, '@' before '!', and neither is part of the mesh name:
        // "@!hst" is marked, a location, and loads "hst".
        const bool marked = text[0] == '@';
        text += marked ? 1 : 0;
        // In edit mode a '!' entry is placed like any other object, though the mark is still
        // stripped.
        const bool location =
            text[0] == '!' && !engine3d::Engine3d::IsEngineFlagSet(FILE_LOCAL::kFlagEditMode);
        text += text[0] == '!' ? 1 : 0;
        const StringRef name = InternName(text);
        bool loadedNow = false;
        (void)engine->LoadMeshSystem(name, loadedNow);
        loads += loadedNow ? 1 : 0;
        // Without an object tree, or with a generic tree, the entry is used up and only its mesh
        // is loaded.
        if (!objectTree_.IsNull() && genericTree_.IsNull()) {
            if (location) {
                // Location objects take no guid and enter no tree here; CompletionStage gives them
                // to the engine.
                PlacedObjectRecord kept(name, 0, record.position, record.scale, record.orientation);
                kept.properName = record.properName;
                kept.gameObjectType = record.gameObjectType;
                locationObjects_.push_back(kept);
            } else {
                // A reference, so that the one AddObject call advances whichever counter applies.
                // The '@' mark matters only from kExactKind up; lower kinds draw from the static
                // counter regardless.
                int32_t& counter = record.kind < kExactKind ? nextStaticGuid_
                                   : marked                 ? nextMarkedGuid_
                                                            : nextExactGuid_;
                const int32_t guid = counter;
                counter = helper_->AddObject(objectTree_, name, guid, record.position, record.scale,
                                             record.orientation, record.properName,
                                             record.gameObjectType);
                const int32_t gate = FILE_LOCAL::WarpgateKindOf(name.c_str());
                // Only a warpgate of an exact kind with a proper name is entered in named_ and
                // given a dome. An entry already under that name is replaced.
                if (record.kind >= kExactKind && gate >= 0 && !record.properName.IsNull()) {
                    PlacedObjectRecord entry(name, guid, record.position, record.scale,
                                             record.orientation);
                    entry.properName = record.properName;
                    named_[record.properName] = entry;
                    PlaceDome(gate, record.position, record.scale, record.orientation, callback);
                }
            }
        }
        ++pendingIndex_;
    }
    if (pendingIndex_ >= count) {
        stage_ = kCompletion;
        progress = 95;
    } else {
        progress = Interpolate(pendingIndex_, count);
    }
}

// Ends the load in a fixed order: dome rules, the owner's notification, location objects, the
// engine's end-of-load calls, extra meshes and FinishMapLoad. The owner is therefore told before
// the location objects exist in the engine.
void MapManager::CompletionStage(MapManagerInterface* callback, int32_t& progress) {
    engine3d::Engine3d* engine = Engine();
    for (const FILE_LOCAL::WarpgateKind& gate : FILE_LOCAL::kWarpgateKinds) {
        // In the present table only the hst row has a value, so one rule is added, with 100.
        if (gate.domeRuleValue != 0) {
            engine->AddDomeRule(gate.object, gate.domeRuleValue, gate.dome);
        }
    }
    if (callback != nullptr) {
        callback->NotifyMapLoadStage(kCompletion);
    }
    stage_ = kComplete;
    progress = 100;
    pending_.clear();
    for (const PlacedObjectRecord& object : locationObjects_) {
        (void)engine3d::aliases::AddLocationObject(*engine, object.meshName, object.position,
                                                   object.scale, object.orientation);
    }
    locationObjects_.clear();
    LogEvent("Map Load Complete");
    (void)engine3d::aliases::PE_MapLoaded(*engine);
    (void)engine->EndUniverseLoad();
    std::vector<const char*> preloads;
    const char* map = mapName_.c_str();
    // These meshes are loaded for the named maps whether or not an object there used them; the
    // "ugd" test takes any name that begins so, ignoring case.
    if (strcasecmp(map, "map11") == 0 || strcasecmp(map, "map12") == 0 ||
        strcasecmp(map, "map13") == 0) {
        preloads = {"orbital_shuttle"};
    } else if (strncasecmp(map, "ugd", 3) == 0) {
        preloads = {"zure_sentry_turret_weapon", "zure_sentry_turret"};
    }
    for (const char* mesh : preloads) {
        bool loadedNow = false;
        (void)engine->LoadMeshSystem(InternName(mesh), loadedNow);
    }
    engine3d::aliases::FinishMapLoad(*engine);
}
