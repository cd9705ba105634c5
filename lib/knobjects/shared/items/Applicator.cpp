/*
 * Adds two rules to a weapon, both chosen by fire mode: whether it may be used and what a shot
 * costs.
 */
#include "knobjects/shared/items/Applicator.h"

#include "knobjects/shared/items/ApplicatorProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"

Applicator::Applicator(ApplicatorProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mApplicatorProperties(properties) {}

Applicator::~Applicator() = default;

void Applicator::ResolveProperties() {
    Weapon::ResolveProperties();
    PropertiesManager* manager = GetPropertiesManager();
    if (manager != nullptr) {
        mApplicatorProperties = manager->FindApplicatorProperties(GetClassName());
    }
}

// The weapon's own checks apply in both cases. A refusal because the holder is missing or unhurt
// leaves reason as the weapon check left it.
bool Applicator::CanUse(GameObject* target, std::string& reason) const {
    if (!Weapon::CanUse(target, reason)) {
        return false;
    }
    if (GetFireMode() == 0) {
        return true;
    }
    const GameObject* holder = GetParent();
    return holder != nullptr && holder->IsHurt();
}

// A negative mode stands for the current fire mode: -1 while in mode 1 gives selfHealAmmoRequired.
// With no record, the class defaults answer, which is 5 for either mode.
int32_t Applicator::GetAmmoPerShot(int32_t mode) const {
    static const ApplicatorProperties kDefaults;
    const ApplicatorProperties& record =
        mApplicatorProperties != nullptr ? *mApplicatorProperties : kDefaults;
    const int32_t resolved = mode < 0 ? static_cast<int32_t>(GetFireMode()) : mode;
    return resolved == 0 ? record.healAmmoRequired : record.selfHealAmmoRequired;
}
