// The weapon's calls into the projectile it guides.
#include "knobjects/shared/Weapon.h"

void Weapon::DetonateProjectile(GameObject* projectile) {
    (void)projectile;
}
