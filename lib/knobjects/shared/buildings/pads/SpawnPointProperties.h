#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/properties/GameObjectProperties.h"

// The record of spawn points: which object types are spawned there, how
// often and how many, with which empire and health bonus, within which
// radius.
class SpawnPointProperties : public virtual GameObjectProperties {
public:
    SpawnPointProperties();
    ~SpawnPointProperties() override;

    // "spawn_type" sets entry 0 of the spawn types, "spawn_type<N>" entry N
    // (below Properties::kMaxIndexedEntries); the list grows with null names.
    bool SetProperty(StringRef key, const char* text) override;

    int32_t spawnDelay = 2000;
    float spawnChance = 0.1f;
    int32_t spawnHealthBonus = 0;
    int32_t spawnMax = 0;
    float spawnRadius = 15.0f;
    int32_t spawnStart = 20000;
    StringRef spawnEmpire;
    std::vector<StringRef> spawnTypes;
};
