/*
 * Turns a camera's eye point and angles into the engine's projection, viewport and camera, moves
 * it by keys, and sweeps the view around a point after a jump. UpdateLookPoint derives the look
 * point from eye and angles, UpdateCameraEffects stores the current shake, and Apply combines both
 * without changing eye or look point. OrbitSweep works apart from that state and sets the engine's
 * camera itself.
 */
#include "knclient/engine/CameraView.h"

#include <cmath>

#include "core/diagnostics/Log.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"

namespace {

// The view's angles are roll, heading and pitch (up positive); the matrix
// takes roll, pitch (down positive) and heading.
Vector3d Rotated(const std::array<int32_t, 3>& angles, const Vector3d& v) {
    Matrix rotation;
    rotation.SetRotationAngles(angles[0], -angles[2], angles[1]);
    return rotation.RotateVector(v);
}

// The free camera's forward step: speed along heading and pitch.
Vector3d Forward(const CameraView& view) {
    const float heading = float(view.angles[1]) * engine3d::Engine3d::kRadiansPerUnit;
    const float pitch = float(view.angles[2]) * engine3d::Engine3d::kRadiansPerUnit;
    return Vector3d(std::cos(pitch) * std::cos(heading), std::cos(pitch) * std::sin(heading),
                    std::sin(pitch)) *
           view.speed;
}

}  // namespace

CameraView::CameraView() {
    UpdateLookPoint();
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        const float width = engine->GetScreenWidth();
        const float height = engine->GetScreenHeight();
        // Without an engine or a screen size, aspect and viewport keep their initial values.
        if (width > 0.0f && height > 0.0f) {
            aspect = height / width;
            viewport[2] = int32_t(width - 1.0f);
            viewport[3] = int32_t(height - 1.0f);
        }
    }
}

void CameraView::Apply(engine3d::Engine3d& engine) {
    const float width = engine.GetScreenWidth();
    const float height = engine.GetScreenHeight();
    if (width > 0.0f && height > 0.0f) {
        aspect = height / width;
        viewport[0] = 0;
        viewport[1] = 0;
        // The viewport holds the last pixel, not the size: a width of 1024 gives 1023.
        viewport[2] = int32_t(width - 1.0f);
        viewport[3] = int32_t(height - 1.0f);
    }
    // The limit is written back to farPlane, so a later, higher maxYon does not raise it again.
    farPlane = std::min(farPlane, float(ClientSettings::Get().maxYon));
    engine.SetProjection(fieldOfView, aspect, nearPlane, farPlane);
    (void)engine.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    const Vector3d up = Rotated(angles, Vector3d(0, 0, 1));
    Vector3d applyEye = eye;
    Vector3d applyLook = lookPoint;
    if (effectActive) {
        applyEye = eye + effectOffset;
        // Only the direction from eye to look point is rotated, so its length stays the same.
        // Working on local copies keeps the shake from adding up from frame to frame.
        applyLook = applyEye + Rotated(effectAngles, lookPoint - eye);
    }
    engine.SetCamera(applyEye, applyLook, up);
}

// Puts the look point 100 units ahead of the eye. HandleFreeCameraKey changes eye and angles
// without calling this, so it has to run before Apply for the movement to show properly.
void CameraView::UpdateLookPoint() {
    lookPoint = eye + Rotated(angles, Vector3d(1, 0, 0)) * 100.0f;
}

void CameraView::UpdateCameraEffects(engine3d::Engine3d& engine, float dt, bool enabled) {
    if (!enabled) {
        effectActive = false;
        return;
    }
    int32_t shake[3] = {0, 0, 0};
    effectActive = engine.ApplyCameraShake(dt, eye, effectOffset, shake);
    effectAngles = {shake[0], shake[1], shake[2]};
}

