/*
 * Puts type id 59 on top of GameObject and narrows the constructor's record to
 * ProjectileProperties.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/GameObject.h"

class ProjectileProperties;

// A projectile in flight.
class Projectile : public GameObject {
public:
    static constexpr uint32_t kTypeId = 59;

    Projectile(ProjectileProperties* properties, uint16_t guid);
    ~Projectile() override;
    bool IsKindOf(uint32_t typeId) const override;
};
