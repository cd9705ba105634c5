#include "knobjects/shared/weapons/Ammunition.h"

#include <vector>

#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/AmmunitionProperties.h"

Ammunition::Ammunition(AmmunitionProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mAmmunitionProperties(properties) {}

Ammunition::~Ammunition() = default;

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
    // The record keeps the types by projectile number ("projectile" is
    // number 0, "projectile<N>" number N); past the end gives number 0.
    return mAmmunitionProperties->GetProjectileType(index);
}
