// The vehicle's fixed body: the "_fixed" model placed at the vehicle's pose
// while it is deployed or carries cargo, and the deployed spawn vehicle's
// field.
#include "knclient/engine/ClientSettings.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/effects/VehicleSlidingModel.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

void ClientVehicle::CreateDeployedPhysics() {
    DestroyDeployedPhysics();
    PhysicsFactory* physics = Physics();
    const StringRef model = GetFixedPhysicsModelName();
    if (physics == nullptr || model.IsNull() || model.IsEmpty()) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    // A name the factory does not know makes no parts.
    (void)physics->CreateFixedPhysics(model, shared.GetPosition(), shared.GetOrientation().data(),
                                      this, mPhysicsParts);
    // The spawn vehicle's sides move with its deploy; a vehicle that
    // appears deployed shows them open at once.
    if (mKind != kVehicleAms) {
        return;
    }
    mMovingParts.BuildPhysicsPieces();
    const Vehicle* vehicle = GetVehicle();
    const bool deployed = vehicle != nullptr && vehicle->GetDeployState() == Vehicle::kDeployed;
    if (deployed) {
        mMovingParts.SnapDeployPartsToTarget();
    }
    mMovingParts.PlacePhysicsPieces(deployed);
}

void ClientVehicle::DestroyDeployedPhysics() {
    PhysicsFactory* physics = Physics();
    while (!mPhysicsParts.empty()) {
        StaticModelRecord* part = mPhysicsParts.back();
        mPhysicsParts.pop_back();
        if (physics != nullptr) {
            physics->ReleaseFixedModel(part, true);
        }
    }
    mMovingParts.ReleasePhysicsPieces();
}

void ClientVehicle::MoveDeployedPhysics() {
    PhysicsFactory* physics = Physics();
    if (physics == nullptr || mPhysicsParts.empty()) {
        return;
    }
    const StringRef model = GetFixedPhysicsModelName();
    const GameObject& shared = *GetGameObject();
    physics->MoveFixedModels(mPhysicsParts, shared.GetPosition(), shared.GetOrientation().data(),
                             model, false);
}

void ClientVehicle::DestroyPhysics() {
    // The fixed parts alone when deployed (there is no moving body then); a
    // carrier holds both, and keeping its moving body here would leave it
    // in the world after the vehicle let go of its physics.
    if (!mPhysicsParts.empty()) {
        DestroyDeployedPhysics();
    }
    ClientGameObject::DestroyPhysics();
    mPhysicsBodyIndex = -1;
    mSurfaces.SetStepContactSurface(kSurfaceNone);
}

void ClientVehicle::DrawPhysicsDebug(uint32_t flags) {
    ClientGameObject::DrawPhysicsDebug(flags);
    PhysicsFactory* physics = Physics();
    if (physics == nullptr) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    if ((flags & ClientSettings::kOptionShowPhysicsBox) != 0) {
        const Vehicle* vehicle = GetVehicle();
        const int32_t state = vehicle != nullptr ? vehicle->GetDeployState() : 0;
        // Deploying (2) or deployed (3).
        constexpr int32_t kDeploying = 2;
        const bool fixed =
            mMovingParts.HasDeployRecords() && (state == kDeploying || state == Vehicle::kDeployed);
        const StringRef model =
            fixed ? GetFixedPhysicsModelName() : ClientGameObject::GetPhysicsModelName();
        Vector3d low;
        Vector3d high;
        if (!model.IsNull() && physics->GetRaytraceBoundForModel(model, low, high) > 0.0f) {
            physics->DrawBox(high - low, shared.GetPosition(), shared.GetOrientation().data());
        }
    }
    if ((flags & ClientSettings::kOptionShowPhysicsParts) != 0) {
        for (StaticModelRecord* part : mPhysicsParts) {
            physics->DrawFixedModel(part);
        }
        for (size_t i = 0; i < mMovingParts.GetPhysicsPieceCount(); ++i) {
            const VehicleSlidingModel* piece = mMovingParts.GetPhysicsPiece(i);
            if (piece != nullptr && piece->part != nullptr) {
                physics->DrawFixedModel(piece->part);
            }
        }
    }
}

bool ClientVehicle::IsForceFieldUp() const {
    const GameObject* shared = GetGameObject();
    return mKind == kVehicleAms && shared != nullptr && !shared->IsDestroyed() &&
           mVehicleFlags.Test(kForceFieldState19) && !mVehicleFlags.Test(kForceFieldState20) &&
           !mVehicleFlags.Test(kForceFieldEffectShown);
}
