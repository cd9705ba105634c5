// The weapon's calls into the projectile it guides.
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/Weapon.h"

void Weapon::DetonateProjectile(GameObject* projectile) {
    if (projectile == nullptr || !projectile->IsKindOf(Projectile::kTypeId)) {
        return;
    }
    static_cast<Projectile*>(projectile)->Detonate(nullptr, 0, nullptr, false, 0);
}
