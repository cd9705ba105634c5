/*
 * Gives ammunition boxes their property record and answers which projectile a box holds.
 */
#include "knobjects/shared/Ammunition.h"

#include <vector>

#include "knobjects/shared/AmmunitionProperties.h"
#include "knobjects/shared/GameObjectManager.h"

Ammunition::Ammunition(AmmunitionProperties* properties, uint16_t guid)
    : InventoryObject(properties, guid), mAmmunitionProperties(properties) {}

Ammunition::~Ammunition() = default;

bool Ammunition::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || InventoryObject::IsKindOf(typeId);
}

// The lookup by class name replaces the record passed to the constructor; without a manager that
// record stays.
void Ammunition::ResolveProperties() {
    InventoryObject::ResolveProperties();
    if (GetManager() != nullptr) {
        mAmmunitionProperties = GetManager()->FindAmmunitionProperties(GetClassName());
    }
}

StringRef Ammunition::GetProjectileType(uint32_t index) const {
    if (mAmmunitionProperties == nullptr) {
        return StringRef();
    }
    std::vector<StringRef> projectiles;
    mAmmunitionProperties->GetStringRefVector(InternName("projectile"), projectiles);
    if (projectiles.empty()) {
        return StringRef();
    }
    // An index past the end falls back to the first projectile: with two entries, index 5 gives
    // entry 0.
    return index < projectiles.size() ? projectiles[index] : projectiles[0];
}
