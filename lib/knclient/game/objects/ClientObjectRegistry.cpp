/*
 * Keeps a table from client class id to in-place constructor and builds client objects through it.
 * Construct asks Find for the id; a miss falls back to a plain ClientGameObject in the same
 * memory, so an unregistered id still yields an object.
 */
#include "knclient/game/objects/ClientObjectRegistry.h"

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knobjects/shared/registry/GameObject.h"

ClientObjectRegistry& ClientObjectRegistry::Instance() {
    return Services::Require<ClientObjectRegistry>();
}

void ClientObjectRegistry::Register(int32_t clientClassId, Constructor constructor) {
    if (constructor == nullptr) {
        // Erasing rather than storing null keeps null out of the map, so null from Find means the
        // id is not registered.
        Unregister(clientClassId);
        return;
    }
    mConstructors[clientClassId] = constructor;
}

void ClientObjectRegistry::Unregister(int32_t clientClassId) {
    mConstructors.erase(clientClassId);
}

ClientObjectRegistry::Constructor ClientObjectRegistry::Find(int32_t clientClassId) const {
    auto found = mConstructors.find(clientClassId);
    return found != mConstructors.end() ? found->second : nullptr;
}

ClientGameObject* ClientObjectRegistry::Construct(int32_t clientClassId, void* memory,
                                                  GameObject* object,
                                                  ClientGameObjectProperties* record) {
    if (Constructor constructor = Find(clientClassId)) {
        return constructor(memory, object, record);
    }
    // insert().second is true only on an id's first miss; registering the id later does not reset
    // this.
    if (mLoggedFallbacks.insert(clientClassId).second) {
        klog::Debug("ClientObjectRegistry", "Construct",
                    "No client class registered for id %d (type '%s'): using the base class",
                    static_cast<int>(clientClassId), object->GetClassName().c_str());
    }
    return ConstructInPlace<ClientGameObject>(memory, object, record);
}
