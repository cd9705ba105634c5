/*
 * Turns the object tree of a loaded map into active game objects. LoadMapObjects drives the steps:
 * CollectMapObjects gathers and sorts records through MapLoaderHelper, CreateMapObjects builds and
 * links the objects, and the source then receives their engine handles. Records with a guid sort
 * first because the later ones look up their parents by that guid. Objects that need a parent
 * building wait in a separate list until the main loop has ended. The created-objects notice goes
 * out before activation, which comes last.
 */
#include "knclient/world/map/MapLoader.h"

#include <strings.h>

#include <cmath>
#include <cstdarg>
#include <map>

#include "core/FileLocal.h"
#include "core/LocalGuidFactory.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/Engine3dGlobals.h"
#include "knclient/world/map/MapObjectSort.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knshare/GroundCoverToGameObject.h"

namespace {
namespace FILE_LOCAL {

constexpr float kSameCoordinate = 0.1f;
constexpr float kDegreesPerRadian = 57.295776f;
// Vehicle buildings that take deferred objects besides the facilities:
// "vt_dropship", "vt_air_vehicle" or "vt_vehicle", "vt_bfm_shed",
// "vt_repair_silo".
constexpr int32_t kVehicleBuildingTypes[] = {21, 23, 53, 54};

// The loader's lines go to the "Map" device; while it does not exist they
// go to the default device, so they are never lost.
void LogMap(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogMap(int32_t level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Looked up on each call, so the device is picked up as soon as it exists.
    LogDevice* device = LogDeviceManager::Get()->FindLogDevice("Map");
    if (device != nullptr) {
        device->LogV(level, "MapLoader", "CreateMapObjects", format, args);
    } else {
        klog::LogV(level, "MapLoader", "CreateMapObjects", format, args);
    }
    va_end(args);
}

// The mask wraps negative or oversized angles into the table's range. The degrees are used for log
// text; objects receive the raw integer angles.
float Degrees(int32_t angle) {
    return gAngleTable[angle & kAngleMask] * kDegreesPerRadian;
}

bool IsParentBuilding(const Building& building) {
    if (building.IsFacility()) {
        return true;
    }
    const int32_t type = building.GetBuildingType();
    for (int32_t t : kVehicleBuildingTypes) {
        if (type == t) {
            return true;
        }
    }
    return false;
}

}  // namespace FILE_LOCAL
}  // namespace

bool CompareMapObjects(const LoadedMapObject& a, const LoadedMapObject& b) {
    // CreateMapObjects relies on this rule: every record that can be a parent is handled before
    // the first record that may name it.
    if (a.guid != 0 && b.guid == 0) {
        return true;
    }
    if (a.guid == 0 && b.guid != 0) {
        return false;
    }
    const int names = strcasecmp(a.typeName.c_str(), b.typeName.c_str());
    if (names != 0) {
        return names < 0;
    }
    // The tolerance makes equality non-transitive: x values 1.00 and 1.06 count as equal, as do
    // 1.06 and 1.12, yet 1.00 sorts before 1.12.
    if (std::fabs(a.position.x - b.position.x) >= FILE_LOCAL::kSameCoordinate) {
        return a.position.x < b.position.x;
    }
    if (std::fabs(a.position.y - b.position.y) >= FILE_LOCAL::kSameCoordinate) {
        return a.position.y < b.position.y;
    }
    return a.position.z < b.position.z;
}

// --- collecting ----------------------------------------------------------------

void MapLoaderHelper::OnLeafNode(engine3d::E3DHandle leaf) {
    engine3d::LeafNodeInfo info;
    // An unreadable or nameless leaf only sets the error flag, and the traversal carries on with
    // the remaining entries.
    if (!engine_.GetLeafNodeInfo(leaf, info) || info.meshSystemName.IsNull() ||
        info.meshSystemName.c_str()[0] == '\0') {
        error_ = true;
        return;
    }
    LoadedMapObject record;
    record.typeName = InternName(info.meshSystemName.c_str());
    record.position = info.position;
    record.scale = info.scale;
    for (int i = 0; i < 3; ++i) {
        record.orientation[i] = info.rotation[size_t(i)];
    }
    // An id of 0 would make the record sort and behave like a mesh state without a parent, since
    // guid 0 is not entered in the parent map.
    record.guid = info.id;
    record.mapId = info.id;
    record.engineHandle = info.state;
    list_.push_back(record);
}

void MapLoaderHelper::OnMeshState(engine3d::E3DHandle state) {
    const engine3d::E3DHandle parent = engine_.GetMeshStateParent(state);
    // The name is requested only once a parent is known, because a state without one is rejected
    // anyway.
    const StringRef name = parent.IsNull() ? StringRef() : engine_.GetMeshStateName(state);
    if (parent.IsNull() || name.IsNull() || name.c_str()[0] == '\0') {
        error_ = true;
        return;
    }
    LoadedMapObject record;
    if (!engine_.GetMeshStateLocation(state, record.position, record.orientation)) {
        error_ = true;
        return;
    }
    // A parent that cannot be read is not an error here: parentGuid stays 0 and the object is
    // later created unlinked. Scale and map id also keep their defaults of 1 and 0.
    engine3d::LeafNodeInfo info;
    if (engine_.GetLeafNodeInfo(parent, info)) {
        record.parentGuid = info.id;
    }
    record.typeName = name;
    record.engineHandle = state;
    list_.push_back(record);
}

// --- the loader ------------------------------------------------------------------

MapLoader::MapLoader(GameObjectManager& objects, LocalGuidFactoryInterface* guids,
                     engine3d::Engine3d& engine)
    : objects_(objects), guids_(guids), engine_(engine) {}

MapLoader::~MapLoader() = default;

bool MapLoader::CollectMapObjects(engine3d::E3DHandle tree, LoadedMapObjectList& list) {
    list.clear();
    MapLoaderHelper helper(engine_, list);
    (void)engine_.TraverseQuadTree(tree, helper);
    (void)engine3d::aliases::GetMeshStates(engine_, tree, helper);
    // Sorting waits until both passes have filled the list, as leaf nodes and mesh states share
    // one order.
    MergeSortMapObjects(list, CompareMapObjects);
    return helper.HasError();
}

bool MapLoader::CreateMapObjects(LoadedMapObjectList& list) {
    // Cleared before the early returns, so a run that creates nothing does not report guids from a
    // previous one.
    editableGuids_.clear();
    if (engine3d::Engine3d::IsEngineFlagSet(engine3d::e3dflag::kEditMode)) {
        // This path sends the notice itself; LoadMapObjects checks the same flag to avoid sending
        // it twice.
        objects_.OnMapLoaded();
        return true;
    }
    if (list.empty()) {
        FILE_LOCAL::LogMap(LogLevel::Error, "Map contained no game objects");
        return false;
    }
    std::map<int32_t, GameObject*> byMapGuid;
    std::vector<GameObject*> deferred;
    for (LoadedMapObject& record : list) {
        StringRef type = record.typeName;
        // Only records without a guid look for a parent. The iterator stays valid through the loop
        // body, because inserting into a std::map does not invalidate iterators.
        const auto parent = record.guid == 0 ? byMapGuid.find(record.parentGuid) : byMapGuid.end();
        if (parent != byMapGuid.end()) {
            // The parent gets to translate the name first, so the type check and the creation
            // below use the translated one.
            type = parent->second->TranslateName(type);
        }
        if (GroundCoverToGameObject* cover = GroundCoverToGameObject::GetInstance();
            cover != nullptr) {
            (void)cover->Find(record.mapId, type);
        }
        const float x = record.position.x, y = record.position.y, z = record.position.z;
        const float a = FILE_LOCAL::Degrees(record.orientation[0]);
        const float b = FILE_LOCAL::Degrees(record.orientation[1]);
        const float c = FILE_LOCAL::Degrees(record.orientation[2]);
        // An unknown type is skipped without failing the load. If it was a leaf node, it never
        // enters byMapGuid, and its mesh states are created under their own names without a
        // parent.
        if (!objects_.HasType(type)) {
            FILE_LOCAL::LogMap(LogLevel::Debug,
                               "Did not create a game object for map object with type name %s, "
                               "no entry for that name exists in game_objects.lst",
                               type.c_str());
            continue;
        }
        uint16_t guid = 0;
        GameObject* object = nullptr;
        // Without a guid factory, or when it has no guid to give, object stays null and the record
        // takes the failure path below.
        if (guids_ != nullptr && guids_->TryAllocate(guid)) {
            // The source must hear of the handle before CreateGameObject, as the object's
            // initialisation may already need it.
            if (source_ != nullptr && !record.engineHandle.IsNull()) {
                source_->ExpectObjectEngineHandle(objects_, guid, record.engineHandle);
            }
            object = objects_.CreateGameObject(type, guid, 0);
        }
        if (object == nullptr) {
            // A non-zero guid was allocated above, so it goes back to the factory instead of being
            // lost with the failed object.
            if (guid != 0) {
                guids_->Release(guid);
            }
            FILE_LOCAL::LogMap(LogLevel::Error,
                               "Failed to create map object Guid %d, type name %s, Position: "
                               "[%.2f, %.2f, %.2f] Orientation: [%.1f, %.1f, %.1f]",
                               record.guid, type.c_str(), x, y, z, a, b, c);
            continue;
        }
        if (!record.engineHandle.IsNull() && engine_.PE_IsEditable(record.engineHandle)) {
            // Stores the newly allocated guid, not the map's own guid from the record.
            editableGuids_.push_back(guid);
        }
        object->AssignFlag(GameObject::kFlagAuxState, true);
        objects_.SetMapObjectId(object, record.mapId);
        if (!record.engineHandle.IsNull()) {
            (void)engine_.SetMeshStateGuid(record.engineHandle, guid);
        }
        // LoadMapObjects later uses this pointer to tell created records from skipped ones.
        record.object = object;
        FILE_LOCAL::LogMap(LogLevel::Debug,
                           "Created map object Guid %d, type name %s, Position: [%.2f, %.2f, "
                           "%.2f] Orientation: [%.1f, %.1f, %.1f], MapGuid: %d, Guid Assigned: %d",
                           record.guid, type.c_str(), x, y, z, a, b, c,
                           static_cast<int32_t>(object->GetMapId()), object->GetGuid());
        object->SetPosition(record.position);
        object->SetOrientation(record.orientation[0], record.orientation[1], record.orientation[2]);
        object->SetScale(record.scale.x, record.scale.y, record.scale.z);
        const GameObjectProperties* properties = object->GetProperties();
        const bool defer =
            properties != nullptr &&
            properties->TestObjectFlag(GameObjectProperties::kMustFindParentBuilding);
        if (defer) {
            deferred.push_back(object);
        }
        // Leaf objects are registered even when deferred, so their mesh states can still find
        // them. A deferred mesh state is not attached to its leaf's object here;
        // JoinParentBuilding alone chooses its parent.
        if (record.guid != 0) {
            byMapGuid[record.guid] = object;
        } else if (!defer && parent != byMapGuid.end()) {
            parent->second->AddChild(object, parent->second->GetChildCount());
        }
    }
    // Runs after the loop so that every building of the map exists and has its position, wherever
    // it stood in the sort order.
    for (GameObject* object : deferred) {
        JoinParentBuilding(*object);
    }
    return true;
}

// When no suitable building lies within the radius, the object simply stays without a parent.
void MapLoader::JoinParentBuilding(GameObject& object) const {
    std::vector<GameObject*> candidates;
    std::vector<float> squaredDistances;
    objects_.FindObjectsInRadius(object.GetPosition(), ObjectClassId::Building,
                                 kParentBuildingRadius, candidates, squaredDistances);
    Building* best = nullptr;
    float bestDistance = 0.0f;
    // The two lists run in parallel, and checking both sizes keeps the index valid should they
    // differ in length.
    for (size_t i = 0; i < candidates.size() && i < squaredDistances.size(); ++i) {
        auto* building = As<Building>(candidates[i]);
        if (building == nullptr || !FILE_LOCAL::IsParentBuilding(*building)) {
            continue;
        }
        // Squared distances order the same way as real ones: 10 and 20 units compare as 100 and
        // 400. On a tie the earlier candidate is kept.
        if (best == nullptr || squaredDistances[i] < bestDistance) {
            best = building;
            bestDistance = squaredDistances[i];
        }
    }
    if (best != nullptr) {
        best->AddChild(&object, best->GetChildCount());
    }
}

void MapLoader::FreeRecords(LoadedMapObjectList& list) {
    list.clear();
}

bool MapLoader::LoadMapObjects(MapObjectSource& source, GameObjectManager& objects,
                               LocalGuidFactoryInterface* guids, engine3d::Engine3d& engine,
                               bool withScriptObjects, std::vector<GameObject*>& created,
                               std::vector<int32_t>& editableGuids) {
    created.clear();
    engine3d::E3DHandle tree = source.GetGenericTree();
    if (tree.IsNull()) {
        tree = source.GetObjectTree();
    }
    if (tree.IsNull()) {
        klog::Error("Game", "LoadMapObjects", "Map contained no object quad tree");
        return false;
    }
    MapLoader loader(objects, guids, engine);
    loader.source_ = &source;
    LoadedMapObjectList records;
    // A partly unreadable tree only causes a warning; the records that could be read are still
    // used.
    if (loader.CollectMapObjects(tree, records)) {
        klog::Warning("MapLoader", "CollectMapObjects",
                      "Some entries of the map's object tree could not be read");
    }
    (void)loader.CreateMapObjects(records);
    // Script objects are made even when no map object was. They are not in the records, so the
    // loops below neither add them to the created list nor activate them.
    if (withScriptObjects) {
        source.CreateScriptObjects(objects, guids);
    }
    // Records skipped during creation have a null object and are passed over, so created follows
    // the sorted record order without gaps.
    for (const LoadedMapObject& record : records) {
        if (record.object != nullptr) {
            source.SetObjectEngineHandle(*record.object, record.engineHandle);
            created.push_back(record.object);
        }
    }
    editableGuids = loader.GetEditableGuids();
    // With edit_mode on, CreateMapObjects has sent the notice already.
    if (!engine3d::Engine3d::IsEngineFlagSet(engine3d::e3dflag::kEditMode)) {
        objects.OnMapLoaded();
    }
    // Activation waits until all objects are created, linked and announced, so none becomes active
    // while others are still missing.
    for (GameObject* object : created) {
        object->SetActive(true);
    }
    FreeRecords(records);
    return true;
}
