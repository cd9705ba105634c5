/*
 * Serves two spawn point class ids with one class and reads its spawn settings from a record. The
 * constructor stores the record it is given, ResolveProperties looks it up again by class name,
 * and the getters fall back to empty or 0 when there is none.
 */
#include "knobjects/shared/buildings/pads/SpawnPoint.h"

#include "knobjects/shared/buildings/pads/SpawnPointProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"

SpawnPoint::SpawnPoint(SpawnPointProperties* properties, uint16_t guid)
    : MapObject(properties, guid), mSpawnPointProperties(properties) {}

SpawnPoint::~SpawnPoint() = default;

bool SpawnPoint::IsKindOf(uint32_t typeId) const {
    // The object's own id decides first; id 0 is left to the base class.
    return (typeId != 0 && typeId == GetTypeId()) || MapObject::IsKindOf(typeId);
}

void SpawnPoint::ResolveProperties() {
    MapObject::ResolveProperties();
    if (GetManager() != nullptr) {
        mSpawnPointProperties = GetManager()->FindSpawnPointProperties(GetClassName());
    }
}

const std::vector<StringRef>& SpawnPoint::GetSpawnTypes() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<StringRef> kNone;
    return mSpawnPointProperties != nullptr ? mSpawnPointProperties->spawnTypes : kNone;
}

int32_t SpawnPoint::GetSpawnDelay() const {
    return mSpawnPointProperties != nullptr ? mSpawnPointProperties->spawnDelay : 0;
}

int32_t SpawnPoint::GetSpawnMax() const {
    return mSpawnPointProperties != nullptr ? mSpawnPointProperties->spawnMax : 0;
}
