#pragma once
#include <array>
#include <cstdint>

#include "core/math/Vector3d.h"

namespace engine3d {
class Engine3d;
}

// The camera of a world draw: eye, orientation (roll, heading, pitch in
// 16,384 units a turn), look point, projection and viewport, and the camera
// shake of the frame.
class CameraView {
public:
    CameraView();

    // Projection, viewport and camera of the engine for this view; the far
    // plane is limited to the client settings' maximum view distance.
    void Apply(engine3d::Engine3d& engine);
    // Look point = eye + 100 along the view direction of the angles.
    void UpdateLookPoint();
    // Asks the engine for the frame's summed camera shake when enabled.
    void UpdateCameraEffects(engine3d::Engine3d& engine, float dt, bool enabled);
    // The free camera's keys; 0 when the key was used, else the key.
    int HandleFreeCameraKey(int key);

    Vector3d eye;
    std::array<int32_t, 3> angles{};  // roll, heading, pitch
    Vector3d lookPoint;
    bool effectActive = false;
    Vector3d effectOffset;
    std::array<int32_t, 3> effectAngles{};
    float nearPlane = 0.1f;
    float farPlane = 1024.0f;
    float fieldOfView = 1.1219975f;
    float aspect = 0.75f;
    int32_t viewport[4] = {0, 0, 1023, 767};
    float speed = 2.0f;
    int lastDigit = -1;
};

// The start-up's angle table form: centre + distance along heading and pitch.
Vector3d OrbitPoint(const Vector3d& centre, int32_t heading, int32_t pitch, float distance);

// The camera sweep round a new spawn point: 8 headings at each of three
// pitches, so the engine streams what stands around it.
class OrbitSweep {
public:
    static constexpr int32_t kSteps = 24;
    static constexpr int32_t kHeadingStep = 2048;
    static constexpr int32_t kPitchUp = 1365;
    static constexpr float kJumpSquared = 640000.0f;

    void Arm() { startRequest = true; }
    // One frame of the sweep for this eye; sets the engine's camera while
    // active.  Returns whether a sweep frame ran (the caller sleeps).
    bool Step(engine3d::Engine3d& engine, const Vector3d& eye);

    bool startRequest = false;
    bool active = false;
    bool firstFrame = false;
    Vector3d centre;
    int32_t stepCount = 0;
    int32_t heading = 0;
    int32_t pitch = 0;
};
