#pragma once
#include <cstdint>

class ClientVehicle;

// A fresh vehicle drives itself out of its bay along the map's path before
// the driver takes over: steering from the path follower, a throttle that
// eases off in turns, and a give-up that puts the vehicle at the path's end
// when the last leg takes too long.  The vehicle owns one and hands it
// itself at construction.
class VehicleAutoDrive {
public:
    explicit VehicleAutoDrive(ClientVehicle& vehicle);
    VehicleAutoDrive(const VehicleAutoDrive&) = delete;
    VehicleAutoDrive& operator=(const VehicleAutoDrive&) = delete;

    // The path driven (-1 none).
    int32_t GetAutoDrivePath() const { return mAutoDrivePath; }
    // A fresh vehicle starts its automatic drive along the path (picked by
    // whoever seats the player); the frame's wheel update steps it.
    void SetAutoDrivePath(int32_t path);
    // The player took the driver's seat of a vehicle fresh on a facility's
    // creation pad: the nearest bay path (within 30 m) drives it out.
    bool StartDriveOutOfPad();
    void UpdateAutoDrive(float dt);
    void StepAutoDrive(float dt);
    // The end of the drive out reports where the vehicle stands.
    void SendDriveOutState();
    bool IsPlayerDriving() const;
    float GetAutoDriveTime() const { return mAutoDriveTime; }
    // The cruise speed the drive hands over when it ends.
    float GetPendingCruiseSpeed() const { return mPendingCruiseSpeed; }
    void SetPendingCruiseSpeed(float speed) { mPendingCruiseSpeed = speed; }

private:
    ClientVehicle& mVehicle;
    int32_t mAutoDrivePath = -1;
    float mPendingCruiseSpeed = 0.0f;
    float mAutoDriveTime = 0.0f;
    bool mAutoDriveHeld = false;
};
