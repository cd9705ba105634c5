// The drop pod: launched by the server with a start, a direction and a watch
// point, it waits at its start until the drops begin, then falls along its
// direction while it spins, slows over the last stretch, touches down,
// reports its state and puts its passenger out after a set time.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/DropPodSoundState.h"
#include "knclient/objects/vehicles/flight/FlightDropPod.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {
// Angles are whole units with 16384 to a full turn: 16384 / 360 = 45.511 units per degree. The
// pitch factor below is twice that.
constexpr float kDegreesToUnits = 45.511112f;
constexpr float kPitchIncrementUnits = 91.022224f;
// In angle units, about 0.22 degrees. It is the floor for one levelling step, so that very short
// frames still turn the pod.
constexpr float kSmallestTurn = 10.0f;
constexpr float kHalfGravity = 4.905f;
constexpr float kLargestFallShare = 0.75f;
constexpr float kSoftLandingShare = 0.1f;
constexpr int32_t kUseAction = 33;
// The game state's bit that is set while drops are under way.
constexpr size_t kDropsUnderWay = SessionFace::kBitZoneEntered;
constexpr float kFade = 0.2f, kFadeBand = 0.5f, kFadeHigh = 1.0f, kFadeFreeFall = 1.75f;
// What the ground under a falling pod is, and how it is traced: down to
// 10 m under the terrain, then 50 m further; the terrain's material kind.
constexpr int32_t kSurfaceGround = 0, kSurfaceObject = 1, kSurfaceSnow = 6;
constexpr float kTraceBelowGround = 10.0f, kTraceFurther = 50.0f;
constexpr uint32_t kPodTraceMask = 7;
constexpr int32_t kTerrainMaterialKind = 1;

// Moves by at most `step` and stops exactly on the target: from -25 towards 0 by 10 gives -15,
// from 5 it gives 0. The step must not be negative.
int32_t Toward(int32_t value, int32_t target, int32_t step) {
    if (value < target) {
        return std::min(target, value + step);
    }
    return std::max(target, value - step);
}
}  // namespace FILE_LOCAL
}  // namespace

FlightDropPod::FlightDropPod(ClientFlightVehicle& aircraft) : mAircraft(aircraft) {}

void FlightDropPod::StartChannel(uint32_t channel, float fade) {
    // Callers may switch channels without checking for an effect set; without one, nothing
    // happens.
    if (mAircraft.mVehicleEffects != nullptr) {
        mAircraft.mVehicleEffects->StartEffect(channel, fade);
    }
}

void FlightDropPod::StopChannel(uint32_t channel, float fade) {
    if (mAircraft.mVehicleEffects != nullptr) {
        (void)mAircraft.mVehicleEffects->StopEffect(channel, fade);
    }
}

void FlightDropPod::LaunchDropPod(const Vector3d& direction, const Vector3d& start,
                                        const Vector3d& watch, const Vector3d& third,
                                        const std::array<int32_t, 3>& orientation) {
    // The sound record also carries the pod's flags, so without it there is nowhere to note the
    // launch and the call is ignored.
    if (mAircraft.mDropPod == nullptr) {
        return;
    }
    mAircraft.mDropPod->SetFlag(ClientFlightVehicle::kPodLaunched, true);
    // Only the heading is kept, since DropPodDescent multiplies it by the current speed: (0, 0,
    // -5) becomes (0, 0, -1).
    const float length = direction.Length();
    // A zero direction stays zero rather than dividing by 0.
    mPodLaunch.direction = length > 0.0f ? direction * (1.0f / length) : Vector3d();
    mPodLaunch.watch = watch;
    mPodLaunch.third = third;
    mPodLaunch.orientation = orientation;
    mPodLaunch.start = start;
    mPodLaunch.rampStep = 0;
    mAircraft.GetGameObject()->SetPosition(start);
    mAircraft.SetFlightStatus(ClientFlightVehicle::kPodFalling);
    mAircraft.mStateBits.Set(ClientFlightVehicle::kWreckVisuals);
    // The object is placed at once, but the physics body is warped later, in the first
    // DropPodDescent step that finds one.
    mAircraft.mDropPod->SetFlag(ClientFlightVehicle::kPodApplyStart, true);
}

