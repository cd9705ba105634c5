#pragma once
// Game objects from a loaded map's object quad tree: every leaf node and
// mesh state of the tree becomes a record, the records are sorted so the
// result does not depend on the tree's order, and each record whose type
// the game_objects database knows becomes a shared game object, linked to
// its parent or fastened to the nearest suitable building.
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/portal/PortalSystemState.h"
#include "game_engine/world/LeafNodeInfo.h"

namespace engine3d {
class Engine3d;
}
class GameObject;
class GameObjectManager;
class LocalGuidFactoryInterface;

// One object of the tree: a leaf node (guid and map id its map guid) or a
// mesh state (guid 0, parent guid its leaf node's map guid).
struct LoadedMapObject {
    StringRef typeName;
    Vector3d position;
    Vector3d scale{1, 1, 1};
    int32_t orientation[3] = {0, 0, 0};
    int32_t guid = 0;
    int32_t parentGuid = 0;
    int32_t mapId = 0;
    engine3d::E3DHandle engineHandle;
    GameObject* object = nullptr;
};

using LoadedMapObjectList = std::vector<LoadedMapObject>;

// The sort order: records with a guid first, then by type name (ignoring
// case), then by x, y and z, where coordinates within 0.1 of each other
// count as equal.  Not a strict weak ordering: sort with
// MergeSortMapObjects, never std::sort.
bool CompareMapObjects(const LoadedMapObject& a, const LoadedMapObject& b);

// The engine callback that collects the records of one tree.
class MapLoaderHelper final : public engine3d::E3D_LeafNodeInterface,
                              public engine3d::E3D_MeshStateInterface {
public:
    MapLoaderHelper(engine3d::Engine3d& engine, LoadedMapObjectList& list)
        : engine_(engine), list_(list) {}
    void OnLeafNode(engine3d::E3DHandle leaf) override;
    void OnMeshState(engine3d::E3DHandle state) override;
    bool HasError() const { return error_; }

private:
    engine3d::Engine3d& engine_;
    LoadedMapObjectList& list_;
    bool error_ = false;
};

// What the game session's map-object step takes from the map manager and
// gives back to the session.
class MapObjectSource {
public:
    virtual ~MapObjectSource() = default;
    // The generic map's tree (null for other maps) and the object tree.
    virtual engine3d::E3DHandle GetGenericTree() const = 0;
    virtual engine3d::E3DHandle GetObjectTree() const = 0;
    // The tiled map helper's script objects, one per object and tile.
    virtual void CreateScriptObjects(GameObjectManager& objects,
                                     LocalGuidFactoryInterface* guids) = 0;
    // The session keeps the engine object of each created map object.
    virtual void SetObjectEngineHandle(GameObject& object, engine3d::E3DHandle handle) = 0;
    // Told just before the object of `guid` is made from a record with an
    // engine handle, so a source that can hands the handle to the object's
    // creation (its Initialize then sees it); nothing by default.
    virtual void ExpectObjectEngineHandle(GameObjectManager& objects, uint16_t guid,
                                          engine3d::E3DHandle handle) {
        (void)objects, (void)guid, (void)handle;
    }
};

class MapLoader {
public:
    // Deferred objects join a building within this radius.
    static constexpr float kParentBuildingRadius = 300.0f;

    MapLoader(GameObjectManager& objects, LocalGuidFactoryInterface* guids,
              engine3d::Engine3d& engine);
    virtual ~MapLoader();
    MapLoader(const MapLoader&) = delete;
    MapLoader& operator=(const MapLoader&) = delete;

    // Fills the list with the tree's leaf nodes, then its mesh states, and
    // sorts it.  True when some entry of the tree could not be read (it is
    // skipped).
    [[nodiscard]] bool CollectMapObjects(engine3d::E3DHandle tree, LoadedMapObjectList& list);
    // One game object per record whose type is known.  False only for an
    // empty list (with edit_mode on nothing is made and the result is true).
    [[nodiscard]] bool CreateMapObjects(LoadedMapObjectList& list);
    static void FreeRecords(LoadedMapObjectList& list);

    // The session's map-object step: the generic tree when there is one,
    // else the object tree; collect, create, script objects (when wanted),
    // engine handles, the created-objects notice, activation.  False after
    // a logged error when there is no tree.  `created` receives the
    // activated objects.
    [[nodiscard]] static bool LoadMapObjects(MapObjectSource& source, GameObjectManager& objects,
                                             LocalGuidFactoryInterface* guids,
                                             engine3d::Engine3d& engine, bool withScriptObjects,
                                             std::vector<GameObject*>& created,
                                             std::vector<int32_t>& editableGuids);

    // Guids of created objects whose mesh state the portal editor may edit.
    const std::vector<int32_t>& GetEditableGuids() const { return editableGuids_; }

private:
    // Fastens the object to the nearest facility or vehicle building.
    void JoinParentBuilding(GameObject& object) const;

    GameObjectManager& objects_;
    LocalGuidFactoryInterface* guids_;
    engine3d::Engine3d& engine_;
    // The session step's source, told of each engine handle before its
    // object is made (none when CreateMapObjects runs on its own).
    MapObjectSource* source_ = nullptr;
    std::vector<int32_t> editableGuids_;
};
