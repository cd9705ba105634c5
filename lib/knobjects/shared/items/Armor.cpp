/*
 * Keeps a worn exosuit's changing integrity and bonus beside a shared record of fixed values, and
 * answers questions about holsters and heavy weapons.
 */
#include "knobjects/shared/items/Armor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "knobjects/shared/items/ArmorProperties.h"
#include "knobjects/shared/registry/GameObject.h"

// The record is read at once, so it must not be null; the suit starts at full integrity.
Armor::Armor(ArmorProperties* properties)
    : mArmorProperties(properties),
      mIntegrity(properties->maxIntegrity),
      mMaxIntegrity(properties->maxIntegrity) {}

Armor::~Armor() = default;

// Taking the larger fraction lets a return to 0 undo the earlier gain: with a maximum of 100,
// going from 0 to 0.25 adds 25, and going back to 0 subtracts 25. The maximum itself does not
// move.
void Armor::SetBonus(float bonus, bool adjust) {
    const float old = mBonus;
    mBonus = bonus;
    if (!adjust || std::fabs(old - bonus) <= 1e-7f) {
        return;
    }
    const float amount = mMaxIntegrity * std::max(old, bonus);
    if (bonus > 0.0f) {
        mIntegrity += amount;
    } else {
        mIntegrity -= amount;
    }
}

bool Armor::HasHolster(uint32_t slot) const {
    switch (slot) {
        case 0:
            return R().TestArmorFlag(ArmorProperties::kHasRightHipHolster);
        case 1:
            return R().TestArmorFlag(ArmorProperties::kHasLeftHipHolster);
        case 2:
            return R().TestArmorFlag(ArmorProperties::kHasRightBackHolster);
        case 3:
            return R().TestArmorFlag(ArmorProperties::kHasLeftBackHolster);
        case 4:
            return true;
        default:
            return false;
    }
}

// Matches the full name with case, so a longer variant of a listed name gives 0. A new heavy
// weapon needs a row here to belong to a loadout.
int32_t Armor::GetHeavyWeaponLoadout(const GameObject* weapon) {
    if (weapon == nullptr || !weapon->IsKindOf(ObjectClassId::HeavyWeapon)) {
        return 0;
    }
    struct Row {
        const char* name;
        int32_t loadout;
    };
    static const Row kRows[] = {
        {"hvytr_dualcycler", 1}, {"olhev_scattercannon", 1}, {"zuhev_quasar", 1},
        {"hvytr_pounder", 2},    {"olhev_falcon", 2},        {"zuhev_comet", 2},
        {"hvytr_burster", 3},    {"olhev_sparrow", 3},       {"zuhev_starfire", 3},
    };
    // The null check guards strcmp, which must not be given a null pointer.
    const StringRef name = weapon->GetClassName();
    if (name.IsNull()) {
        return 0;
    }
    for (const Row& row : kRows) {
        if (std::strcmp(name.c_str(), row.name) == 0) {
            return row.loadout;
        }
    }
    return 0;
}
