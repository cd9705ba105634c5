#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "knobjects/shared/items/InventoryObject.h"

class AmmunitionProperties;

// The ammunition box a weapon holds: an inventory object with its own record,
// from which the weapon takes the projectile type of each fire mode.
class Ammunition : public GameObjectKind<InventoryObject, ObjectClassId::Ammunition> {
public:
    Ammunition(AmmunitionProperties* properties, uint16_t guid);
    ~Ammunition() override;
    // Takes the record of the class name again from the property manager.
    void ResolveProperties() override;

    AmmunitionProperties* GetAmmunitionProperties() const { return mAmmunitionProperties; }
    // The projectile type at the index of the record's `projectile` list;
    // entry 0 past the end; no name for an empty list.
    StringRef GetProjectileType(uint32_t index) const;

private:
    AmmunitionProperties* mAmmunitionProperties;
};
