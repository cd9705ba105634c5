/*
 * Checks whether the tool may repair armour, after the base weapon rules have agreed.
 */
#include "knobjects/shared/terminals/Bank.h"

#include "knobjects/shared/weapons/ToolWeaponRules.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

bool Bank::CanUse(GameObject* target, std::string& reason) const {
    if (!Weapon::CanUse(target, reason)) {
        return false;
    }
    const GameObject* holder = GetParent();
    // Any mode but 0 looks at the holder alone; the target matters there only to the base check.
    if (GetFireMode() != 0) {
        return holder != nullptr && holder->CanBeRepairedWithArmor(true);
    }
    return target != nullptr && holder != nullptr && target->CanBeRepairedWithArmor(false) &&
           target->GetEmpire() == holder->GetEmpire() &&
           ToolWeaponRules::WithinReach(target, holder, GetUseRadius());
}
