#pragma once
#include <cstdint>
#include <string>

#include "knobjects/shared/weapons/Weapon.h"

class WeaponProperties;

// The engineering tool: repairs what the nano dispenser may repair and, with
// an upgrade canister loaded, upgrades turrets.
class NanoDispenser : public GameObjectKind<Weapon, ObjectClassId::NanoDispenser> {
public:
    static constexpr float kUpgradeHealthShare = 0.75f;

    using GameObjectKind::GameObjectKind;
    // Whether the current fire mode's box is an upgrade canister.
    bool IsSpecialMode() const override;
    bool IsSpecialTarget(GameObject* object) const override;
    // Refusals: "@CannotUpgradeOccupiedTurret", "@CannotUpgradeDamagedTurret".
    bool CanUse(GameObject* target, std::string& reason) const override;
};
