/*
 * Defines the dome as a map object that answers no to both damage queries, IsDamageable and
 * IsDamageableSelf.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// The dome that a force-dome generator raises.
class ForceDome : public GameObjectKind<MapObject, ObjectClassId::ForceDome> {
public:
    ForceDome(GameObjectProperties* properties, uint16_t guid);
    ~ForceDome() override;
    bool IsDamageable() const override { return false; }
    bool IsDamageableSelf() const override { return false; }
};
