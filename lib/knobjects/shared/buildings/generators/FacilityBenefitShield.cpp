/*
 * Tracks an object's shield strength, tells the owner when it changes, and decides which buildings
 * may charge it.
 */
#include "knobjects/shared/buildings/generators/FacilityBenefitShield.h"

#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObject.h"

void FacilityBenefitShield::SetStrength(float strength) {
    mPreviousStrength = mStrength;
    if (strength <= 0.0f) {
        mActive = false;
        strength = 0.0f;
    } else if (mPreviousStrength <= 0.0f) {
        // Only a rise from 0 raises the shield. Going from 50 to 60 leaves mActive alone, so a
        // SetActive(false) made in between holds.
        mActive = true;
    }
    mStrength = strength;
    if (mPreviousStrength != strength && mOwner != nullptr) {
        mOwner->NotifyShieldChanged();
    }
}

bool FacilityBenefitShield::CanBeChargedBy(const Building* building) const {
    if (mOwner == nullptr || building == nullptr) {
        return false;
    }
    return mOwner->GetShieldMaximumFromHealth() > mStrength &&
           building->GetEmpire() == mOwner->GetEmpire() && building->GetPowerState() != 1 &&
           !building->IsBeingCaptured();
}
