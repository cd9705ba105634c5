#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

class ClientAvatar;
class ClientVehicle;
class ClientWeapon;
class GameObject;

// What the vehicle's guns do for those who sit at them besides turning: the
// player's ballistic aid (where his lobbed shot lands, and the flail's
// reticules on the squad's targets), the aiming pose of a gunner his turret
// turns, the guns' cooling, the occupant who waits for his turret to come
// home before he leaves, and the seat guns that turn a bone of their own
// while they fire.  The vehicle owns one and hands it itself at
// construction; its frame and its occupants' handling call it.
class VehicleTurretAim {
public:
    explicit VehicleTurretAim(ClientVehicle& vehicle) : mVehicle(vehicle) {}
    VehicleTurretAim(const VehicleTurretAim&) = delete;
    VehicleTurretAim& operator=(const VehicleTurretAim&) = delete;

    // The turn from one angle to another in -8192..8191 (16384 a turn).
    static int32_t AngleDifference(int32_t from, int32_t to);
    // A relative angle above 8192 counts from the other side.
    static int32_t WrapRelative(int32_t angle);
    // At most `step` from the angle toward the target, wrapped into 0..16383.
    static int32_t StepAngle(int32_t angle, int32_t target, int32_t step);

    // The player's ballistic gun aboard: its launch velocity from the
    // muzzle (with the vehicle's own velocity where its shot keeps it) and
    // where that arc lands; for a gun others steer also the full-power
    // landing and the pitch to it.
    void UpdateBallisticAim(ClientAvatar& avatar);
    // For a gun others steer: where the shot lands at the turret's aim
    // (the launch velocity scaled down by the gun's aim fraction).
    void PredictRemoteBallisticAim(ClientAvatar& avatar);
    // Where a shot launched from start with the velocity under the gravity
    // first meets the world, traced in ten straight pieces of the step's
    // time; false (and the hit point untouched) when none meets it.
    static bool TraceBallisticPath(const Vector3d& velocity, const Vector3d& start, Vector3d& hit,
                                   uint16_t ignoredGuid, float gravity, float step);
    // The flail's designated targets: an aim reticule for each squad
    // waypoint of the zone on screen, from the player's gun (its muzzle,
    // its shell's speed and gravity).
    void UpdateFlailTargets();

    // The session's player when he sits in the vehicle (null otherwise).
    ClientAvatar* SeatedPlayer() const;
    // A seated occupant who turns with his turret takes the aiming pose for
    // the turret's heading (relative to the body).
    void PoseAimingOccupant(GameObject* occupant, int32_t heading);
    // A mounted gun cools: its heat falls by dt x 1000 / its cooldown time,
    // not below its floor (the powered floor while the vehicle has power),
    // not above its maximum.
    void UpdateWeaponHeat(float dt, ClientWeapon& weapon);

    // The occupant that waits, before he leaves his seat, until his turret
    // has turned back home; the vehicle watches him for going away (null:
    // nobody).
    void SetAligningOccupant(ClientAvatar* avatar);
    ClientAvatar* GetAligningOccupant() const { return mAligningOccupant; }
    // An occupant asks to leave a seat whose turret turns him with it or
    // raises him: while the turret is not home he waits (true).
    bool WaitForTurretBeforeDismount(ClientAvatar& avatar);

    // Whether any seat's weapon mount turns a bone of its own (the
    // vehicle's state bit 14); from the first frame.
    void ScanBoneAimWeapons();
    // Each seat weapon that is armed and firing keeps its mount's turning
    // bone where it stands now (through the bone sums when the vehicle
    // gathers them); from the fire key and the fire-mode change.
    void ApplyWeaponBoneAim();

private:
    ClientVehicle& mVehicle;
    ClientAvatar* mAligningOccupant = nullptr;
};
