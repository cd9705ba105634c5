#pragma once
#include <cstdint>

#include "core/text/StringRef.h"

class GameObjectManager;

// Lets game-state overrides reach the object types of the world: one
// property value applied to one object type given by its type number. The
// client's subclass reaches the object manager's type-property setter.
class GameStateManager {
public:
    GameStateManager() = default;
    virtual ~GameStateManager() = 0;
    GameStateManager(const GameStateManager&) = delete;
    GameStateManager& operator=(const GameStateManager&) = delete;

    // Stores the object manager; true.
    virtual bool Set(GameObjectManager* manager);
    GameObjectManager* GetManager() const { return mManager; }

    // False without an object manager or for a type number the properties
    // manager doesn't know; else the setter's answer.
    bool ApplyTypeProperty(uint32_t typeNumber, const char* key, const char* value);

protected:
    // The object manager's type-property setter (false when the type has no
    // property record).
    virtual bool SetTypeProperty(GameObjectManager& manager, StringRef typeName, const char* key,
                                 const char* value) = 0;

private:
    GameObjectManager* mManager = nullptr;
};
