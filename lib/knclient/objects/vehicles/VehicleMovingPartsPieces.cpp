// The spawn vehicle's moving fixed models: each physics deploy entry names
// a fixed model of one part, which slides with the deploy so that the
// vehicle's opened sides stop soldiers and shots where they are drawn.
#include "core/math/Matrix.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleMovingParts.h"
#include "knclient/objects/vehicles/effects/VehicleSlidingModel.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/properties/ClientDeployProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

// Builds, moves and releases the fixed collision models that slide while the spawn vehicle
// deploys. BuildPhysicsPieces turns each usable deploy entry into a one-part piece; the update
// then steps or snaps the piece's offset, and PlacePhysicsPiece turns that offset by the vehicle's
// orientation and hands the result to the physics factory. All of them share mPhysicsPieces: null
// means not built, and the build does nothing unless it is null. Since the factory made the parts,
// they go back to it through ReleasePhysicsPieces before the list is dropped.
void VehicleMovingParts::BuildPhysicsPieces() {
    PhysicsFactory* physics = mVehicle.Physics();
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const ClientVehicleProperties* properties = mVehicle.GetVehicleProperties();
    if (mPhysicsPieces != nullptr || physics == nullptr || properties == nullptr ||
        vehicle == nullptr || vehicle->GetVehicleProperties() == nullptr) {
        return;
    }
    const float seconds = vehicle->GetVehicleProperties()->deploymentTime;
    const GameObject& shared = *mVehicle.GetGameObject();
    auto made = std::make_unique<VehicleSlidingModels>();
    for (const auto& entry : properties->physicsDeploys) {
        if (entry == nullptr || entry->fixedPhysicsName.IsNull() ||
            entry->fixedPhysicsName.IsEmpty()) {
            continue;
        }
        PhysicsFactory::RecordList parts;
        (void)physics->CreateFixedPhysics(entry->fixedPhysicsName, shared.GetPosition(),
                                          shared.GetOrientation().data(), &mVehicle, parts);
        // A piece moves one part; a model of any other shape cannot follow
        // one offset and is given back.
        if (parts.size() != 1) {
            // Zero parts or several both end here. With zero the loop does nothing; with three,
            // parts 2, 1 and 0 are released in that order, and the entry leaves no piece behind.
            for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
                physics->ReleaseFixedModel(*it, true);
            }
            continue;
        }
        VehicleSlidingModel piece;
        piece.Build(*entry, parts.front(), seconds);
        made->pieces.push_back(piece);
    }
    // Stored even when no entry gave a piece, so an empty list still counts as built and later
    // calls return at once instead of creating the models again.
    mPhysicsPieces = std::move(made);
}

void VehicleMovingParts::UpdatePhysicsPieces(float dt) {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    if (mPhysicsPieces == nullptr || vehicle == nullptr) {
        return;
    }
    const int32_t state = vehicle->GetDeployState();
    // Only states 2 and kDeployed aim for the deployed offset. State 1 therefore steps back toward
    // the folded one, and any state other than these three snaps to folded.
    const bool deployed = state == 2 || state == Vehicle::kDeployed;
    for (VehicleSlidingModel& piece : mPhysicsPieces->pieces) {
        if (!piece.translates) {
            continue;
        }
        const bool moved =
            state == 1 || state == 2 ? piece.StepToward(deployed, dt) : piece.Snap(deployed);
        // A piece that reports no change is not placed, so this update does not carry a resting
        // piece along when only the vehicle has moved; PlacePhysicsPieces places the sliding
        // pieces regardless.
        if (moved) {
            PlacePhysicsPiece(piece);
        }
    }
}

void VehicleMovingParts::PlacePhysicsPiece(const VehicleSlidingModel& piece) {
    PhysicsFactory* physics = mVehicle.Physics();
    if (physics == nullptr || piece.part == nullptr) {
        return;
    }
    // The offset is the vehicle's own: it turns with the vehicle.
    const GameObject& shared = *mVehicle.GetGameObject();
    const std::array<int32_t, 3>& angles = shared.GetOrientation();
    Matrix turn;
    turn.SetRotation(angles[0], angles[1], angles[2]);
    physics->MoveFixedModel(piece.part, shared.GetPosition() + turn.RotateVector(piece.position),
                            angles.data(), piece.model, false);
}

// With `deployed` false the pieces keep their current offset, perhaps halfway through a slide, and
// are only placed anew; they are not snapped back to folded.
void VehicleMovingParts::PlacePhysicsPieces(bool deployed) {
    if (mPhysicsPieces == nullptr) {
        return;
    }
    for (VehicleSlidingModel& piece : mPhysicsPieces->pieces) {
        if (piece.translates) {
            if (deployed) {
                (void)piece.Snap(true);
            }
            PlacePhysicsPiece(piece);
        }
    }
}

void VehicleMovingParts::ReleasePhysicsPieces() {
    if (mPhysicsPieces == nullptr) {
        return;
    }
    if (PhysicsFactory* physics = mVehicle.Physics()) {
        for (VehicleSlidingModel& piece : mPhysicsPieces->pieces) {
            physics->ReleaseFixedModel(piece.part, true);
        }
    }
    // Back to null, which makes the update and placing calls return early and lets
    // BuildPhysicsPieces run again.
    mPhysicsPieces.reset();
}

size_t VehicleMovingParts::GetPhysicsPieceCount() const {
    return mPhysicsPieces != nullptr ? mPhysicsPieces->pieces.size() : 0;
}

const VehicleSlidingModel* VehicleMovingParts::GetPhysicsPiece(size_t i) const {
    // The count is 0 without a list, so the index test also guards the null pointer. With two
    // pieces, index 2 gives null. The returned pointer is into the list and ends with
    // ReleasePhysicsPieces.
    return i < GetPhysicsPieceCount() ? &mPhysicsPieces->pieces[i] : nullptr;
}
