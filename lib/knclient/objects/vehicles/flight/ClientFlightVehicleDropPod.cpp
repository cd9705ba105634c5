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
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/DropPodSoundState.h"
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
constexpr float kDegreesToUnits = 45.511112f;
constexpr float kPitchIncrementUnits = 91.022224f;
constexpr float kSmallestTurn = 10.0f;
constexpr float kHalfGravity = 4.905f;
constexpr float kLargestFallShare = 0.75f;
constexpr float kSoftLandingShare = 0.1f;
constexpr int32_t kUseAction = 33;
// The game state's bit that is set while drops are under way.
constexpr size_t kDropsUnderWay = KorvaneGame::kBitZoneEntered;
constexpr float kFade = 0.2f, kFadeBand = 0.5f, kFadeHigh = 1.0f, kFadeFreeFall = 1.75f;
// What the ground under a falling pod is, and how it is traced: down to
// 10 m under the terrain, then 50 m further; the terrain's material kind.
constexpr int32_t kSurfaceGround = 0, kSurfaceObject = 1, kSurfaceSnow = 6;
constexpr float kTraceBelowGround = 10.0f, kTraceFurther = 50.0f;
constexpr uint32_t kPodTraceMask = 7;
constexpr int32_t kTerrainMaterialKind = 1;

int32_t Toward(int32_t value, int32_t target, int32_t step) {
    if (value < target) {
        return std::min(target, value + step);
    }
    return std::max(target, value - step);
}
}  // namespace FILE_LOCAL
}  // namespace

void ClientFlightVehicle::StartChannel(uint32_t channel, float fade) {
    if (mVehicleEffects != nullptr) {
        mVehicleEffects->StartEffect(channel, fade);
    }
}

void ClientFlightVehicle::StopChannel(uint32_t channel, float fade) {
    if (mVehicleEffects != nullptr) {
        (void)mVehicleEffects->StopEffect(channel, fade);
    }
}

void ClientFlightVehicle::LaunchDropPod(const Vector3d& direction, const Vector3d& start,
                                        const Vector3d& watch, const Vector3d& third,
                                        const std::array<int32_t, 3>& orientation) {
    if (mDropPod == nullptr) {
        return;
    }
    mDropPod->SetFlag(kPodLaunched, true);
    const float length = direction.Length();
    // A zero direction stays zero rather than dividing by 0.
    mPodLaunch.direction = length > 0.0f ? direction * (1.0f / length) : Vector3d();
    mPodLaunch.watch = watch;
    mPodLaunch.third = third;
    mPodLaunch.orientation = orientation;
    mPodLaunch.start = start;
    mPodLaunch.rampStep = 0;
    GetGameObject()->SetPosition(start);
    SetFlightStatus(kPodFalling);
    mStateBits.Set(kWreckVisuals);
    mDropPod->SetFlag(kPodApplyStart, true);
}

