// The frame's jets show its thrust: each of the five jet groups of every
// effect set burns high, medium or low by a fraction of the capacitor, and
// the idle jets and flames burn while the frame flies.  Every attached mesh
// the type names as a child effect mesh carries one such set.
#include <algorithm>

#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/flight/ThrusterEffectController.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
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

void ClientFrameVehicle::OnEffectPackageAdded(StringRef name, E3DHandle mesh) {
    // A child mesh of a type with hit spheres is hit through them.
    if (const HitSphereSet* set = FindHitSphereSet(name); set != nullptr && !mesh.IsNull()) {
        const auto same = [&](const HitSpherePair& pair) {
            return pair.mesh.record == mesh.record && pair.mesh.generation == mesh.generation;
        };
        const auto at = std::find_if(mChildHitSpheres.begin(), mChildHitSpheres.end(), same);
        if (at != mChildHitSpheres.end()) {
            at->set = set;
        } else {
            mChildHitSpheres.push_back({mesh, set});
        }
    }
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || mesh.IsNull() || mFrameProperties == nullptr ||
        mFrameProperties->childEffectMeshSeqNames.count(name) == 0) {
        return;
    }
    const E3DHandle package = engine->CreateEffectPackage(mesh, name);
    if (package.IsNull()) {
        return;
    }
    auto jets = std::make_unique<ThrusterEffectController>();
    jets->Attach(package, Queue());
    jets->BindEffects();
    AddJetEffects(std::move(jets));
}

void ClientFrameVehicle::OnEffectPackageRemoved(E3DHandle mesh) {
    std::erase_if(mChildHitSpheres, [&](const HitSpherePair& pair) {
        return pair.mesh.record == mesh.record && pair.mesh.generation == mesh.generation;
    });
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || mesh.IsNull()) {
        return;
    }
    const auto on = std::find_if(mJetEffects.begin(), mJetEffects.end(), [&](const auto& jets) {
        const E3DHandle of = engine->GetEffectPackageMeshSequence(jets->GetPackage());
        return of.record == mesh.record && of.generation == mesh.generation;
    });
    if (on != mJetEffects.end()) {
        (*on)->Release();
        mJetEffects.erase(on);
    }
}

void ClientFrameVehicle::DropJetEffects() {
    for (const auto& jets : mJetEffects) {
        jets->Release();
    }
    mJetEffects.clear();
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
