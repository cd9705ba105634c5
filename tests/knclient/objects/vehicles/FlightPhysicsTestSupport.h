// An aircraft on the real physics kit, for tests that fly one: a physics
// session whose player is the test's object, and an aircraft the test hands
// its own physics world.
#pragma once

#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/physics/PhysicsSession.h"
#include "knclient/physics/Physics_C.h"

namespace flighttest {

class PilotedSession : public PhysicsSession {
public:
    PhysicsOwner* GetPhysicsPlayer() override { return player; }
    bool HasObjectManager() override { return true; }
    bool IsDeveloperSwitchOn() override { return true; }
    PhysicsOwner* player = nullptr;
};

class PhysicsAircraft : public ClientFlightVehicle {
public:
    using ClientFlightVehicle::ClientFlightVehicle;
    ~PhysicsAircraft() override { mPhysics = nullptr; }
    void UsePhysics(Physics_C* physics) { mPhysics = physics; }
};

}  // namespace flighttest
