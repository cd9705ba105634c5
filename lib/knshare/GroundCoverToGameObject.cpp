/*
 * Keeps the type name for each guid in one map on a process-wide instance.
 */
#include "knshare/GroundCoverToGameObject.h"

#include "core/Services.h"

GroundCoverToGameObject* GroundCoverToGameObject::GetInstance() {
    return &Services::Require<GroundCoverToGameObject>();
}

void GroundCoverToGameObject::DeleteInstance() {
    Services::Destroy<GroundCoverToGameObject>();
}

bool GroundCoverToGameObject::Add(int32_t guid, StringRef typeName) {
    // emplace leaves an existing entry alone; .second tells whether this call added one.
    return entries_.emplace(guid, typeName).second;
}

bool GroundCoverToGameObject::Find(int32_t guid, StringRef& typeName) const {
    const auto it = entries_.find(guid);
    if (it == entries_.end()) {
        return false;
    }
    typeName = it->second;
    return true;
}
