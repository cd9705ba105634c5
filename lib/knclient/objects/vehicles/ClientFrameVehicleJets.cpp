// The frame's jets show its thrust: each of the five jet groups of every
// effect set burns high, medium or low by a fraction of the capacitor, and
// the idle jets and flames burn while the frame flies.
#include <algorithm>

#include "knclient/objects/vehicles/ClientFrameVehicle.h"
#include "knclient/objects/vehicles/ThrusterEffectController.h"
#include "knobjects/shared/registry/GameObject.h"

int32_t ClientFrameVehicle::JetLevel(float fraction) {
    if (fraction >= 0.667f) {
        return 1;
    }
    if (fraction >= 0.333f) {
        return 2;
    }
    return fraction > 0.0f ? 3 : 0;
}

void ClientFrameVehicle::AddJetEffects(std::unique_ptr<ThrusterEffectController> jets) {
    if (jets != nullptr) {
        mJetEffects.push_back(std::move(jets));
    }
}

void ClientFrameVehicle::UpdateJetEffects() {
    constexpr int32_t kSkip = -1;
    constexpr int32_t kMedium = 2;
    const bool flying = IsFlying();
    const float charge = GetCapacitorFraction();
    std::array<int32_t, 5> levels{};
    // Upward: the driver's thrust, or what a remote frame's climb shows.
    if (IsControlledLocally()) {
        levels[0] = JetLevel(mFrameBits.Test(kThrustHeld) && flying ? charge : 0.0f);
        if (mFrameBits.Test(kJumpRequested) && mFlightCapacitor > 0.0f) {
            levels[0] = 1;
        }
    } else if (flying && GetGameObject()->GetVelocity().z >= 0.5f) {
        levels[0] = JetLevel(charge);
    } else {
        levels[0] = kSkip;
    }
    levels[1] = JetLevel(mVehicleFlags.Test(kDriveForward) && flying ? charge : 0.0f);
    levels[2] = JetLevel(mVehicleFlags.Test(kDriveReverse) && flying ? charge : 0.0f);
    const bool strafeKey =
        mVehicleFlags.Test(kStrafeLeftKey) || mVehicleFlags.Test(kStrafeRightKey);
    const bool sideForced = mFrameBits.Test(kTurningInPlace) || (!flying && strafeKey);
    levels[3] = sideForced ? kMedium
                           : JetLevel(mVehicleFlags.Test(kSteerMinusKey) && flying ? charge : 0.0f);
    levels[4] = sideForced ? kMedium
                           : JetLevel(mVehicleFlags.Test(kSteerPlusKey) && flying ? charge : 0.0f);
    for (size_t group = 0; group < levels.size(); ++group) {
        if (levels[group] == kSkip) {
            continue;
        }
        mJetLevels[group] = levels[group];
        const auto direction = static_cast<ThrusterEffectController::Direction>(group);
        for (const auto& jets : mJetEffects) {
            for (int32_t key = 1; key <= 3; ++key) {
                jets->SetJet(direction, false, key - 1, levels[group] == key);
                jets->SetJet(direction, true, key - 1, levels[group] != 0);
            }
            jets->SetJet(direction, false, 3, flying);
            jets->SetJet(direction, true, 3, flying);
        }
    }
}
