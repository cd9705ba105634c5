/*
 * Ties a spawn tube to a nearby door so that the door's damage is answered by the tube. PostCreate
 * only asks to be told when the map is loaded; OnMapLoaded then searches the doors and registers
 * the tube as proxy. The record is looked up by class name in ResolveProperties.
 */
#include "knobjects/shared/buildings/pads/SpawnTube.h"

#include <vector>

#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/buildings/pads/SpawnTubeProperties.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

SpawnTube::SpawnTube(SpawnTubeProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mSpawnTubeProperties(properties) {}

SpawnTube::~SpawnTube() = default;

void SpawnTube::ResolveProperties() {
    MapObject::ResolveProperties();
    if (GetManager() != nullptr) {
        mSpawnTubeProperties = GetManager()->FindSpawnTubeProperties(GetClassName());
    }
}

bool SpawnTube::IsDamageableSelf() const {
    return GetRecord().TestObjectFlag(GameObjectProperties::kDamageable);
}

bool SpawnTube::PostCreate() {
    if (!MapObject::PostCreate()) {
        return false;
    }
    // The search waits for the loaded map because doors may be created after the tube.
    WatchMapLoaded();
    return true;
}

void SpawnTube::OnMapLoaded() {
    GameObjectManager* manager = GetManager();
    if (manager == nullptr) {
        return;
    }
    // Tubes without this flag take no door.
    if (!TestFlag(kFlagAuxState)) {
        return;
    }
    std::vector<GameObject*> doors;
    manager->GetObjectsOfType(Door::kTypeId, doors);
    GameObject* door = FindNearestTo(doors, kDoorRadius);
    // With no door found, nothing is registered.
    if (door != nullptr) {
        static_cast<Door*>(door)->SetDamageableProxy(this);
    }
}
