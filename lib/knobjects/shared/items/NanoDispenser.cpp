/*
 * Decides whether the tool may act on a target, as a chain of refusals that starts with the
 * weapon's own check. The loaded box picks between repairing and upgrading, and that mode changes
 * what a vehicle must satisfy.
 */
#include "knobjects/shared/items/NanoDispenser.h"

#include "core/text/StringRef.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/ToolWeaponRules.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

bool NanoDispenser::IsSpecialMode() const {
    const GameObject* box = GetAmmoBox(-1);
    return box != nullptr && box->GetClassName() == InternName("upgrade_canister");
}

bool NanoDispenser::IsSpecialTarget(GameObject* object) const {
    (void)object;
    return true;
}

bool NanoDispenser::CanUse(GameObject* target, std::string& reason) const {
    if (!Weapon::CanUse(target, reason)) {
        return false;
    }
    const bool upgrading = IsSpecialMode();
    // Repairing is allowed unless a later test refuses. Upgrading starts as refused and a manned
    // turret alone turns it to true, so other vehicles and objects that are not vehicles end as
    // false.
    bool answer = !upgrading;
    const GameObject* holder = GetParent();
    if (target == nullptr || holder == nullptr || !target->CanBeRepairedByNanoDispenser()) {
        return false;
    }
    // A neutral target passes for a holder of any empire.
    if (target->GetEmpire() != holder->GetEmpire() &&
        target->GetEmpire() != GameObject::kNeutralEmpire) {
        return false;
    }
    if (target->TestFlag(GameObject::kFlagPrivileged) &&
        !holder->TestFlag(GameObject::kFlagPrivileged)) {
        return false;
    }
    if (target->IsKindOf(Vehicle::kTypeId)) {
        const auto* vehicle = static_cast<const Vehicle*>(target);
        if (upgrading) {
            if (vehicle->GetVehicleType() == kVehicleMannedTurret) {
                if (vehicle->HasChildOfKind(7, false)) {
                    reason = "@CannotUpgradeOccupiedTurret";
                    return false;
                }
                // With a maximum health of 1000, 749 is refused and exactly 750 is accepted.
                if (vehicle->GetHealth() < kUpgradeHealthShare * vehicle->GetMaxHealth()) {
                    reason = "@CannotUpgradeDamagedTurret";
                    return false;
                }
                answer = true;
            }
        } else if (!vehicle->NeedsRepair()) {
            return false;
        }
    }
    // The target's radius is added so that large objects are reached at their edge. This refusal
    // writes no reason.
    if (!ToolWeaponRules::WithinReach(target, holder, GetUseRadius() + target->GetRadius())) {
        return false;
    }
    return answer;
}