// Returns 0 for a key it used and the key itself otherwise, so the caller can pass it on.
int CameraView::HandleFreeCameraKey(int key) {
    if (key >= '0' && key <= '9') {
        const int digit = key - '0';
        if (digit != lastDigit) {
            // Digit 5 gives a speed of 2.1. Pressing 0 again divides the speed by three, pressing
            // 9 again triples it (3.7, then 11.1), and repeating another digit does nothing.
            speed = float(digit) * 0.4f + 0.1f;
            lastDigit = digit;
        } else if (digit == 0) {
            speed /= 3.0f;
        } else if (digit == 9) {
            speed *= 3.0f;
        }
        return 0;
    }
    const Vector3d forward = Forward(*this);
    switch (key) {
        case '+':
            angles[1] += 40;
            return 0;
        case '-':
            angles[1] -= 40;
            return 0;
        case 'A':
        case 'a':
            // The forward step turned by 90 degrees in the ground plane, (x, y) to (-y, x). It
            // includes the cosine of the pitch, so sideways steps shrink as the camera looks up or
            // down.
            eye.x -= forward.y;
            eye.y += forward.x;
            return 0;
        case 'D':
        case 'd':
            eye.x += forward.y;
            eye.y -= forward.x;
            return 0;
        case 'p':
            klog::Debug("CameraView", "HandleFreeCameraKey", "Pos: (%d,%d,%d) Heading: %d Pitch: %d",
                        int(eye.x), int(eye.y), int(eye.z), angles[1], angles[2]);
            return 0;
        case 327:
            angles[0] -= 40;
            return 0;
        case 328:
            eye = eye + forward;
            return 0;
        case 329:
            eye.z -= speed;
            return 0;
        case 331:
            angles[2] += 40;
            return 0;
        case 333:
            angles[2] -= 40;
            return 0;
        case 335:
            angles[0] += 40;
            return 0;
        case 336:
            eye = eye - forward;
            return 0;
        case 337:
            eye.z += speed;
            return 0;
        default:
            return key;
    }
}

// The point at `distance` from the centre in the given direction; heading 0, pitch 0 and distance
// 100 give centre + (100, 0, 0). Without an engine the angles are converted to radians here.
Vector3d OrbitPoint(const Vector3d& centre, int32_t heading, int32_t pitch, float distance) {
    const engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    float cosHeading, sinHeading, cosPitch, sinPitch;
    if (engine != nullptr) {
        cosHeading = engine->AngleCos(heading);
        sinHeading = engine->AngleSin(heading);
        cosPitch = engine->AngleCos(pitch);
        sinPitch = engine->AngleSin(pitch);
    } else {
        const float h = float(heading) * engine3d::Engine3d::kRadiansPerUnit;
        const float p = float(pitch) * engine3d::Engine3d::kRadiansPerUnit;
        cosHeading = std::cos(h), sinHeading = std::sin(h);
        cosPitch = std::cos(p), sinPitch = std::sin(p);
    }
    return centre +
           Vector3d(cosPitch * cosHeading, cosPitch * sinHeading, sinPitch) * distance;
}

// Returns true when it has set the camera for this frame. A sweep starts on request or when the
// eye has moved far enough since the last idle call.
bool OrbitSweep::Step(engine3d::Engine3d& engine, const Vector3d& eye) {
    if (startRequest) {
        active = true;
        stepCount = 0;
        firstFrame = true;
        startRequest = false;
    }
    if (!active) {
        const float dx = eye.x - centre.x;
        const float dy = eye.y - centre.y;
        // Only the horizontal distance counts, so a change of height alone starts no sweep.
        if (dx * dx + dy * dy > kJumpSquared) {
            active = true;
            stepCount = 0;
            firstFrame = true;
        }
        centre = eye;
    }
    if (!active) {
        return false;
    }
    // Holds the sweep's centre at the eye until the first step is counted; after that the centre
    // stays fixed even if the eye moves.
    if (stepCount == 0) {
        heading = 0;
        pitch = 0;
        centre = eye;
    }
    engine.SetCamera(centre, OrbitPoint(centre, heading, pitch, 100.0f), Vector3d(0, 0, 1));
    // While firstFrame is set the same view is repeated. Step sets this flag but does not clear
    // it.
    if (!firstFrame) {
        heading += kHeadingStep;
        ++stepCount;
        // Views 0 to 7 are level, 8 to 15 look up by kPitchUp, and from 16 on they look down by as
        // much until kSteps ends the sweep.
        if (stepCount == 8) {
            pitch = kPitchUp;
        } else if (stepCount == 16) {
            pitch = -kPitchUp;
        } else if (stepCount == kSteps) {
            active = false;
        }
    }
    return true;
}
