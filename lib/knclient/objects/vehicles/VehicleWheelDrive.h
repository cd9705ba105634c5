#pragma once

class ClientVehicle;
class ClientWheelProperties;
class GameObject;
struct Vector3d;

// The wheels of a vehicle that rolls on them: the wheel list of its type's
// (or its wreck's) records, their bones and physics joints, the steering
// limit at the speed, the treads' scrolling textures, and the drive step
// that hands every wheel joint its desired speed and power.  The vehicle
// keeps the wheel list; it owns one of these and hands it itself at
// construction.
class VehicleWheelDrive {
public:
    explicit VehicleWheelDrive(ClientVehicle& vehicle) : mVehicle(vehicle) {}
    VehicleWheelDrive(const VehicleWheelDrive&) = delete;
    VehicleWheelDrive& operator=(const VehicleWheelDrive&) = delete;

    // The wheel list of the type's (or the wreck's) wheel records, and each
    // physical wheel's joint, body and joint flags once the instance exists.
    void BuildWheels();
    // Each wheel's bone (and wake bone) of mesh 0; -1 for none or the root.
    void BindWheels();
    void BindWheelPhysics();
    // The unit vector the shared object faces (its x axis turned by its
    // orientation): the wheels' forward.
    static Vector3d ForwardAxis(const GameObject& shared);
    // The steering limit (radians) at the forward speed; halved under the
    // slowing virus.
    float GetSteeringLimit() const;
    // One physics step of the wheel joints: the throttle's speed and power
    // (the extra gravity of a forced step too).
    void DriveStep(float dt, bool forced);
    // Hover vehicles, aircraft and battle frames drive by steps of their own.
    bool RollsOnWheels() const;
    // A tread's textures scroll with the ground it passes: its roll material
    // at roll + offset (roll - offset for a right-hand tread) times its
    // direction, its rotate material at -roll.  The "_low" materials while
    // the type uses them.
    void ScrollTread(const ClientWheelProperties& tread, float roll, float offset);
    // Every tread's textures stand still (loaded as cargo, put on a pad);
    // the vehicle's effects are stopped.
    void ResetWheelScroll();

private:
    ClientVehicle& mVehicle;
};
