/*
 * Resolves a type number to its name and passes one property change to the subclass's setter.
 */
#include "knshare/GameStateManager.h"

#include "knobjects/shared/properties/PropertiesManager.h"

// A pure virtual destructor still needs a body, because subclass destructors call it.
GameStateManager::~GameStateManager() = default;

bool GameStateManager::Set(GameObjectManager* manager) {
    // Only the pointer is kept; this class never deletes the manager.
    mManager = manager;
    return true;
}

bool GameStateManager::ApplyTypeProperty(uint32_t typeNumber, const char* key, const char* value) {
    if (mManager == nullptr) {
        return false;
    }
    PropertiesManager* properties = PropertiesManager::Instance();
    StringRef typeName = InternName("null");
    if (properties == nullptr || !properties->FindTypeName(typeNumber, typeName)) {
        return false;
    }
    return SetTypeProperty(*mManager, typeName, key, value);
}
