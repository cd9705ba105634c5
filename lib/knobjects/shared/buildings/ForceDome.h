#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// The dome that a force-dome generator raises.
class ForceDome : public MapObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::ForceDome;

    ForceDome(GameObjectProperties* properties, uint16_t guid);
    ~ForceDome() override;
    bool IsKindOf(uint32_t typeId) const override;
    bool IsDamageable() const override { return false; }
    bool IsDamageableSelf() const override { return false; }
};
