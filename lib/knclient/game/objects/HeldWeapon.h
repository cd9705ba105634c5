#pragma once
// What an avatar holds, when that is a weapon.
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Weapon.h"

// The held object of the avatar as a weapon; null without an avatar, with
// empty hands or with anything else in them (a tool, a kit).
inline Weapon* HeldWeapon(const Avatar* avatar) {
    GameObject* held = avatar != nullptr ? avatar->GetHeldObject() : nullptr;
    return held != nullptr && held->IsKindOf(ObjectClassId::Weapon) ? static_cast<Weapon*>(held)
                                                                    : nullptr;
}
