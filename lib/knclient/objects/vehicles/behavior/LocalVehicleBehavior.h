#pragma once
#include "knclient/objects/vehicles/behavior/VehicleBehavior.h"

class ClientVehicle;

// The behaviour of a vehicle this client drives: the vehicle's own physics
// and controls move it; the behaviour keeps the physics instance's root
// constraint in the mode the vehicle needs and runs its step hooks.
class LocalVehicleBehavior : public VehicleBehavior {
public:
    void Attach(ClientGameObject* owner) override;
    // Always true: the vehicle moves itself.
    bool Update(float dt) override;
    bool IsLocal() const override { return true; }

private:
    ClientVehicle* mClient = nullptr;
};