float ClientFlightVehicle::DropPodDescent(const Vector3d& position,
                                          std::array<int32_t, 3>& orientation, Vector3d& velocity,
                                          bool& hold, float dt) {
    using namespace FILE_LOCAL;
    GameObject& shared = *GetGameObject();
    Physics_C* physics = GetPhysics();
    if (mDropPod == nullptr || mProperties == nullptr) {
        return 0.0f;
    }
    const ClientFlightVehicleProperties& record = *mProperties;
    if (mDropPod->TestFlag(kPodApplyStart)) {
        if (physics != nullptr) {
            physics->WarpToPosition(mPodLaunch.start, false);
            physics->WarpToOrientation(mPodLaunch.orientation.data(), false);
            mDropPod->SetFlag(kPodApplyStart, false);
        } else {
            hold = true;
        }
    }
    const Vehicle* vehicle = GetVehicle();
    const float typeMass = vehicle != nullptr && vehicle->GetVehicleProperties() != nullptr
                               ? vehicle->GetVehicleProperties()->mass
                               : 0.0f;
    const float holdForce = (physics != nullptr ? physics->GetMass() : typeMass) * kGravity;
    KorvaneGame* game = Session();
    if (game == nullptr || !game->TestStateBit(kDropsUnderWay)) {
        velocity = Vector3d();
        hold = true;
        if (physics != nullptr) {
            physics->WarpToPosition(mPodLaunch.start, false);
        }
        shared.SetPosition(mPodLaunch.start);
        return holdForce;
    }
    mDropPod->SetFlag(kPodFallingBit, true);
    const float ground = GetGroundHeight(position, true);
    const float level = record.minHeight + ground;
    const float h = position.z - level;
    const float r =
        std::max(kSmallestTurn, dt * record.landingPitchIncrement * kPitchIncrementUnits);
    if (h > kPodHighLevel) {
        StartChannel(kChannelHigh, kFade);
    } else {
        StopChannel(kChannelHigh, kFadeHigh);
    }
    float lift = 0.0f;
    if (h + dt * velocity.z - kHalfGravity * dt > 0.0f) {
        orientation[2] =
            (orientation[2] + static_cast<int32_t>(std::lround(dt * record.freeFallRotationSpeed *
                                                               kDegreesToUnits))) &
            kAngleMask;
        orientation[0] = mPodLaunch.orientation[0];
        orientation[1] = mPodLaunch.orientation[1];
        // A level of 0 or less gives the largest share (no division by 0).
        const float share =
            level > 0.0f ? std::clamp(position.z / level, kLargestFallShare, 1.0f) : 1.0f;
        const float speed = shared.GetVelocity().Length();
        velocity = Vector3d(speed * mPodLaunch.direction.x, speed * mPodLaunch.direction.y,
                            speed * mPodLaunch.direction.z - dt * share * kGravity);
        StartChannel(kChannelFreeFall, kFade);
        if (2.0f * velocity.z + h <= 0.0f) {
            StartChannel(kChannelLastStretch, kFadeBand);
            mDropPod->SetFlag(kPodNearGround, true);
            StopChannel(kChannelThrust, kFade);
        } else {
            StartChannel(kChannelThrust, kFade);
        }
        const bool impact =
            mVehicleEffects != nullptr && (mVehicleEffects->IsEffectRunning(kChannelImpactGround) ||
                                           mVehicleEffects->IsEffectRunning(kChannelImpactObject) ||
                                           mVehicleEffects->IsEffectRunning(kChannelImpactSnow));
        if (h + velocity.z <= 0.0f && !impact) {
            const int32_t surface = GetPodLandingSurface();
            StartChannel(surface == kSurfaceObject ? kChannelImpactObject
                         : surface == kSurfaceSnow ? kChannelImpactSnow
                                                   : kChannelImpactGround,
                         kFade);
        }
    } else {
        if (mDropPod->TestFlag(kPodLaunched)) {
            mDropPod->SetFlag(kPodTouchdown, true);
        }
        const int32_t step = static_cast<int32_t>(std::lround(r));
        for (size_t i = 0; i < 2; ++i) {
            const int32_t signedAngle = ((orientation[i] + 8192) & kAngleMask) - 8192;
            orientation[i] = Toward(signedAngle, 0, step) & kAngleMask;
        }
        StopChannel(kChannelFreeFall, kFadeFreeFall);
        StartChannel(kChannelLastStretch, kFadeBand);
        StopChannel(kChannelThrust, kFade);
        float share = kSoftLandingShare;
        if (record.heightForSoftLanding >= position.z - ground) {
            lift = holdForce;
        } else {
            share =
                level > 0.0f ? std::min(kLargestFallShare, position.z / level) : kLargestFallShare;
            orientation[2] =
                (orientation[2] + static_cast<int32_t>(std::lround(share * r))) & kAngleMask;
        }
        velocity.z = -(share * record.rateOfDescent);
    }
    return lift;
}

void ClientFlightVehicle::UpdateRemoteDropPod(float dt) {
    using namespace FILE_LOCAL;
    (void)dt;
    if (mDropPod == nullptr || mProperties == nullptr) {
        return;
    }
    mDropPod->SetFlag(kPodFallingBit, false);
    const GameObject& shared = *GetGameObject();
    const Vector3d& position = shared.GetPosition();
    const float h = position.z - (mProperties->minHeight + GetGroundHeight(position, true));
    if (h > kPodHighLevel) {
        StartChannel(kChannelHigh, kFade);
    } else {
        StopChannel(kChannelHigh, kFadeHigh);
    }
    const bool landed = GetFlightStateCode() == kLanded;
    if (h > 0.0f) {
        const float s = shared.GetVelocity().Length() * mPodLaunch.direction.z;
        if (!landed && mVehicleEffects != nullptr) {
            StartChannel(kChannelFreeFall, kFade);
            if (2.0f * s + h <= 0.0f) {
                StartChannel(kChannelLastStretch, 0.0f);
                mDropPod->SetFlag(kPodNearGround, true);
                StopChannel(kChannelThrust, kFade);
            }
        }
    } else if (!landed) {
        mDropPod->SetFlag(kPodTouchdown, true);
        StopChannel(kChannelFreeFall, kFadeFreeFall);
        StopChannel(kChannelThrust, kFade);
        StartChannel(kChannelLastStretch, 0.0f);
    }
    if (landed && mVehicleEffects != nullptr) {
        mVehicleEffects->StopAllEffects();
    }
}

