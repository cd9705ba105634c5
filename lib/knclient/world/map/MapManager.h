#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "knshare/zones/PlacedObjectRecord.h"

class MapContents;
class MapManagerInterface;
class TiledMapHelper;

namespace engine3d {
class Engine3d;
}

// Turns a map name into a drawable, queryable continent over several frames:
// packs, textures, the combined mesh and surface file, the quad trees, then
// terrain tiles, ocean, lakes, shorelines, map objects with their domes and
// the objects of the map's command lists.  The owner calls UnloadMap and
// LoadMap, then LoadStep once per frame until it answers false.
//
// The work is split by seam: loading and unloading (MapManager.cpp), the
// load stages (MapManagerStages.cpp), the map commands
// (MapManagerCommands.cpp) and the script editor (MapManagerEditor.cpp).
class MapManager final : public CommandParserInterface {
public:
    using E3DHandle = engine3d::E3DHandle;

    enum Stage : int32_t {
        kIdle = 0,
        kStart = 1,
        kTerrainTiles = 2,
        kOceanTiles = 3,
        kLakes = 4,
        kShorelines = 5,
        kMapObjects = 6,
        kObjectLists = 7,
        kPendingObjects = 8,
        kCompletion = 9,
        kComplete = 10,
    };
    enum CommandId {
        kExactObject = 0,
        kGameObject,
        kAddStatic,
        kLink,
        kRelativeObject,
        kEnableEditor,
        kScriptObject,
        kScriptNearest,
        kScriptComeHere,
        kScriptDelete,
        kScriptSave,
        kCommandCount,
    };
    static constexpr int32_t kFirstStaticGuid = 5000;
    static constexpr int32_t kFirstExactGuid = 10000;
    static constexpr int32_t kFirstMarkedGuid = 100000;
    static constexpr int32_t kFirstOceanGuid = 10000;
    static constexpr int32_t kExactKind = 10000;
    static constexpr int32_t kRelativeKind = 5000;
    static constexpr int32_t kTilesPerStep = 64;
    static constexpr int32_t kMeshLoadsPerStep = 16;

    MapManager(bool noTextures, bool useUberMesh, uint32_t flatFileArgument);
    ~MapManager() override;

    // Starts loading the map and runs the first stage.  A name that fails the
    // map-name check is logged and refused (false): nothing changes.
    [[nodiscard]] bool LoadMap(StringRef name, MapManagerInterface* callback);
    // One stage or slice of a stage; false when no load is running.
    bool LoadStep(int32_t& progress, MapManagerInterface* callback);
    void UnloadMap();
    bool ReleaseMap();
    int32_t GetTileSize() const;
    bool IsTiled() const;
    void UpdateEditorText();

    bool HandleCommand(int id, const ArgList& args) override;
    // The batch-file name a link runs for the script name.
    std::string MakeLinkScriptName(const char* scriptName);

    // The engine front copies its viewer in every frame.
    void SetViewer(const Vector3d& position, const int32_t orientation[3]);
    // Where the script editor saves ("<folder>/maps/script_<map>.lst"): the
    // user's writable folder.  Without one the editor saves nothing.
    void SetScriptFolder(std::string folder) { scriptFolder_ = std::move(folder); }

    // What the engine front and the game session read.
    E3DHandle GetObjectTree() const { return objectTree_; }
    E3DHandle GetGenericTree() const { return genericTree_; }
    E3DHandle GetTerrainTree() const { return terrainTree_; }
    E3DHandle GetOceanTree() const { return oceanTree_; }
    TiledMapHelper* GetTiledMapHelper() const { return helper_.get(); }
    const MapContents* GetContents() const { return contents_.get(); }
    int32_t GetStage() const { return stage_; }
    StringRef GetMapName() const { return mapName_; }
    // Why the last load ended without a map (the missing or damaged file);
    // empty while it runs and after one that placed its map.
    const std::string& GetLoadError() const { return loadError_; }
    const Vector3d& GetGenericOrigin() const { return genericOrigin_; }
    int32_t GetMapWidth() const { return mapWidth_; }
    int32_t GetMapHeight() const { return mapHeight_; }
    float GetWaterLevel() const { return waterLevel_; }
    bool IsEditorEnabled() const { return editorEnabled_; }
    const std::string& GetEditorText() const { return editorText_; }
    const std::vector<StringRef>& GetLoadedMeshes() const { return loadedMeshes_; }
    const std::vector<PlacedObjectRecord>& GetPendingObjects() const { return pending_; }
    const std::vector<PlacedObjectRecord>& GetLocationObjects() const { return locationObjects_; }
    const std::map<StringRef, PlacedObjectRecord>& GetNamedObjects() const { return named_; }
    const PlacedObjectRecord& GetLinkRecord() const { return linkRecord_; }

