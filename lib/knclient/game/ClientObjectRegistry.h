#pragma once
#include <cstdint>
#include <map>
#include <set>

#include "knobjects/shared/registry/GameObjectPool.h"

class Armor;
class ArmorProperties;
class ClientGameObject;
class ClientGameObjectProperties;
class GameObject;

// The in-place constructors of the client classes, by client class id.  The
// client classes live above the session (lib/knclient/objects and the item
// folders); each registers its constructor here at start-up, and the manager
// builds the chosen class in the second half of the object's pool block.  A
// class nobody registered is built as a plain ClientGameObject.
class ClientObjectRegistry {
public:
    // Builds the class in `memory` (the block's client half) and returns it.
    using Constructor = ClientGameObject* (*)(void* memory, GameObject* object,
                                              ClientGameObjectProperties* record);

    // The process-wide table (made on first use).
    static ClientObjectRegistry& Instance();

    // Replaces an earlier constructor of the id.
    void Register(int32_t clientClassId, Constructor constructor);
    void Unregister(int32_t clientClassId);
    [[nodiscard]] Constructor Find(int32_t clientClassId) const;
    // Builds the registered class, or a plain ClientGameObject (logged once
    // per class id at Debug).
    ClientGameObject* Construct(int32_t clientClassId, void* memory, GameObject* object,
                                ClientGameObjectProperties* record);

    // The armour row: the client twin of the exosuit record, made on a type's
    // armour record (the manager's CreateArmorRecord).  Without one the
    // manager makes no armour records.
    using ArmorConstructor = Armor* (*)(ArmorProperties* record);
    void RegisterArmor(ArmorConstructor constructor) { mArmorConstructor = constructor; }
    [[nodiscard]] ArmorConstructor FindArmor() const { return mArmorConstructor; }

    // The one-line constructor of a client class T taking (object, record);
    // every client class checks that it fits its half of the block.
    template <class T>
    static ClientGameObject* ConstructInPlace(void* memory, GameObject* object,
                                              ClientGameObjectProperties* record) {
        static_assert(GameObjectPool::Fits<T>(), "client class too large for its pool block");
        return new (memory) T(object, record);
    }

private:
    std::map<int32_t, Constructor> mConstructors;
    std::set<int32_t> mLoggedFallbacks;
    ArmorConstructor mArmorConstructor = nullptr;
};
