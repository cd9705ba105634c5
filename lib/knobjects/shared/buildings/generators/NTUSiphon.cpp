/*
 * Adds two exclusive states, draining and discharging, to a weapon, along with a stricter use rule
 * for fire mode 1 and a capacity that depends on damage. Both setters go through SetBit, which
 * keeps the states apart.
 */
#include "knobjects/shared/buildings/generators/NTUSiphon.h"

#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

bool NTUSiphon::AcceptsComponentDamage(int32_t component) const {
    return Weapon::AcceptsComponentDamage(component) || (component >= 14 && component <= 16);
}

bool NTUSiphon::CanUse(GameObject* target, std::string& reason) const {
    if (!Weapon::CanUse(target, reason)) {
        return false;
    }
    if (GetFireMode() != 1) {
        return true;
    }
    // The weapon's own rule without its works-anywhere exemption: the same
    // controlling object and the same combat flag as the weapon consults.
    const GameObject* holder = const_cast<NTUSiphon*>(this)->GetRootController();
    // No controlling object counts as a refusal too.
    if (holder != nullptr && ControllerMayFight(*holder)) {
        return true;
    }
    reason = "@nouse_nopvp";
    return false;
}

bool NTUSiphon::NextFireMode() {
    if (!Weapon::NextFireMode()) {
        return false;
    }
    // Reached only if the mode really changed. At most one bit is set, so at most one notice goes
    // out.
    SetDraining(false, true);
    SetDischarging(false, true);
    return true;
}

void NTUSiphon::SetBit(uint32_t bit, uint32_t other, bool on, bool notify) {
    if (((mSiphonState & bit) != 0) == on) {
        return;
    }
    // The bit is known to differ here, so the flip sets it to the wanted value.
    mSiphonState ^= bit;
    if (on) {
        // Clearing the other bit sends no notice of its own; one message covers both.
        mSiphonState &= ~other;
    }
    if (notify) {
        SendMessage(Siphon_StateChanged);
    }
}

void NTUSiphon::SetDraining(bool on, bool notify) {
    SetBit(kDraining, kDischarging, on, notify);
}

void NTUSiphon::SetDischarging(bool on, bool notify) {
    SetBit(kDischarging, kDraining, on, notify);
}

int32_t NTUSiphon::GetCapacity() const {
    // The maximum is cut to a whole number before the damage scaling.
    return ScaleAndTruncateByComponent(static_cast<int32_t>(GetMaxAmmo(-1)), kCapacityComponent);
}
