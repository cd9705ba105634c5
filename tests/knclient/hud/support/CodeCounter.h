#pragma once
#include <cstdint>
#include <map>

#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

namespace hudtest {

// Counts the codes the map broadcasts to the object manager's observers.
class CodeCounter : public GameObjectObserver {
public:
    void NotifyObjectChanged(GameObjectMessage* message) override { ++counts[message->mCode]; }
    std::map<uint32_t, int> counts;
};

}  // namespace hudtest
