/*
 * Picks the physics root constraint for each step, then runs the vehicle's hooks in the order
 * PreStep, LocalDriveStep, PostMotion, so the drive step moves under the constraint just set. A
 * frame vehicle or one with a parent skips the constraint and runs the hooks alone.
 */
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"

#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

void LocalVehicleBehavior::Attach(ClientGameObject* owner) {
    VehicleBehavior::Attach(owner);
    // Update tests this pointer before any use, so an owner that yields no ClientVehicle is simply
    // not stepped.
    mClient = As<ClientVehicle>(owner);
}

bool LocalVehicleBehavior::Update(float dt) {
    if (mClient == nullptr) {
        return true;
    }
    const GameObject& shared = *mClient->GetGameObject();
    Physics_C* physics = mClient->GetPhysics();
    if (physics != nullptr && shared.GetParent() == nullptr &&
        !shared.IsKindOf(ObjectClassId::FrameVehicle)) {
        if (mClient->IsPhysicsFrozen()) {
            physics->ConstrainPosition(1.0f, 1.0f, 1.0f);
            physics->ConstrainOrientation(1.0f, 1.0f, 1.0f);
            physics->SyncConstraintToBody(true, true, true, false);
        } else {
            // Ground vehicles keep their orientation free of the constraint;
            // hover vehicles and aircraft let it follow the body.
            const bool ground = !shared.IsKindOf(ObjectClassId::HoverVehicle) &&
                                !shared.IsKindOf(ObjectClassId::FlightVehicle);
            // Position goes back to 0 because an earlier frozen step may have left it at 1.
            physics->ConstrainPosition(0.0f, 0.0f, 0.0f);
            physics->RestoreDefaultOrientationConstraint();
            physics->SyncConstraintToBody(true, ground, false, true);
        }
    }
    mClient->PreStep(dt);
    mClient->LocalDriveStep(dt);
    mClient->PostMotion(dt);
    return true;
}
