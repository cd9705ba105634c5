// The drop pod's camera: before the drop a cinematic camera rises from the
// pod to its drop height; once the drop begins it waits at the watch point,
// flies after the pod when it has passed, and then hands over to a chase
// camera that circles the pod and closes in over the last stretch.  Landed,
// the passenger sees from his seat.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/DropPodSoundState.h"
#include "knclient/objects/vehicles/flight/FlightDropPod.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"

namespace {
namespace FILE_LOCAL {
constexpr float kPodHalfGravity = 4.905f;
constexpr float kPodCameraGravity = 9.8f;
// One sixtieth. The wobble advances by this fixed step per pose, whatever the frame time.
constexpr float kPodWobbleStep = 0.016667f;
// A quarter turn. PodLookAt gives a positive pitch for a target below the eye, so this looks
// straight down.
constexpr int32_t kPodRampPitch = 4096;
// The sector of CameraManager::GetOrbitPoint that lies behind a pose.
constexpr int32_t kPodBehindSector = 4;

int32_t PodUnits(float value) {
    return static_cast<int32_t>(std::lround(value));
}

// Roll 0, the pitch and yaw that look from `eye` at `target`.
std::array<int32_t, 3> PodLookAt(const Vector3d& eye, const Vector3d& target) {
    const Vector3d d = target - eye;
    const float length = d.Length();
    if (length <= 0.0f) {
        return {0, 0, 0};
    }
    // Rounding can push the quotient slightly past 1, where asin returns NaN, hence the clamp. For
    // a target straight below, up is -1 and the pitch comes out as plus a quarter turn.
    const float up = std::clamp(d.z / length, -1.0f, 1.0f);
    return {0, PodUnits(std::asin(up) * -kAngleUnitsPerRadian),
            MaskHeading(PodUnits(std::atan2(d.y, d.x) * kAngleUnitsPerRadian))};
}

float PodSine(int32_t phase) {
    return gSinTable[phase & kAngleMask];
}
}  // namespace FILE_LOCAL
}  // namespace

void FlightDropPod::GetDropPodEyePose(const ClientGameObject* occupant, Vector3d& position,
                                            std::array<int32_t, 3>& orientation) {
    // One pose a frame: the ramp and the wobble step once per frame however
    // often the view asks.
    if (mAircraft.mStateBits.Test(ClientFlightVehicle::kEyePoseCached)) {
        position = mAircraft.mEyePosition;
        orientation = mAircraft.mEyeOrientation;
        return;
    }
    const int32_t status = mAircraft.GetFlightStateCode();
    if (status == ClientFlightVehicle::kPodFalling && mAircraft.mDropPod != nullptr && mAircraft.mProperties != nullptr) {
        PodFallEyePose(position, orientation);
    } else if (status == ClientFlightVehicle::kLanded) {
        // Landed, the seat's own eye.
        mAircraft.ClientVehicle::GetOccupantEyePose(occupant, position, orientation);
    }
    // In any other status the caller's own values are stored unchanged.
    mAircraft.mEyePosition = position;
    mAircraft.mEyeOrientation = orientation;
    mAircraft.mStateBits.Set(ClientFlightVehicle::kEyePoseCached);
}

// Chooses between the ramp, the wait at the watch point, the catch-up flight and the chase. The
// caller has already checked mDropPod and mProperties, which this method and its helpers use
// without testing.
void FlightDropPod::PodFallEyePose(Vector3d& position, std::array<int32_t, 3>& orientation) {
    using namespace FILE_LOCAL;
    const ClientFlightVehicleProperties& record = *mAircraft.mProperties;
    const Vector3d pod = mAircraft.GetGameObject()->GetPosition();
    SessionFace* game = mAircraft.Session();
    const bool begun = game != nullptr && game->TestStateBit(SessionFace::kBitZoneEntered);
    // Without the cinematic flag the chase camera is used from the start, even before the drops
    // begin.
    bool chase = !record.TestFlightFlag(ClientFlightVehicleProperties::kFreeFallCinematicCamera);
    if (!chase && !begun) {
        position = DropPodRampEye();
        orientation = {0, kPodRampPitch, 0};
        return;
    }
    const float radius = record.freeFallCameraRadius;
    if (!chase) {
        const Vector3d& watch = mPodLaunch.watch;
        position = watch;
        // With the watch point at 500 and a radius of 20, a pod at 520 or higher is watched with
        // the wobble off. Between 500 and 520 the camera only waits, and from 500 down
        // PodCatchUpEye takes over until it reports that it is done.
        if (pod.z >= watch.z + radius) {
            ++mPodLaunch.rampStep;
            mAircraft.mFlightFlags.Clear(ClientFlightVehicle::kDropPodCamera);
        } else if (pod.z <= watch.z) {
            chase = PodCatchUpEye(pod, position);
        }
    }
    if (chase) {
        PodChaseEye(pod, position);
    }
    orientation = PodLookAt(position, pod);
    // The wobble runs only while this flag is set, which PodCatchUpEye does when its flight
    // begins. A frequency of 6000 moves the phase by 100 units per pose, and an amplitude of 2
    // degrees sways the view by up to 91 units either way.
    if (mAircraft.mFlightFlags.Test(ClientFlightVehicle::kDropPodCamera)) {
        ClientFlightVehicle::DropPodLaunch& launch = mPodLaunch;
        launch.yawPhase =
            (launch.yawPhase + PodUnits(record.freeFallCameraYawFreq * kPodWobbleStep)) &
            kAngleMask;
        launch.pitchPhase =
            (launch.pitchPhase + PodUnits(record.freeFallCameraPitchFreq * kPodWobbleStep)) &
            kAngleMask;
        orientation[2] =
            MaskHeading(orientation[2] + PodUnits(record.freeFallCameraYawAmp *
                                                  kAngleUnitsPerDegree * PodSine(launch.yawPhase)));
        // Not masked, unlike the yaw: the pitch stays signed, as PodLookAt returns it.
        orientation[1] += PodUnits(record.freeFallCameraPitchAmp * kAngleUnitsPerDegree *
                                   PodSine(launch.pitchPhase));
    }
}