// Runs one of three phases: held at the start until the drops begin, free fall along the launch
// direction, or the slowed last stretch. `velocity` must come in with the current value, because
// its z is read before it is replaced. `hold` is only ever set to true here, so the caller has to
// clear it beforehand. The returned force is the pod's weight while it waits and within the soft
// landing height, otherwise 0.
float FlightDropPod::DropPodDescent(const Vector3d& position,
                                          std::array<int32_t, 3>& orientation, Vector3d& velocity,
                                          bool& hold, float dt) {
    using namespace FILE_LOCAL;
    GameObject& shared = *mAircraft.GetGameObject();
    Physics_C* physics = mAircraft.GetPhysics();
    if (mAircraft.mDropPod == nullptr || mAircraft.mProperties == nullptr) {
        return 0.0f;
    }
    const ClientFlightVehicleProperties& record = *mAircraft.mProperties;
    if (mAircraft.mDropPod->TestFlag(ClientFlightVehicle::kPodApplyStart)) {
        // The flag is cleared only once both warps are made. Without a physics body the pod is
        // held and the next step tries again.
        if (physics != nullptr) {
            physics->WarpToPosition(mPodLaunch.start, false);
            physics->WarpToOrientation(mPodLaunch.orientation.data(), false);
            mAircraft.mDropPod->SetFlag(ClientFlightVehicle::kPodApplyStart, false);
        } else {
            hold = true;
        }
    }
    const Vehicle* vehicle = mAircraft.GetVehicle();
    const float typeMass = vehicle != nullptr && vehicle->GetVehicleProperties() != nullptr
                               ? vehicle->GetVehicleProperties()->mass
                               : 0.0f;
    // The upward force that balances gravity. The type's mass stands in when there is no physics
    // body, and 0 when that is not known either.
    const float holdForce = (physics != nullptr ? physics->GetMass() : typeMass) * ClientFlightVehicle::kGravity;
    SessionFace* game = mAircraft.Session();
    // Until the drops begin, the body is put back at the start on every step and its velocity
    // zeroed, so it cannot drift away while it waits.
    if (game == nullptr || !game->TestStateBit(kDropsUnderWay)) {
        velocity = Vector3d();
        hold = true;
        if (physics != nullptr) {
            physics->WarpToPosition(mPodLaunch.start, false);
        }
        shared.SetPosition(mPodLaunch.start);
        return holdForce;
    }
    mAircraft.mDropPod->SetFlag(ClientFlightVehicle::kPodFallingBit, true);
    const float ground = mAircraft.GetGroundHeight(position, true);
    // `level` is the height at which the pod counts as down, and `h` the distance above it. With
    // ground at 100, a minHeight of 2 and the pod at 352, level is 102 and h is 250.
    const float level = record.minHeight + ground;
    const float h = position.z - level;
    const float r =
        std::max(kSmallestTurn, dt * record.landingPitchIncrement * kPitchIncrementUnits);
    if (h > ClientFlightVehicle::kPodHighLevel) {
        StartChannel(ClientFlightVehicle::kChannelHigh, kFade);
    } else {
        StopChannel(ClientFlightVehicle::kChannelHigh, kFadeHigh);
    }
    float lift = 0.0f;
    // Looks ahead by the step's own motion, so that a fast pod changes to the landing branch
    // before it passes the level. With h = 5, a z velocity of -60 and dt = 0.1, the sum is 5 - 6 -
    // 0.49, below 0, and the pod starts to land.
    if (h + dt * velocity.z - kHalfGravity * dt > 0.0f) {
        // Only the yaw spins; roll and pitch are put back to their launch values below. At 90
        // degrees a second and dt = 0.02 the turn is 81.9, rounded to 82 units, and the mask wraps
        // it at a full turn.
        orientation[2] =
            (orientation[2] + static_cast<int32_t>(std::lround(dt * record.freeFallRotationSpeed *
                                                               kDegreesToUnits))) &
            kAngleMask;
        orientation[0] = mPodLaunch.orientation[0];
        orientation[1] = mPodLaunch.orientation[1];
        // A level of 0 or less gives the largest share (no division by 0).
        const float share =
            level > 0.0f ? std::clamp(position.z / level, kLargestFallShare, 1.0f) : 1.0f;
        // The whole speed is turned back onto the launch direction, which removes any sideways
        // drift, and gravity is then added to z alone. A pod at rest therefore starts to fall
        // through the gravity term.
        const float speed = shared.GetVelocity().Length();
        velocity = Vector3d(speed * mPodLaunch.direction.x, speed * mPodLaunch.direction.y,
                            speed * mPodLaunch.direction.z - dt * share * ClientFlightVehicle::kGravity);
        StartChannel(ClientFlightVehicle::kChannelFreeFall, kFade);
        // True when the present fall speed would cover the remaining height within two seconds: at
        // -60 with h = 110, the sum is -10. The near-ground flag set here also tells PodChaseEye
        // to close in.
        if (2.0f * velocity.z + h <= 0.0f) {
            StartChannel(ClientFlightVehicle::kChannelLastStretch, kFadeBand);
            mAircraft.mDropPod->SetFlag(ClientFlightVehicle::kPodNearGround, true);
            StopChannel(ClientFlightVehicle::kChannelThrust, kFade);
        } else {
            StartChannel(ClientFlightVehicle::kChannelThrust, kFade);
        }
        // The impact effect starts about one second before the level is reached, a condition that
        // holds for many steps. Checking all three channels keeps a running impact from being
        // started again, even if the surface found has changed since.
        const bool impact =
            mAircraft.mVehicleEffects != nullptr && (mAircraft.mVehicleEffects->IsEffectRunning(ClientFlightVehicle::kChannelImpactGround) ||
                                           mAircraft.mVehicleEffects->IsEffectRunning(ClientFlightVehicle::kChannelImpactObject) ||
                                           mAircraft.mVehicleEffects->IsEffectRunning(ClientFlightVehicle::kChannelImpactSnow));
        if (h + velocity.z <= 0.0f && !impact) {
            // Any surface other than an object or snow gets the ground effect.
            const int32_t surface = mAircraft.GetPodLandingSurface();
            StartChannel(surface == kSurfaceObject ? ClientFlightVehicle::kChannelImpactObject
                         : surface == ClientFlightVehicle::kSurfaceSnow ? ClientFlightVehicle::kChannelImpactSnow
                                                   : ClientFlightVehicle::kChannelImpactGround,
                         kFade);
        }
    } else {
        // Only a launched pod raises the touchdown flag here. The status is not changed by this
        // step; OnDropPodTouchdown does that.
        if (mAircraft.mDropPod->TestFlag(ClientFlightVehicle::kPodLaunched)) {
            mAircraft.mDropPod->SetFlag(ClientFlightVehicle::kPodTouchdown, true);
        }
        const int32_t step = static_cast<int32_t>(std::lround(r));
        for (size_t i = 0; i < 2; ++i) {
            // Maps the angle to -8192..8191 so that roll and pitch level out by the shorter way:
            // 16300 becomes -84 and rises to 0 instead of turning almost all the way back. The
            // mask below then restores the unsigned form.
            const int32_t signedAngle = ((orientation[i] + 8192) & kAngleMask) - 8192;
            orientation[i] = Toward(signedAngle, 0, step) & kAngleMask;
        }
        StopChannel(ClientFlightVehicle::kChannelFreeFall, kFadeFreeFall);
        StartChannel(ClientFlightVehicle::kChannelLastStretch, kFadeBand);
        StopChannel(ClientFlightVehicle::kChannelThrust, kFade);
        float share = kSoftLandingShare;
        // Measured from the ground itself, without minHeight. Within this height the weight is
        // fully balanced and the spin stops; above it the pod still turns, by a share of the
        // levelling step.
        if (record.heightForSoftLanding >= position.z - ground) {
            lift = holdForce;
        } else {
            share =
                level > 0.0f ? std::min(kLargestFallShare, position.z / level) : kLargestFallShare;
            orientation[2] =
                (orientation[2] + static_cast<int32_t>(std::lround(share * r))) & kAngleMask;
        }
        // Only z is replaced, so x and y stay as the caller passed them. With the soft share of
        // 0.1 and a rateOfDescent of 20, the pod sinks at 2.
        velocity.z = -(share * record.rateOfDescent);
    }
    return lift;
}

