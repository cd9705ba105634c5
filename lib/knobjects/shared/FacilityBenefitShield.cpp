/*
 * Stores a strength clamped at zero, switches the active flag when the value leaves or reaches
 * zero, and tells the owner about changes.
 */
#include "knobjects/shared/FacilityBenefitShield.h"

#include "knobjects/shared/GameObject.h"

void FacilityBenefitShield::SetStrength(float strength) {
    mPreviousStrength = mStrength;
    if (strength <= 0.0f) {
        mActive = false;
        strength = 0.0f;
    } else if (mPreviousStrength <= 0.0f) {
        mActive = true;
    }
    mStrength = strength;
    // Compared after the clamp: going from 0 to -5 stores 0 and notifies nobody.
    if (mPreviousStrength != strength && mOwner != nullptr) {
        mOwner->NotifyShieldChanged();
    }
}