bool FlightDropPod::PodCatchUpEye(const Vector3d& pod, Vector3d& position) {
    using namespace FILE_LOCAL;
    const ClientFlightVehicleProperties& record = *mAircraft.mProperties;
    const float c = record.freeFallSecondsToCatchUp;
    // No catch-up time: straight to the chase camera (nothing divides by 0).
    if (c <= 0.0f) {
        return true;
    }
    const float w = record.freeFallSecondsToWatchBeforeCatchUp;
    const float radius = record.freeFallCameraRadius;
    // The reset flag serves as a once-only mark: the flight velocity is computed on the first call
    // from the pod's velocity at that moment and kept. With w = 1, c = 4 and the pod moving at 8
    // along x, the camera's x speed is 8 * 5 / 4 = 10.
    if (mAircraft.mDropPod->TestFlag(DropPodSoundState::kFlagReset)) {
        mAircraft.mDropPod->SetFlag(DropPodSoundState::kFlagReset, false);
        const float q = w + c;
        const Vector3d u = mAircraft.GetGameObject()->GetVelocity();
        const Vector3d target = pod + u * q;
        mPodLaunch.catchUp =
            Vector3d((target.x - pod.x) / c, (target.y - pod.y) / c,
                     (c * c * kPodHalfGravity + radius + q * u.z - q * q * kPodHalfGravity) / c);
    }
    mPodLaunch.cameraTime += mPodLaunch.frameTime;
    const float time = mPodLaunch.cameraTime;
    // The clock starts when the pod reaches the watch height, and the wait is part of `c`. With w
    // = 1 and c = 4, the camera waits until 1, flies until 4 and then hands over. During the wait
    // `position` keeps the watch point set by the caller.
    if (time > c) {
        return true;
    }
    if (time >= w) {
        mAircraft.mFlightFlags.Set(ClientFlightVehicle::kDropPodCamera);
        const float t = time - w;
        const Vector3d& v = mPodLaunch.catchUp;
        position =
            mPodLaunch.watch + Vector3d(v.x * t, v.y * t, v.z * t - kPodCameraGravity * t * t);
        // Keeps the camera at least one radius above the pod, however far its curve has dropped.
        position.z = std::max(position.z, pod.z + radius);
    }
    return false;
}

void FlightDropPod::PodChaseEye(const Vector3d& pod, Vector3d& position) {
    using namespace FILE_LOCAL;
    const ClientFlightVehicleProperties& record = *mAircraft.mProperties;
    // The launch yaw doubles as the chase camera's heading. Turning it does not disturb the pod
    // once its start pose is applied, since DropPodDescent then reads only the roll and pitch from
    // this array.
    if (record.TestFlightFlag(ClientFlightVehicleProperties::kFreeFallCameraRotates)) {
        mPodLaunch.orientation[2] = MaskHeading(
            mPodLaunch.orientation[2] +
            PodUnits(mPodLaunch.frameTime * record.freeFallRotationSpeed * kAngleUnitsPerDegree));
    }
    float distance = record.freeFallCameraRadius;
    if (mAircraft.mDropPod->TestFlag(ClientFlightVehicle::kPodNearGround)) {
        mAircraft.mFlightFlags.Clear(ClientFlightVehicle::kDropPodCamera);
        // Grows by the frame time up to 1, so closing in takes one second and ends at half the
        // distance: a radius of 20 gives 15 at zoom 0.5 and 10 at zoom 1.
        mPodLaunch.zoom = std::min(1.0f, mPodLaunch.zoom + mPodLaunch.frameTime);
        distance -= distance * mPodLaunch.zoom * 0.5f;
    }
    // The orbit point is worked out from the pod's place, so `position` has to be set before the
    // call. The same distance is then added to the height, so closing in also lowers the camera.
    position = pod;
    CameraAngles angles;
    angles.yaw = mPodLaunch.orientation[2];
    CameraManager::GetOrbitPoint(position, angles, kPodBehindSector, distance);
    position.z += distance;
}
