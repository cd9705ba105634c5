// Reloading type records into the objects of the type.
#include <vector>

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/registry/ObjectClassNames.h"

void GameObjectManager::RefreshPropertiesByName(StringRef typeName) {
    if (GameObjectProperties* record = GetGameObjectProperties(typeName)) {
        RefreshObjectsOfRecord(record);
        return;
    }
    const uint32_t classId = GetClassId(typeName);
    if (classId == static_cast<uint32_t>(ObjectClassId::kGame)) {
        BroadcastCode(Game_PropertiesChanged);
    } else if (classId == static_cast<uint32_t>(ObjectClassId::kImplant) &&
               FindImplantProperties(typeName) != nullptr) {
        RefreshImplantHolders();
    }
}

void GameObjectManager::RefreshImplantHolders() {
    // Avatars keep their implants' records by pointer: each fetches its
    // records again, then the speed implant's cached values follow.
    std::vector<GameObject*> avatars(mTypeLists[Avatar::kTypeId].begin(),
                                     mTypeLists[Avatar::kTypeId].end());
    for (GameObject* object : avatars) {
        if (!object->IsBeingDestroyed()) {
            static_cast<Avatar*>(object)->RefreshImplantProperties();
        }
    }
    Implants::RefreshSpeedImplantRecord();
}

void GameObjectManager::RefreshObjectsOfRecord(GameObjectProperties* record) {
    if (record == nullptr) {
        return;
    }
    const StringRef name = record->GetName();
    const uint32_t typeId = GetClassId(name);
    if (typeId >= kTypeIdCount) {
        return;
    }
    // A handler may destroy objects of the list while it is walked.
    std::vector<GameObject*> objects(mTypeLists[typeId].begin(), mTypeLists[typeId].end());
    for (GameObject* object : objects) {
        if (!object->IsBeingDestroyed() && object->GetClassName() == name &&
            object->AcceptsPropertiesReload()) {
            object->SetProperties(record);
        }
    }
}