int32_t ClientFlightVehicle::GetPodLandingSurface() {
    using namespace FILE_LOCAL;
    const GameObject& shared = *GetGameObject();
    GameObjectManager* objects = shared.GetManager();
    MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr;
    // Nothing traced counts as something other than the ground below.
    if (world == nullptr) {
        return kSurfaceObject;
    }
    const Vector3d& at = shared.GetPosition();
    const Vector3d below(at.x, at.y, GetGroundHeight(at, true) - kTraceBelowGround);
    RayTraceHit hit;
    bool found = world->RayTrace(at, below, shared.GetGuid(), kPodTraceMask, nullptr, hit);
    if (!found) {
        hit = RayTraceHit();
        found = world->RayTrace(below, below - Vector3d(0.0f, 0.0f, kTraceFurther),
                                shared.GetGuid(), kPodTraceMask, nullptr, hit);
    }
    if (!found || hit.HasObject() || hit.surfaceKind != kTerrainMaterialKind) {
        return kSurfaceObject;
    }
    // On the terrain: its material at the pod's place.
    SurfaceFactory& surfaces = SurfaceFactory::Instance();
    if (!surfaces.IsLoaded()) {
        return kSurfaceGround;
    }
    const Vector3d place(std::round(at.x), std::round(at.y), at.z);
    return surfaces.GetSurfaceKind(place) == SurfaceFactory::kKindSnow ? kSurfaceSnow
                                                                       : kSurfaceGround;
}

void ClientFlightVehicle::OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                                         const Vector3d& velocity1, const Vector3d& velocity2,
                                         const Vector3d& normal, const Vector3d& position,
                                         int32_t user) {
    const int32_t status = GetFlightStateCode();
    // Setting down, or resting on ground its skids may not touch, the
    // aircraft takes no blow from the ground: the contact counts as one,
    // its impulse does not.
    if (status == kLanding || (status == kLanded && mFlightFlags.Test(kBadGround))) {
        ClientGameObject::OnWorldContact(cookie, partCode, firstOfGroup, velocity1, velocity2,
                                         normal, position, user);
        mVehicleFlags.Clear(kNoWorldContact);
        mWorldContactInStep = true;
    } else {
        ClientVehicle::OnWorldContact(cookie, partCode, firstOfGroup, velocity1, velocity2, normal,
                                      position, user);
    }
    if (status == kPodFalling && IsDropPod()) {
        OnDropPodTouchdown();
    }
    // What the pilot flies into: the flight step's bump damping takes the
    // thrust into it away.
    if (status == kFlying && IsControlledLocally()) {
        mCollisionNormals.push_back(-normal);
    }
}

void ClientFlightVehicle::OnDropPodTouchdown() {
    SetFlightStatus(kLanded);
    GameObject& shared = *GetGameObject();
    if (KorvaneComm* comm = WorldSession()) {
        VehicleStateMessage message;
        FillMotionState(message);
        // The sender adds one to the state index (-1, none, travels as 0).
        message.mValue1 = static_cast<uint32_t>(GetStateIndex());
        message.mFlag2 = shared.IsCloaked() ? 1 : 0;
        message.SetExtraValue(static_cast<uint32_t>(GetFlightStateCode()));
        comm->SendVehicleState(message);
    }
    mFlightSpeed = 0.0f;
    // Only a launched pod puts its passenger out by itself.
    if (mDropPod != nullptr && mDropPod->TestFlag(kPodLaunched) && mProperties != nullptr) {
        mPodLaunch.dismountTimer = mProperties->dropPodAutoDismountTime;
    }
    if (IsDropPod() && mVehicleEffects != nullptr) {
        for (uint32_t channel : {kChannelLastStretch, kChannelMiddle, kChannelFast}) {
            StopChannel(channel, FILE_LOCAL::kFadeBand);
        }
        StopChannel(kChannelThrust, FILE_LOCAL::kFade);
    }
}

void ClientFlightVehicle::UpdateDropPodDismount(float dt) {
    if (Physics_C* physics = GetPhysics(); physics != nullptr && !physics->IsHeld()) {
        (void)physics->Hold(true);
    }
    if (mDropPod == nullptr) {
        return;
    }
    mPodLaunch.frameTime = dt;
    if (GetFlightStateCode() != kLanded || mPodLaunch.dismountTimer <= 0.0f) {
        return;
    }
    mPodLaunch.dismountTimer -= dt;
    if (mPodLaunch.dismountTimer > 0.0f) {
        return;
    }
    KorvaneGame* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const Vehicle* vehicle = GetVehicle();
    const VehicleAvatarMountPoint* seat = vehicle != nullptr ? vehicle->GetMountPoint(0) : nullptr;
    if (player != nullptr && seat != nullptr && seat->GetOccupant() == player) {
        if (auto* avatar = As<ClientAvatar>(Of(player))) {
            avatar->Controls().HandleObjectAction(FILE_LOCAL::kUseAction);
        }
    }
}

Vector3d ClientFlightVehicle::DropPodRampEye() {
    const int32_t n = mPodLaunch.rampStep;
    const float height = mProperties != nullptr ? mProperties->freeFallDropHeight : 0.0f;
    mPodLaunch.rampStep = std::min(n + 1, kPodRampFrames);
    return GetGameObject()->GetPosition() +
           mPodLaunch.direction * (static_cast<float>(n) / kPodRampFrames * height);
}
