/*
 * Decides whether a weapon may be recharged at this terminal and adds a distance check to the
 * terminal's use action. CanRechargeWeapon gathers facts about the weapon, its carrier and the
 * building around the terminal into an AncientWeaponRechargeCheck, then leaves the verdict to the
 * terminal's property record.
 */
#include "knobjects/shared/terminals/AncientWeaponRechargeTerminal.h"

#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/terminals/TerminalProperties.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

AncientWeaponRechargeTerminal::AncientWeaponRechargeTerminal(TerminalProperties* properties,
                                                             uint16_t guid)
    : GameObjectKind(properties, guid) {}

AncientWeaponRechargeTerminal::~AncientWeaponRechargeTerminal() {
    // Setting null drops the deletion subscription; the pointer's own destructor does not call
    // SetObject, so this has to happen while the terminal still exists.
    mAggregateOwner.Set(nullptr);
}

bool AncientWeaponRechargeTerminal::PostCreate() {
    const bool created = Terminal::PostCreate();
    AssignFlag(kFlagAuxState, true);
    return created;
}

uint32_t AncientWeaponRechargeTerminal::GetUseAction(GameObject* user) const {
    if (user == nullptr || !IsWithinUseRadius(user)) {
        return 0;
    }
    return Terminal::GetUseAction(user);
}

bool AncientWeaponRechargeTerminal::CanRechargeWeapon(GameObject* weapon) const {
    const TerminalProperties* record = GetTerminalProperties();
    if (record == nullptr || weapon == nullptr) {
        return false;
    }
    AncientWeaponRechargeCheck check;
    check.isWeapon = weapon->IsKindOf(ObjectClassId::Weapon);
    // The cast gives null for a record of another kind, and the weapon then counts as not ancient.
    const auto* weaponRecord = dynamic_cast<const WeaponProperties*>(weapon->GetProperties());
    check.isAncientWeapon =
        weaponRecord != nullptr && weaponRecord->TestWeaponFlag(WeaponProperties::kAncientWeapon);
    GameObject* parent = weapon->GetParent();
    check.weaponHasParent = parent != nullptr;
    check.weaponParentIsSoldier = parent != nullptr && parent->IsKindOf(ObjectClassId::Avatar);
    // The soldier test looks at the direct parent, the vehicle test at the root, so a weapon
    // nested deeper in a vehicle still counts.
    check.weaponRootIsVehicle = weapon->GetRootParent()->IsKindOf(ObjectClassId::Vehicle);
    GameObject* root = const_cast<AncientWeaponRechargeTerminal*>(this)->GetRootParent();
    // Outside a building the four building fields keep the defaults of the check.
    if (root->IsKindOf(Building::kTypeId)) {
        const auto* building = static_cast<const Building*>(root);
        check.terminalInBuilding = true;
        check.buildingIsFacility = building->IsFacility();
        // The facility offers the recharge through the zure modules in effect:
        // bit 4 for vehicle weapons, bit 5 for soldiers' weapons.
        check.buildingFlags = static_cast<uint8_t>(building->GetModuleMask() & 0xFFu);
        check.mainTerminalHacked = building->IsMainTerminalHacked();
    }
    return record->CanRechargeAncientWeapon(check);
}
