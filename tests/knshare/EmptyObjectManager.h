#pragma once
// An object manager that creates nothing: for tests that need a manager to
// hold records or observers but never make objects.
#include <cstdint>

#include "core/StringRef.h"
#include "knobjects/shared/GameObjectManager.h"
#include "knobjects/shared/SharedPropertiesManager.h"

namespace knsharetest {

class EmptyObjectManager : public SharedPropertiesManager<GameObjectManager> {
public:
    void ReleaseObject(GameObject*) override {}
    LocalGuidFactoryInterface* GetLocalGuidFactory() override { return nullptr; }
    TimedEventManager* GetTimedEventManager() override { return nullptr; }
    uint32_t ResolveTypeId(StringRef) override { return 0; }
    GameObject* CallCreateFunction(uint32_t, StringRef, uint16_t) override { return nullptr; }
};

}  // namespace knsharetest
