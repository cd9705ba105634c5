#pragma once
#include <cstdint>

#include "knobjects/shared/properties/GameObjectProperties.h"

// The record of zure receptacles: which module type they accept, their
// groups and how much damage they take.
class ZureReceptacleProperties : public virtual GameObjectProperties {
public:
    ZureReceptacleProperties();
    ~ZureReceptacleProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    // Compared with a module record's module type.
    StringRef moduleType;
    // 1.0 unless the entry gives one.
    float damageMultiplier = 1.0f;
    uint32_t groupModule = 0xFFFFFFFFu;
    uint32_t groupBuilding = 0xFFFFFFFFu;
};