// Follows the same height bands as DropPodDescent but moves nothing: it reads the shared position
// and velocity and changes only flags and effect channels.
void FlightDropPod::UpdateRemoteDropPod(float dt) {
    using namespace FILE_LOCAL;
    (void)dt;
    if (mAircraft.mDropPod == nullptr || mAircraft.mProperties == nullptr) {
        return;
    }
    mAircraft.mDropPod->SetFlag(ClientFlightVehicle::kPodFallingBit, false);
    const GameObject& shared = *mAircraft.GetGameObject();
    const Vector3d& position = shared.GetPosition();
    const float h = position.z - (mAircraft.mProperties->minHeight + mAircraft.GetGroundHeight(position, true));
    if (h > ClientFlightVehicle::kPodHighLevel) {
        StartChannel(ClientFlightVehicle::kChannelHigh, kFade);
    } else {
        StopChannel(ClientFlightVehicle::kChannelHigh, kFadeHigh);
    }
    const bool landed = mAircraft.GetFlightStateCode() == ClientFlightVehicle::kLanded;
    if (h > 0.0f) {
        // The vertical part of the speed, taken along the launch direction. It is negative for a
        // downward launch, so the sum below is again the two-second test.
        const float s = shared.GetVelocity().Length() * mPodLaunch.direction.z;
        if (!landed && mAircraft.mVehicleEffects != nullptr) {
            StartChannel(ClientFlightVehicle::kChannelFreeFall, kFade);
            if (2.0f * s + h <= 0.0f) {
                StartChannel(ClientFlightVehicle::kChannelLastStretch, 0.0f);
                mAircraft.mDropPod->SetFlag(ClientFlightVehicle::kPodNearGround, true);
                StopChannel(ClientFlightVehicle::kChannelThrust, kFade);
            }
        }
    } else if (!landed) {
        // Unlike in DropPodDescent, this does not ask whether the pod was launched.
        mAircraft.mDropPod->SetFlag(ClientFlightVehicle::kPodTouchdown, true);
        StopChannel(ClientFlightVehicle::kChannelFreeFall, kFadeFreeFall);
        StopChannel(ClientFlightVehicle::kChannelThrust, kFade);
        StartChannel(ClientFlightVehicle::kChannelLastStretch, 0.0f);
    }
    // Done last, so that a channel started by the height test above is stopped as well.
    if (landed && mAircraft.mVehicleEffects != nullptr) {
        mAircraft.mVehicleEffects->StopAllEffects();
    }
}