    // The client setting: when off, shoreline meshes lose their tide sections.
    bool shorelines = true;

private:
    static engine3d::Engine3d* Engine();
    static void LogEvent(const char* text);
    bool IsUnderground() const { return underground_; }
    int32_t Interpolate(int32_t index, int32_t count) const;
    // Loads and places one tile mesh; the guid takes the add's result.
    void PlaceTile(E3DHandle tree, StringRef name, int32_t& guid);
    // Adds the dome of a warpgate kind above an object and reports it.
    void PlaceDome(int32_t kind, const Vector3d& position, const Vector3d& scale,
                   const int32_t orientation[3], MapManagerInterface* callback);
    void ReleasePreviousMap();
    void LoadMapResources();
    void RunObjectList(const char* prefix);

    bool StartStage(MapManagerInterface* callback, int32_t& progress);
    bool StartGenericMap(MapManagerInterface* callback, int32_t& progress);
    void TerrainTileStage(int32_t& progress);
    void OceanTileStage(int32_t& progress);
    void LakeStage(int32_t& progress);
    void ShorelineStage(int32_t& progress);
    void MapObjectStage(MapManagerInterface* callback, int32_t& progress);
    void ObjectListStage(int32_t& progress);
    void PendingObjectStage(MapManagerInterface* callback, int32_t& progress);
    void CompletionStage(MapManagerInterface* callback, int32_t& progress);

    void ExactObject(const ArgList& args);
    void GameObjectCommand(const ArgList& args);
    void AddStatic(const ArgList& args);
    void Link(const ArgList& args);
    void RelativeObject(const ArgList& args);
    void EnableEditor();
    int32_t FindNearestScriptObject() const;
    void ScriptComeHere();
    void ScriptDelete();
    void ScriptSave();

    bool noTextures_;
    bool useUberMesh_;
    bool underground_ = false;
    uint32_t flatFileArgument_;
    bool hasTerrain_ = false;
    std::unique_ptr<TiledMapHelper> helper_;
    StringRef mapName_;
    StringRef previousMapName_;
    int32_t stage_ = kStart;
    std::string loadError_;
    std::unique_ptr<MapContents> contents_;
    E3DHandle objectTree_;
    E3DHandle terrainTree_;
    E3DHandle oceanTree_;
    E3DHandle genericTree_;
    E3DHandle genericMesh_;
    Vector3d genericOrigin_;
    E3DHandle uberMesh_;
    std::vector<StringRef> loadedMeshes_;
    int32_t mapWidth_ = 8192;
    int32_t mapHeight_ = 8192;
    int32_t tileIndex_ = 0;
    int32_t objectIndex_ = 0;
    int32_t nextStaticGuid_ = kFirstStaticGuid;
    int32_t nextExactGuid_ = kFirstExactGuid;
    int32_t nextMarkedGuid_ = kFirstMarkedGuid;
    int32_t pendingIndex_ = 0;
    int32_t nextMapObjectGuid_ = 1;
    PlacedObjectRecord linkRecord_;
    std::vector<PlacedObjectRecord> pending_;
    std::map<StringRef, PlacedObjectRecord> named_;
    float waterLevel_ = 8.0f;
    int32_t nextOceanGuid_ = kFirstOceanGuid;
    Vector3d viewerPosition_;
    int32_t viewerOrientation_[3] = {0, 0, 0};
    bool editorEnabled_ = false;
    int32_t linkCounters_[2] = {0, 0};
    std::string editorText_;
    std::vector<PlacedObjectRecord> locationObjects_;
    float mapOffset_[2] = {0, 0};
    std::string scriptFolder_;
};
