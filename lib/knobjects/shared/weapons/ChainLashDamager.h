#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class GameObjectProperties;

// The damage carrier of a chain-lash shot.
class ChainLashDamager : public GameObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::ChainLashDamager;

    ChainLashDamager(GameObjectProperties* properties, uint16_t guid);
    ~ChainLashDamager() override;
    bool IsKindOf(uint32_t typeId) const override;
};
