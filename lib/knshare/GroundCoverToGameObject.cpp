#include "knshare/GroundCoverToGameObject.h"

#include <memory>

namespace groundcover_detail {
std::unique_ptr<GroundCoverToGameObject>& Instance() {
    static std::unique_ptr<GroundCoverToGameObject> instance;
    return instance;
}
}  // namespace groundcover_detail

GroundCoverToGameObject* GroundCoverToGameObject::GetInstance() {
    auto& instance = groundcover_detail::Instance();
    if (!instance) {
        instance = std::make_unique<GroundCoverToGameObject>();
    }
    return instance.get();
}

void GroundCoverToGameObject::DeleteInstance() {
    groundcover_detail::Instance().reset();
}

bool GroundCoverToGameObject::Add(int32_t guid, StringRef typeName) {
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
