#pragma once
#include <cstdint>

class ClientFrameVehicle;
class DriveKeys;

// The driver's keys as the frame reads them: steering from the turn keys,
// the strafe keys, the autorun and crouch toggles, the arm weapons armed and
// disarmed, and the drive inputs dropped.  The frame owns one and hands it
// itself at construction; the overridable input steps stay on the frame.
class FrameControls {
    friend class ClientFrameVehicle;

public:
    // The driver's control actions.
    enum Action : int32_t {
        kForward = 0,
        kBack = 1,
        kTurnPlus = 2,
        kTurnMinus = 3,
        kStrafeLeft = 4,
        kStrafeRight = 5,
        kThrust = 20,
        kCrouchHold = 22,
        kAutorunToggle = 30,
        kCrouchToggle = 31,
        kUndeployTurn = 105,
    };

    explicit FrameControls(ClientFrameVehicle& frame);
    FrameControls(const FrameControls&) = delete;
    FrameControls& operator=(const FrameControls&) = delete;

    // Arms or disarms the weapon of that mount of the player's seat.  The
    // last armed weapon stays armed; arming one disarms those that may not
    // be armed with it.
    void ToggleArmWeapon(int32_t index);
    // The frame's part of dropping the held keys: turn, walk and strafe,
    // each unless game code holds it.
    void ResetFrameDriveControls();
    // Drops every drive input and the autorun, and stands the frame still.
    void StopDriving();

private:
    void SetSteering(float value);
    bool ReadTurnKeys(const DriveKeys& keys);
    bool ReadStrafeKeys(const DriveKeys& keys);
    void ToggleAutorun();
    void ToggleCrouch();

    ClientFrameVehicle& mFrame;
};
