// What the avatar does with its weapons: stopping the held weapon, switching
// its fire-mode group with the anchor and capacitor, the active weapons, the
// reload time, the owner check after an award is lost and the cone of fire.
#include <algorithm>

#include "core/FileLocal.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// The weapons' own operations, made on first use (no static initialiser
// fills them); a test may set others.
AvatarWeaponOps& Ops() {
    // Built once, on the first call. Each caller gets a reference to this one table, so a change
    // made through it reaches every avatar.
    static AvatarWeaponOps ops = MakeAvatarWeaponOps();
    return ops;
}

// The null test comes first, so callers can hand over an empty slot or an empty hand unchecked.
bool IsWeapon(const GameObject* object) {
    return object != nullptr && object->IsKindOf(Weapon::kTypeId);
}

}  // namespace FILE_LOCAL
}  // namespace

float GetInventoryObjectHolsterTime(const InventoryObject* item) {
    return item != nullptr ? item->GetHolsterTime() : 0.0f;
}

float GetInventoryObjectEquipTime(const InventoryObject* item) {
    return item != nullptr ? item->GetEquipTime() : 0.0f;
}

void Avatar::SetWeaponOps(const AvatarWeaponOps& ops) {
    // Copies the whole table over the shared one. An operation left null in ops is then skipped by
    // the methods here, which test each pointer before they call it.
    FILE_LOCAL::Ops() = ops;
}

const AvatarWeaponOps& Avatar::GetWeaponOps() {
    return FILE_LOCAL::Ops();
}

void Avatar::StopFiringIfWeapon(GameObject* object) {
    const AvatarWeaponOps& ops = FILE_LOCAL::Ops();
    if (FILE_LOCAL::IsWeapon(object) && ops.stopFiring != nullptr) {
        ops.stopFiring(object);
    }
}

void Avatar::SelectHeldFireModeGroup(bool capacitor) {
    const AvatarWeaponOps& ops = FILE_LOCAL::Ops();
    if (FILE_LOCAL::IsWeapon(mHeldObject) && ops.selectFireModeInGroup != nullptr) {
        // An avatar that is leaving the anchored state still has kAnchored set but counts as
        // unanchored here, so the weapon changes group as soon as the leaving starts.
        const bool anchored = TestAvatarFlag(kAnchored) && !TestAvatarFlag(kLeavingAnchored);
        ops.selectFireModeInGroup(mHeldObject, anchored, capacitor);
    }
}

// True only for a held weapon whose count is exactly 0. An empty hand, a held object that is no
// weapon or a missing operation gives false, so false does not mean that there is ammunition.
bool Avatar::IsHeldWeaponEmpty() const {
    const AvatarWeaponOps& ops = FILE_LOCAL::Ops();
    return FILE_LOCAL::IsWeapon(mHeldObject) && ops.getAmmoCount != nullptr &&
           ops.getAmmoCount(mHeldObject) == 0;
}

// Appends to out without clearing it. The result tells whether out holds anything at the end, so
// entries the caller left in it also give true; pass an empty vector.
bool Avatar::GetActiveWeapons(std::vector<GameObject*>& out) const {
    GameObject* parent = GetParent();
    if (parent == nullptr) {
        if (FILE_LOCAL::IsWeapon(mHeldObject)) {
            out.push_back(mHeldObject);
        }
    } else if (const auto* vehicle = dynamic_cast<const Vehicle*>(parent)) {
        // Inside a vehicle the held weapon is not added; the vehicle supplies the weapons for this
        // avatar instead. A parent of another kind adds nothing.
        vehicle->GetSeatWeapons(this, out);
    }
    return !out.empty();
}

float Avatar::GetReloadTime(GameObject* weapon) const {
    const AvatarWeaponOps& ops = FILE_LOCAL::Ops();
    const float time =
        weapon != nullptr && ops.getReloadTime != nullptr ? ops.getReloadTime(weapon) : 0.0f;
    // mReloadSpeed is a divisor, so a higher value shortens the reload: 3 seconds at speed 2 gives
    // 1.5.
    return time / mReloadSpeed;
}

