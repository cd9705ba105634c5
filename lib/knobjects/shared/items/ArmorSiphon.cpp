/*
 * Adds components 0 and 1 to those a weapon accepts damage on, and switches the siphon's active
 * bit.
 */
#include "knobjects/shared/items/ArmorSiphon.h"

#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

bool ArmorSiphon::AcceptsComponentDamage(int32_t component) const {
    return Weapon::AcceptsComponentDamage(component) || component == 0 || component == 1;
}

void ArmorSiphon::SetActive(bool on, bool notify) {
    if (IsSiphonActive() == on) {
        return;
    }
    // The bit is known to differ here, so toggling it gives the wanted state.
    mSiphonState ^= kActive;
    if (notify) {
        SendMessage(Siphon_StateChanged);
    }
}
