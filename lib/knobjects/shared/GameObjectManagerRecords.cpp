// Reloading type records into the objects of the type.
#include <vector>

#include "knobjects/shared/GameObject.h"
#include "knobjects/shared/GameObjectManager.h"
#include "knobjects/shared/GameObjectProperties.h"
#include "knobjects/shared/ObjectClassNames.h"

// A name with a record refreshes the objects of that record. The broadcast is reached only when no
// record was found and the name resolves to the game class.
void GameObjectManager::RefreshPropertiesByName(StringRef typeName) {
    if (GameObjectProperties* record = GetGameObjectProperties(typeName)) {
        RefreshObjectsOfRecord(record);
        return;
    }
    if (GetClassId(typeName) == static_cast<uint32_t>(ObjectClassId::kGame)) {
        BroadcastCode(Game_PropertiesChanged);
    }
}

void GameObjectManager::RefreshObjectsOfRecord(GameObjectProperties* record) {
    if (record == nullptr) {
        return;
    }
    const StringRef name = record->GetName();
    const uint32_t typeId = GetClassId(name);
    // The id indexes mTypeLists, so 86 is the last one accepted.
    if (typeId >= kTypeIdCount) {
        return;
    }
    // A handler may destroy objects of the list while it is walked.
    std::vector<GameObject*> objects(mTypeLists[typeId].begin(), mTypeLists[typeId].end());
    for (GameObject* object : objects) {
        // The list is kept per class id, so the name test leaves out objects of the same class
        // that use another record. The destruction test is made at each step because an earlier
        // SetProperties may have changed the answer.
        if (!object->IsBeingDestroyed() && object->GetClassName() == name &&
            object->AcceptsPropertiesReload()) {
            object->SetProperties(record);
        }
    }
}