void Avatar::ValidateWeapons(int32_t value) {
    const AvatarWeaponOps& ops = FILE_LOCAL::Ops();
    if (ops.validateForOwner == nullptr) {
        return;
    }
    // The holsters (slots 0 to 4) and the backpack (slot 6 onwards); the
    // carried ball's slot holds no weapon.
    const uint32_t slots = GameObject::GetSlotCount();
    for (uint32_t slot = 0; slot < slots; ++slot) {
        GameObject* child = GetChildAt(slot);
        // IsWeapon also drops empty slots, so GetChildAt may return null here.
        if (slot != 5 && slot != kBallSlot && FILE_LOCAL::IsWeapon(child)) {
            ops.validateForOwner(child, value);
        }
    }
}

// Works out the lowest cone the avatar's stance and movement allow, shrinks the current cone by
// the frame's recovery, then clamps it between that floor and the weapon's maximum.
void Avatar::UpdateConeOfFire(float frameSeconds) {
    const AvatarWeaponOps& ops = FILE_LOCAL::Ops();
    AvatarWeaponOps::ConeValues values;
    if (!FILE_LOCAL::IsWeapon(mHeldObject) || ops.getConeValues == nullptr ||
        ops.setConeOfFire == nullptr || !ops.getConeValues(mHeldObject, values)) {
        return;
    }
    const bool crouched = TestAvatarFlag(kCrouched);
    float floor = crouched ? values.crouched : values.standing;
    float recovery = values.recovery;
    if (mArmor != nullptr) {
        // Recovery is a time, so a bonus is subtracted: the smaller the value, the faster the cone
        // shrinks.
        recovery -= mArmor->GetRecoilaimrecoverybonus();
        // One movement case applies per frame, and this one comes first: while the flag is set,
        // neither the stationary bonus nor a walking penalty is added.
        if (TestFlag(kFlagForcedStale)) {
            floor += mArmor->GetJumpcofpenalty();
        } else if (!TestAvatarFlag(kMoving)) {
            recovery -= crouched ? mArmor->GetStationarycrouchrecoilaimrecoverybonus()
                                 : mArmor->GetStationaryrecoilaimrecoverybonus();
        } else if (crouched) {
            floor += mArmor->GetCrouchwalkcofpenalty();
        } else {
            floor +=
                TestAvatarFlag(kWalking) ? mArmor->GetWalkcofpenalty() : mArmor->GetRuncofpenalty();
        }
        if (mTurnAmount > 0.0f) {
            // The penalty is capped: a turn of 10 at 0.05 each gives 0.5, which a maximum of 0.3
            // cuts to 0.3. The amount is then zeroed so that it counts in one update only.
            floor += std::min(mTurnAmount * values.turnPenalty, values.turnPenaltyMax);
            mTurnAmount = 0.0f;
        }
        if (mDamageTaken > 0.0f) {
            floor += std::min(mDamageTaken * mArmor->GetDamagecofpenalty(),
                              mArmor->GetDamagecofpenaltyMax());
            mDamageTaken = 0.0f;
        }
    }
    float cone = values.current;
    if (recovery > 0.0f) {
        // Recovery is in milliseconds per unit of cone: a frame of 0.05 seconds with a recovery of
        // 200 takes off 0.25. The test above keeps zero out of the division; at zero or below the
        // cone does not shrink.
        cone -= frameSeconds / recovery * 1000.0f;
    }
    // The maximum is applied last, so it wins over a higher floor: floor 6 with maximum 5 gives 5.
    // A cone under the floor jumps up to it at once.
    cone = std::min(std::max(cone, floor), values.maximum);
    ops.setConeOfFire(mHeldObject, cone);
}
