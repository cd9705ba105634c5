/*
 * Switches a package's jet, flame, idle and warm-up effects, keeping one bit per effect so that a
 * fade is queued only when the wanted state changes. Attach stores the package and queue and
 * clears the old state, BindEffects then resolves names to effect indices, and the setters go
 * through Switch. Release hands the package back.
 */
#include "knclient/objects/vehicles/flight/ThrusterEffectController.h"

#include <cstdio>

#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/effects/VehicleEffectRequests.h"

namespace {

constexpr const char* kDirectionNames[ThrusterEffectController::kDirections] = {
    "upward", "forward", "reverse", "leftside", "rightside"};

}  // namespace

void ThrusterEffectController::Attach(engine3d::E3DHandle package, DeferredCommandQueue* queue) {
    mOnFlags = 0;
    mPackage = package;
    mQueue = queue;
    mThrustEffects.fill(-1);
    mFlameEffects.fill(-1);
    mIdleEffect = mWarmupEffect = -1;
}

void ThrusterEffectController::BindEffects() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine != nullptr && !mPackage.IsNull()) {
        char name[32];
        for (int32_t d = 0; d < kDirections; ++d) {
            for (int32_t n = 0; n < kJets; ++n) {
                const size_t slot = size_t(d * kJets + n);
                // Jets count from 0 in code but from 1 in the names: direction 2, jet 1 is slot 9
                // and looks up "reversethrust2".
                std::snprintf(name, sizeof name, "%sthrust%d", kDirectionNames[d], n + 1);
                mThrustEffects[slot] = engine->GetEffectIndex(mPackage, InternName(name));
                std::snprintf(name, sizeof name, "%sflame%d", kDirectionNames[d], n + 1);
                mFlameEffects[slot] = engine->GetEffectIndex(mPackage, InternName(name));
            }
        }
        mIdleEffect = engine->GetEffectIndex(mPackage, InternName("idle"));
        mWarmupEffect = engine->GetEffectIndex(mPackage, InternName("warmup"));
    }
    // Runs even when nothing was looked up, so the idle bit is set regardless; binding again
    // queues no second fade while it stays set.
    Switch(kIdleBit, mIdleEffect, true);
}

void ThrusterEffectController::Release() {
    // Through the frame's queue, whose flush releases first and so cancels
    // the fades this frame queued for the package: they never reach a handle
    // that is gone or given to another object.
    if (!mPackage.IsNull() && mQueue != nullptr && mQueue->QueueEffectPackageRelease(mPackage)) {
        mPackage = engine3d::E3DHandle();
        return;
    }
    // Reached with a package only when there is no queue or the queue did not take the release.
    // Clearing the handle makes a second call do nothing.
    if (!mPackage.IsNull()) {
        if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
            (void)engine->ReleaseEffectPackage(mPackage);
        }
        mPackage = engine3d::E3DHandle();
    }
}

void ThrusterEffectController::Switch(int32_t bit, int32_t index, bool on) {
    // The shift is done in 64 bits because the bit numbers go up to 41.
    const uint64_t mask = uint64_t(1) << bit;
    if (on == ((mOnFlags & mask) != 0)) {
        return;
    }
    mOnFlags = on ? (mOnFlags | mask) : (mOnFlags & ~mask);
    // A missing effect still records the wanted state.
    if (index >= 0) {
        vehiclefx::QueueFade(mQueue, mPackage, index, kFadeSeconds, on);
    }
}

void ThrusterEffectController::SetJet(Direction direction, bool flame, int32_t jet, bool on) {
    if (jet < 0 || jet >= kJets || direction < kUpward || direction > kRightSide) {
        return;
    }
    const int32_t slot = int32_t(direction) * kJets + jet;
    // Flames use the same slot 20 bits higher, so slot 9 is bit 9 for thrust and bit 29 for flame.
    Switch(slot + (flame ? kDirections * kJets : 0),
           flame ? mFlameEffects[size_t(slot)] : mThrustEffects[size_t(slot)], on);
}