void FlightDropPod::OnDropPodTouchdown() {
    // Set before the message is built, because the message reads the flight state code back from
    // the aircraft.
    mAircraft.SetFlightStatus(ClientFlightVehicle::kLanded);
    GameObject& shared = *mAircraft.GetGameObject();
    if (KorvaneComm* comm = mAircraft.WorldSession()) {
        VehicleStateMessage message;
        mAircraft.FillMotionState(message);
        // The sender adds one to the state index (-1, none, travels as 0).
        message.mValue1 = static_cast<uint32_t>(mAircraft.GetStateIndex());
        message.mFlag2 = shared.IsCloaked() ? 1 : 0;
        message.SetExtraValue(static_cast<uint32_t>(mAircraft.GetFlightStateCode()));
        comm->SendVehicleState(message);
    }
    mAircraft.mFlightSpeed = 0.0f;
    // Only a launched pod puts its passenger out by itself.
    if (mAircraft.mDropPod != nullptr && mAircraft.mDropPod->TestFlag(ClientFlightVehicle::kPodLaunched) && mAircraft.mProperties != nullptr) {
        // Starts the countdown in UpdateDropPodDismount. A time of 0 or less means no automatic
        // dismount, as that method then returns early.
        mPodLaunch.dismountTimer = mAircraft.mProperties->dropPodAutoDismountTime;
    }
    if (mAircraft.IsDropPod() && mAircraft.mVehicleEffects != nullptr) {
        for (uint32_t channel : {ClientFlightVehicle::kChannelLastStretch, ClientFlightVehicle::kChannelMiddle, ClientFlightVehicle::kChannelFast}) {
            StopChannel(channel, FILE_LOCAL::kFadeBand);
        }
        StopChannel(ClientFlightVehicle::kChannelThrust, FILE_LOCAL::kFade);
    }
}

void FlightDropPod::UpdateDropPodDismount(float dt) {
    if (Physics_C* physics = mAircraft.GetPhysics(); physics != nullptr && !physics->IsHeld()) {
        (void)physics->Hold(true);
    }
    if (mAircraft.mDropPod == nullptr) {
        return;
    }
    // The camera reads this for its own timing, so it is stored on every call, before the tests
    // that return while the pod is still falling.
    mPodLaunch.frameTime = dt;
    if (mAircraft.GetFlightStateCode() != ClientFlightVehicle::kLanded || mPodLaunch.dismountTimer <= 0.0f) {
        return;
    }
    // The timer passes 0 only once: with 0.01 left and dt = 0.02 it becomes -0.01, the code below
    // runs, and the next call returns above.
    mPodLaunch.dismountTimer -= dt;
    if (mPodLaunch.dismountTimer > 0.0f) {
        return;
    }
    SessionFace* game = mAircraft.Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const Vehicle* vehicle = mAircraft.GetVehicle();
    const VehicleAvatarMountPoint* seat = vehicle != nullptr ? vehicle->GetMountPoint(0) : nullptr;
    // Acts only if the session's own player sits in seat 0; other occupants are left alone. The
    // exit goes through the avatar's controls and does not empty the seat directly.
    if (player != nullptr && seat != nullptr && seat->GetOccupant() == player) {
        if (auto* avatar = As<ClientAvatar>(mAircraft.Of(player))) {
            avatar->Controls().HandleObjectAction(FILE_LOCAL::kUseAction);
        }
    }
}

Vector3d FlightDropPod::DropPodRampEye() {
    // The offset uses the step from before the increment, so the first call gives the pod's own
    // position. The step stops at kPodRampFrames, where the full height is reached; a quarter of
    // the way there, a height of 100 gives 25. The cast to float comes before the division, which
    // would otherwise give 0 until the last frame.
    const int32_t n = mPodLaunch.rampStep;
    const float height = mAircraft.mProperties != nullptr ? mAircraft.mProperties->freeFallDropHeight : 0.0f;
    mPodLaunch.rampStep = std::min(n + 1, ClientFlightVehicle::kPodRampFrames);
    return mAircraft.GetGameObject()->GetPosition() +
           mPodLaunch.direction * (static_cast<float>(n) / ClientFlightVehicle::kPodRampFrames * height);
}
