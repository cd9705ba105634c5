#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

class GameObjectManager;
class LocalGuidFactoryInterface;

// One script object of a map: a named marker with a game-object type, read
// from the map's script list ("scriptobject" lines) and saved back to it.
struct ScriptObjectRecord {
    StringRef name;
    StringRef type;  // game-object type; also the mesh of its marker
    int32_t id = 0;  // the marker's guid in the editor tree
    Vector3d position;
    int32_t orientation[3] = {0, 0, 0};  // (0, 0, heading), 16384 units a turn

    // The "scriptobject" line that makes this object again.
    std::string Format() const;
};

// The tile layout of the current map, the one way the map manager puts mesh
// instances into the engine's trees (a tiled map gets every object once per
// tile), and the map's script objects with their editor markers.
class TiledMapHelper final : public CommandParserInterface {
public:
    using E3DHandle = engine3d::E3DHandle;

    static constexpr int32_t kFirstScriptId = 200000;
    // The guid of an object's copy on tile k is guid + k * kTileGuidStride.
    static constexpr int32_t kTileGuidStride = 100000;
    static constexpr float kUnitsPerDegree = 45.511112f;
    static constexpr float kDegreesPerUnit = 360.0f / 16384.0f;

    // Sets the layout for the map and runs its script list.  The name must
    // have passed the map-name check; any other name runs no list.
    explicit TiledMapHelper(StringRef mapName);
    ~TiledMapHelper() override;

    bool HandleCommand(int id, const ArgList& args) override;

    // Adds the mesh to the tree (on every tile of a tiled map) and answers
    // the next guid; an object off the tile or a mesh the engine can't find
    // is logged and skipped.
    int32_t AddObject(E3DHandle tree, StringRef meshName, int32_t guid, const Vector3d& position,
                      const Vector3d& scale, const int32_t orientation[3], StringRef properName,
                      StringRef groundCoverType);
    // The object's marker in the editor tree (nothing without one).
    void AddScriptObjectMarker(const ScriptObjectRecord& object);
    // Draws the markers and describes the selection; the text is kept.
    const std::string& DescribeSelection();
    // One game object per script object and tile.
    void CreateScriptObjects(GameObjectManager& manager, LocalGuidFactoryInterface& allocator);

    // The selected object, or null.
    ScriptObjectRecord* GetSelected();

    StringRef mapName;
    bool tiled = false;
    int32_t tilesAcross = 1;
    int32_t tilesDown = 1;
    float tileSize = 8192.0f;
    int32_t nextScriptId = kFirstScriptId;
    std::vector<ScriptObjectRecord> scriptObjects;
    std::string selectionText;
    E3DHandle editorTree;
    int32_t selected = -1;
};
