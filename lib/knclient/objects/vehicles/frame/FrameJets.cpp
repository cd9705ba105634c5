// The jet effect sets of the frame and the levels each group burns at.
#include "knclient/objects/vehicles/frame/FrameJets.h"

#include <algorithm>

#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/flight/ThrusterEffectController.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knobjects/shared/registry/GameObject.h"

FrameJets::FrameJets(ClientFrameVehicle& frame) : mFrame(frame) {}

// Defined here because the header only forward-declares the controller, and destroying the owned
// sets needs the complete type.
FrameJets::~FrameJets() = default;

// A smaller number is a stronger jet: 0.7 gives 1, 0.5 gives 2, 0.1 gives 3, and zero or less
// gives 0.
int32_t FrameJets::JetLevel(float fraction) {
    if (fraction >= 0.667f) {
        return 1;
    }
    if (fraction >= 0.333f) {
        return 2;
    }
    return fraction > 0.0f ? 3 : 0;
}

void FrameJets::AddJetEffects(std::unique_ptr<ThrusterEffectController> jets) {
    // Null sets are refused, so the loops over the list need no check.
    if (jets != nullptr) {
        mJetEffects.push_back(std::move(jets));
    }
}

void FrameJets::DropJetEffects() {
    for (const auto& jets : mJetEffects) {
        // Each set is released while it still exists; clearing the list then destroys it.
        jets->Release();
    }
    mJetEffects.clear();
}

void FrameJets::UpdateJetEffects() {
    constexpr int32_t kSkip = -1;
    constexpr int32_t kMedium = 2;
    const bool flying = mFrame.IsFlying();
    const float charge = mFrame.GetFlightCapacitorFraction();
    std::array<int32_t, 5> levels{};
    // Upward: the driver's thrust, or what a remote frame's climb shows.
    if (mFrame.IsControlledLocally()) {
        levels[0] = JetLevel(
            mFrame.mFrameBits.Test(ClientFrameVehicle::kThrustHeld) && flying ? charge : 0.0f);
        // A requested jump burns high before the frame is flying and however little charge is
        // left, as long as there is some.
        if (mFrame.mFrameBits.Test(ClientFrameVehicle::kJumpRequested) &&
            mFrame.mDrive.GetFlightCapacitor() > 0.0f) {
            levels[0] = 1;
        }
    } else if (flying && mFrame.GetGameObject()->GetVelocity().z >= 0.5f) {
        levels[0] = JetLevel(charge);
    } else {
        // Unlike level 0, which puts the group out, a skip leaves its jets and recorded level as
        // the last update set them.
        levels[0] = kSkip;
    }
    levels[1] = JetLevel(
        mFrame.mVehicleFlags.Test(ClientFrameVehicle::kDriveForward) && flying ? charge : 0.0f);
    levels[2] = JetLevel(
        mFrame.mVehicleFlags.Test(ClientFrameVehicle::kDriveReverse) && flying ? charge : 0.0f);
    const bool strafeKey = mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeLeftKey) ||
                           mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeRightKey);
    // Turning in place, or strafing on the ground, lights both side groups at medium whatever the
    // charge.
    const bool sideForced =
        mFrame.mFrameBits.Test(ClientFrameVehicle::kTurningInPlace) || (!flying && strafeKey);
    levels[3] =
        sideForced
            ? kMedium
            : JetLevel(mFrame.mVehicleFlags.Test(ClientFrameVehicle::kSteerMinusKey) && flying
                           ? charge
                           : 0.0f);
    levels[4] =
        sideForced ? kMedium
                   : JetLevel(mFrame.mVehicleFlags.Test(ClientFrameVehicle::kSteerPlusKey) && flying
                                  ? charge
                                  : 0.0f);
    for (size_t group = 0; group < levels.size(); ++group) {
        if (levels[group] == kSkip) {
            continue;
        }
        mJetLevels[group] = levels[group];
        const auto direction = static_cast<ThrusterEffectController::Direction>(group);
        for (const auto& jets : mJetEffects) {
            // At level 2 the first kind of jet is on only in slot 1 of slots 0 to 2, while the
            // second kind is on in all three, as at any level but 0.
            for (int32_t key = 1; key <= 3; ++key) {
                jets->SetJet(direction, false, key - 1, levels[group] == key);
                jets->SetJet(direction, true, key - 1, levels[group] != 0);
            }
            // Slot 3 follows flight alone, so it burns even in a group at level 0.
            jets->SetJet(direction, false, 3, flying);
            jets->SetJet(direction, true, 3, flying);
        }
    }
}

void FrameJets::DropJetEffectsOn(engine3d::E3DHandle mesh) {
    engine3d::Engine3d* engine = mFrame.Engine();
    if (engine == nullptr || mesh.IsNull()) {
        return;
    }
    // The engine tells which mesh a set's package sits on, so the search must come before the
    // release. Only the first match is dropped.
    const auto on = std::find_if(mJetEffects.begin(), mJetEffects.end(), [&](const auto& jets) {
        const engine3d::E3DHandle of = engine->GetEffectPackageMeshSequence(jets->GetPackage());
        return of.record == mesh.record && of.generation == mesh.generation;
    });
    if (on != mJetEffects.end()) {
        (*on)->Release();
        mJetEffects.erase(on);
    }
}

// Reaches only the sets held now; one added later is not told of the present state here.
void FrameJets::SetWarmup(bool warm) {
    for (const auto& jets : mJetEffects) {
        jets->SetWarmup(warm);
    }
}
