/*
 * Sorts turret class names into small codes by comparing them with two interned names in a
 * function-local static, built at the first call and shared by later ones. The yes-or-no test
 * reuses the same classification, so the two answers cannot disagree.
 */
#include "knobjects/shared/weapons/TurretWeaponNames.h"

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {

struct TurretWeaponNameAtoms {
    StringRef antiVehicleCombo = InternName("phalanx_avcombo");
    StringRef flakCombo = InternName("phalanx_flakcombo");
};

const TurretWeaponNameAtoms& TurretWeaponAtoms() {
    static const TurretWeaponNameAtoms atoms;
    return atoms;
}

}  // namespace FILE_LOCAL
}  // namespace

int32_t ClassifyPhalanxWeapon(StringRef className) {
    const auto& atoms = FILE_LOCAL::TurretWeaponAtoms();
    if (className == atoms.antiVehicleCombo) {
        return 1;
    }
    if (className == atoms.flakCombo) {
        return 2;
    }
    return 0;
}

bool IsNamedTurretWeapon(StringRef className) {
    return ClassifyPhalanxWeapon(className) != 0;
}
