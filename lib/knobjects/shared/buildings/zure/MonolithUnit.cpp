/*
 * Chooses the use answer for a unit lying free, sharing the monolith's range test and its refusal
 * codes.
 */
#include "knobjects/shared/buildings/zure/MonolithUnit.h"

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/zure/Monolith.h"

uint32_t MonolithUnit::GetUseAction(GameObject* user) const {
    // A unit in someone's slot (or any other parent) is carried.
    if (GetParent() != nullptr || !Monolith::IsAvatarInUseRange(*this, user) ||
        user->TestFlag(kFlag12)) {
        return 0;
    }
    if (user->HasCarriedBall()) {
        return Monolith::kUseHasBall;
    }
    // The range test has already proved the user an Avatar, and a carried ball is reported before
    // heavy armour.
    if (static_cast<const Avatar*>(user)->GetArmorType() == 2) {
        return Monolith::kUseHeavyArmor;
    }
    return kUsePickup;
}
