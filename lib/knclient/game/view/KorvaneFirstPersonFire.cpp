// The first-person fire animations: which of the four fire entries a shot
// plays, and the replay when a delayed or charged shot finally fires.
#include "knclient/game/view/KorvaneFirstPerson.h"

int32_t KorvaneFirstPerson::ChooseFireEntry(const FireShot& shot) const {
    // Fire index 1 to 3 name "fire2".."fire4"; any other the first.
    auto byIndex = [](int32_t index) {
        return index >= 1 && index <= 3 ? kFire1 + index : static_cast<int32_t>(kFire1);
    };
    auto byBarrel = [](int32_t barrel) {
        return barrel % 2 == 1 ? kFire1 + 1 : static_cast<int32_t>(kFire1);
    };
    if (mHeavyArms) {
        return shot.dualBarrel ? byBarrel(shot.barrel) : byIndex(shot.fireIndex);
    }
    if (shot.dualBarrel) {
        return shot.fireMode == 0 ? byBarrel(shot.barrel) : kFire1 + 2;
    }
    if (shot.melee) {
        // Swings alternate through three strokes.
        const uint32_t stroke = shot.shotCount % 3;
        return stroke == 1 ? kFire1 + 1 : stroke == 2 ? kFire1 + 2 : static_cast<int32_t>(kFire1);
    }
    return byIndex(shot.fireIndex);
}

void KorvaneFirstPerson::TriggerFireEffects(const FireShot& shot) {
    static const StringRef kFire[] = {InternName("fire1"), InternName("fire2"), InternName("fire3"),
                                      InternName("fire4")};
    if (mHeavyArms && shot.dualCycler) {
        mModels.TriggerEffect(kFire[0]);
        mModels.TriggerEffect(kFire[1]);
    } else if (mHeavyArms) {
        mModels.TriggerEffect(kFire[shot.barrel % 2 == 1 ? 1 : 0]);
    } else if (shot.cyclesEffects) {
        // "fire2", "fire3", "fire4", then round again.
        mModels.TriggerEffect(kFire[1 + mEffectCycle++ % 3]);
    } else {
        mModels.TriggerEffect(kFire[shot.fireMode == 0 ? 0 : 1]);
    }
}

bool KorvaneFirstPerson::FireAnimation(const FireShot& shot) {
    mLastShot = shot;
    if (shot.charge) {
        return false;
    }
    if (shot.fireLoop) {
        TriggerFireEffects(shot);
        return true;
    }
    const bool atMeleeRate = shot.melee && !mHeavyArms && shot.meleeRate > 0.0f;
    return PlayAnimation(ChooseFireEntry(shot), atMeleeRate ? shot.meleeRate : 0.0f, atMeleeRate);
}

bool KorvaneFirstPerson::ReplayFire() {
    return mLastShot.has_value() && FireAnimation(*mLastShot);
}
