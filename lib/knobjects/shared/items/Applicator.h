#pragma once
#include <cstdint>
#include <string>

#include "knobjects/shared/weapons/Weapon.h"

class ApplicatorProperties;

// The medical applicator: heals others in fire mode 0, its holder in any
// other mode, each at its own ammunition cost.
class Applicator : public GameObjectKind<Weapon, ObjectClassId::Applicator> {
public:
    Applicator(ApplicatorProperties* properties, uint16_t guid);
    ~Applicator() override;
    // The weapon's records, then the applicator's by class name.
    void ResolveProperties() override;
    // Healing others: the weapon's answer.  Healing oneself: only while the
    // holder is hurt.
    bool CanUse(GameObject* target, std::string& reason) const override;
    // heal_ammo_required in fire mode 0, else self_heal_ammo_required.
    int32_t GetAmmoPerShot(int32_t mode = -1) const override;

    ApplicatorProperties* GetApplicatorProperties() const { return mApplicatorProperties; }

private:
    ApplicatorProperties* mApplicatorProperties;
};
