/*
 * Answers reach tests between two objects without taking a square root; a null object on either
 * side is out of reach.
 */
#include "knobjects/shared/weapons/ToolWeaponRules.h"

#include "core/math/Vector3d.h"
#include "knobjects/shared/registry/GameObject.h"

bool ToolWeaponRules::WithinReach(const GameObject* a, const GameObject* b, float reach) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    const Vector3d delta = a->GetPosition() - b->GetPosition();
    // An offset of (3, 4, 0) gives 25, which passes for a reach of 5.
    return delta.Dot(delta) <= reach * reach;
}
