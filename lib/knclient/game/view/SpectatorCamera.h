#pragma once
#include <cstdint>

#include "knclient/game/view/CameraManager.h"

// The free camera of a client without a player object: it starts where the
// engine front's overview stands and flies on the free camera's keys (the
// movement actions' offers) and turns with the game's mouse.  One key offer
// moves it one step, so held keys fly it a step a frame.
class SpectatorCamera final : public FreeCamera {
public:
    // Units one key offer moves the camera.
    static constexpr float kStep = 0.5f;
    // Angle units one turn key offer turns it.
    static constexpr int32_t kTurnStep = 64;
    // Free-camera keys besides forward (328) and back (336).
    static constexpr int32_t kKeyRaise = 329;
    static constexpr int32_t kKeyTurnLeft = 331;
    static constexpr int32_t kKeyTurnRight = 333;
    static constexpr int32_t kKeyLower = 337;
    static constexpr int32_t kKeyStrafeLeft = 'a';
    static constexpr int32_t kKeyStrafeRight = 'd';

    Vector3d GetPosition() override { return mPosition; }
    CameraAngles GetAngles() override { return mAngles; }
    void SetPose(const Vector3d& position, const CameraAngles& angles) override;
    void Turn(int32_t yaw, int32_t pitch) override;
    int32_t HandleKey(int32_t key) override;

    // Stands at `eye` looking at `target` (roll 0).
    void LookFrom(const Vector3d& eye, const Vector3d& target);
    bool IsPlaced() const { return mPlaced; }
    // The next placement starts over (a new map).
    void Unplace() { mPlaced = false; }

private:
    void Move(float forward, float sideways, float up);

    Vector3d mPosition;
    CameraAngles mAngles;
    bool mPlaced = false;
};
