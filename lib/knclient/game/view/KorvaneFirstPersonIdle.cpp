// What the first-person arms do when nothing else plays: stand, run, hold a
// fire loop or wait with the chamber open.
#include "knclient/game/view/KorvaneFirstPerson.h"

int32_t KorvaneFirstPerson::ChooseIdleEntry(const IdleState& state) const {
    const int32_t fireLoop = state.fireMode != 0 ? kFire2Idle : kFire1Idle;
    if (mHeavyArms) {
        if (state.fireLoop) {
            return fireLoop;
        }
        return mJogging ? kJog : mRunning ? kRun : kIdle;
    }
    if (mBareHands) {
        return kIdle;
    }
    if (state.specialHold) {
        return kHoldIdle;
    }
    if (state.fireLoop) {
        return fireLoop;
    }
    if (state.grenadeThrown) {
        // The next grenade comes to hand while any are left.
        return state.ammoLeft ? kEquip : kHoldIdle;
    }
    // Models without a chamber-open pose use the closed one.
    auto orClosed = [this](int32_t open, int32_t closed) {
        return mModels.HasAnimation(FirstPersonModels::kArms,
                                    mTable[static_cast<size_t>(open)].name)
                   ? open
                   : closed;
    };
    if (mRunning) {
        return mChamberOpen ? orClosed(kRunChamberOpen, kRun) : kRun;
    }
    return mChamberOpen ? orClosed(kIdleChamberOpen, kIdle) : kIdle;
}

bool KorvaneFirstPerson::RefreshIdle(const IdleState& state) {
    const bool forced = mRefreshIdleNow;
    mRefreshIdleNow = false;
    if (!forced && (mPending > 0 || mPriority != 0)) {
        return false;
    }
    return PlayAnimation(ChooseIdleEntry(state), 0.0f, false);
}

void KorvaneFirstPerson::AdvanceRefreshTimer(float seconds, const IdleState& state) {
    mRefreshTimer += seconds;
    if (mRefreshTimer >= kRefreshSeconds || mRefreshIdleNow) {
        mRefreshTimer = 0.0f;
        (void)RefreshIdle(state);
    }
}
