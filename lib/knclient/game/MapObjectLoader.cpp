/*
 * Creates the game objects listed in a map's contents. LoadPlaced and LoadGroundCover both advance
 * the shared mCounter and hand each record to Create, which checks it, builds the object and adds
 * it to mCreated. Map ids continue from one list to the next, so the order of the two calls
 * decides them.
 */
#include "knclient/game/MapObjectLoader.h"
#include "core/FileLocal.h"

#include <algorithm>

#include "core/LocalGuidFactory.h"
#include "core/Log.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/MapContents.h"

namespace {
namespace FILE_LOCAL {

// Guids are 16 bits; 0 and 65535 name no object.
constexpr uint32_t kLastGuid = 65534;

}  // namespace FILE_LOCAL
}  // namespace

void MapObjectLoader::LoadPlaced(const MapContents& contents) {
    const uint32_t listStart = mCounter;
    for (uint32_t i = 0; i < contents.objects.size(); ++i) {
        // Ordinals count from the list's start, and the maximum keeps the counter rising: from 0,
        // ordinals 1, 2, 5, 5 give 1, 2, 5, 6. The counter moves even when Create skips the
        // record.
        mCounter = std::max(mCounter + 1, listStart + contents.objects[i].ordinal);
        Create(contents, i, true, mCounter, mCounter);
    }
    // The client's own objects take guids after the map's.
    if (mGuids != nullptr) {
        uint16_t guid = 0;
        // Guids up to mCounter are allocated and kept, which blocks them for later callers; the
        // first one above it is given back. The loop also ends when the factory runs out.
        while (mGuids->TryAllocate(guid)) {
            if (guid > mCounter) {
                mGuids->Release(guid);
                break;
            }
        }
    }
}

void MapObjectLoader::LoadGroundCover(const MapContents& contents) {
    const uint32_t listStart = mCounter;
    for (uint32_t i = 0; i < contents.groundCoverObjects.size(); ++i) {
        mCounter = std::max(mCounter + 1, listStart + contents.groundCoverObjects[i].ordinal);
        // Ground cover brings its own guid from the record; the counter serves only as its map id.
        Create(contents, i, false, contents.groundCoverObjects[i].guid, mCounter);
    }
}

void MapObjectLoader::Create(const MapContents& contents, uint32_t index, bool placed,
                             uint32_t guid, uint32_t mapId) {
    const MapObjectRecord& record =
        placed ? contents.objects[index] : contents.groundCoverObjects[index];
    const StringRef typeName = contents.GetName(record.nameIndex);
    // An unknown type is skipped without an error, before its guid is looked at.
    if (typeName.IsNull() || mObjects.ResolveTypeId(typeName) == 0) {
        return;
    }
    // Checked while still 32 bits wide: the casts below would turn 65537 into guid 1.
    if (guid == 0 || guid > FILE_LOCAL::kLastGuid) {
        klog::Error("MapObjectLoader", "Create", "Map object %u of type '%s' has no valid guid",
                    mapId, typeName.c_str());
        return;
    }
    if (mObjects.GetObject(static_cast<uint16_t>(guid)) != nullptr) {
        klog::Error("MapObjectLoader", "Create", "Map object guid %u of type '%s' is taken", guid,
                    typeName.c_str());
        return;
    }
    GameObject* object = mObjects.CreateGameObject(typeName, static_cast<uint16_t>(guid), 0);
    if (object == nullptr) {
        return;
    }
    mObjects.SetMapObjectId(object, static_cast<int32_t>(mapId));
    object->SetPosition(Vector3d(record.position[0], record.position[1], record.position[2]));
    object->SetOrientation(record.orientation[0], record.orientation[1], record.orientation[2]);
    mCreated.push_back(object);
}
