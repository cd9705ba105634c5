// The avatar's per-frame update: velocity and pending pose handed to the
// shared avatar, crouch height, base animation, jets, landings and bail-out
// landings, the player's pending mount and glide, the cloak and the fade.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/parts/KorvaneGameMounting.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/avatar/LocalPlayerBehavior.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

// The blend is added to this height, so a fully crouched soldier is 1.3 - 0.5 = 0.8 high.
constexpr float kStandingHeight = 1.3f;
constexpr uint32_t kFootEffectHoldMs = 1500;
// The crouch blend moves 1.25 a second between standing (0) and crouched.
constexpr float kCrouchRate = 1.25f;
// At 1.25 a second the whole way from 0 to -0.5 takes 0.4 seconds.
constexpr float kCrouchedBlend = -0.5f;
// The fade out takes 1.5 of alpha a second, the fade in 7.5.
constexpr float kFadeOutRate = 1.5f;
constexpr float kFadeInRate = 7.5f;
// At or below this alpha the fade out stops calling SetAlphaScale; kFadedIn does the same for the
// fade in.
constexpr float kFadedOut = 0.001f;
constexpr float kFadedIn = 0.99f;
// The physics instance's falling mode: the fall ends (0) or runs (1).
constexpr int32_t kFallEnds = 0;
constexpr int32_t kFalling = 1;
// The jump-down animations by grip class: base, pistol, rifle, heavy and
// the mini chaingun ("jumpdown_base", "jumpdown_pistol", "jumpdown_rifle",
// "jumpdown_low").
constexpr int32_t kJumpDownBase = 146;
// Indexed by grip class 0 to 4; the last two classes share one animation.
constexpr int32_t kJumpDown[5] = {kJumpDownBase, 214, 178, 250, 250};
// "r_bail_land": the bail-out fall's landing.
constexpr int32_t kBailLanding = 148;
// A bail-out landing has the player's behaviour report its impact
// (LocalPlayerBehavior::kForceImpactReport, input bit 4).
constexpr uint32_t kForceImpactReportBit = 4;
// Standing within 0.75 of the terrain ends a bail-out fall without physics.
constexpr float kBailGroundMargin = 0.75f;
constexpr float kGravity = 9.81f;
// Charging or imprinting, the soldier spins 500 units a second while he glides.
constexpr float kChargeSpinRate = 500.0f;

}  // namespace FILE_LOCAL
}  // namespace

// Without a command queue the effect is dropped silently.
void AvatarBody::QueueEffectAt(StringRef name, const Vector3d& position, uint32_t flags) {
    if (DeferredCommandQueue* queue = mSoldier.Queue()) {
        (void)queue->QueueEffectCreate(name, nullptr, &position, nullptr, flags);
    }
}

// Only notes the wish; UpdatePlayerSteps carries it out during the player's next update. A second
// request before then replaces the first.
void AvatarSeat::RequestMount(uint16_t vehicleGuid, uint32_t seat) {
    mSoldier.mPendingMount = std::make_unique<PendingMount>();
    mSoldier.mPendingMount->vehicleGuid = vehicleGuid;
    mSoldier.mPendingMount->seat = seat;
}

// Replaces any earlier glide. The record has no effect by itself: UpdatePlayerSteps reads it only
// for the player's soldier, and only while he is charging or imprinting.
void ClientAvatar::StartWarp(const Vector3d& from, const Vector3d& to, uint32_t startMs,
                             uint32_t endMs) {
    mWarpRecord = std::make_unique<WarpRecord>();
    mWarpRecord->start = from;
    mWarpRecord->end = to;
    mWarpRecord->startMs = startMs;
    mWarpRecord->endMs = endMs;
}

// A straight line over time. From 1000 to 3000 ms, a now of 1500 gives t = 500 / 2000 = 0.25, a
// quarter of the way.
Vector3d AvatarBody::GlidePosition(const Vector3d& from, const Vector3d& to, uint32_t startMs,
                                   uint32_t endMs, uint32_t now) {
    // A glide of no length (or one already over) is at its end: never
    // divide by its zero span.
    if (endMs <= startMs || now >= endMs) {
        return to;
    }
    // Before the start t is held at 0; the unsigned subtraction would otherwise wrap to a huge
    // value and throw him far past the end.
    const float t = static_cast<float>(now >= startMs ? now - startMs : 0u) /
                    static_cast<float>(endMs - startMs);
    return from + (to - from) * t;
}

// Standing up wins if both bits are set. Each bit clears itself when its end is reached, so the
// height goes to the physics only while the blend moves. Example: crouching with dt = 0.1 moves it
// by 0.125 a frame and ends after four frames.
void AvatarBody::UpdateCrouchBlend(float dt) {
    const float rate = dt * FILE_LOCAL::kCrouchRate;
    bool moved = false;
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitStandingUp)) {
        mCrouchBlend += rate;
        if (mCrouchBlend >= 0.0f) {
            mCrouchBlend = 0.0f;
            mSoldier.mStateBits.Clear(ClientAvatar::kBitStandingUp);
        }
        moved = true;
    } else if (mSoldier.mStateBits.Test(ClientAvatar::kBitCrouching)) {
        mCrouchBlend -= rate;
        if (mCrouchBlend <= FILE_LOCAL::kCrouchedBlend) {
            mCrouchBlend = FILE_LOCAL::kCrouchedBlend;
            mSoldier.mStateBits.Clear(ClientAvatar::kBitCrouching);
        }
        moved = true;
    }
    // The blend also runs without physics; only the body's height is left alone then.
    if (moved && mSoldier.mPhysics != nullptr) {
        mSoldier.mPhysics->SetAggregateElementHeight(mCrouchBlend + FILE_LOCAL::kStandingHeight);
    }
}

// Steps the fall state once a frame. OnPhysicsSettled can set kGroundContact, and this method
// turns that into a landing and kLanded. A soldier who is neither airborne nor in a bail-out fall
// goes back to kOnGround, ready for the next fall. A bail-out fall keeps its effect going until
// contact or death.
void AvatarBody::UpdateLanding(Avatar& avatar) {
    // This flag is what the update reads as being in the air.
    const bool airborne = avatar.TestFlag(GameObject::kFlagForcedStale);
    const bool dead = avatar.IsDestroyed();
    if (airborne && mSoldier.mFallState == ClientAvatar::kGroundContact) {
        if (mSoldier.mPhysics != nullptr) {
            mSoldier.mPhysics->SetFallingMode(FILE_LOCAL::kFallEnds);
        }
        // The airborne flag may still be set next frame; leaving kGroundContact keeps the
        // jump-down animation from being queued again.
        mSoldier.mFallState = ClientAvatar::kLanded;
        if (!dead) {
            const int32_t grip = GetHeldGripClass();
            QueueBodyAnimation(FILE_LOCAL::kJumpDown[grip >= 0 && grip <= 4 ? grip : 0], 1.0f);
        }
        return;
    }
    // Falling mode starts only once he moves downwards, so the rising part of a jump does not
    // count as a fall.
    if (airborne && mSoldier.mFallState == ClientAvatar::kOnGround) {
        if (mSoldier.mPhysics != nullptr) {
            Vector3d v;
            mSoldier.GetVelocityVector(v);
            if (v.z < 0.0f) {
                mSoldier.mPhysics->SetFallingMode(FILE_LOCAL::kFalling);
            }
        }
        return;
    }
    if (airborne) {
        return;
    }
    // The ordinary case of a soldier on his feet, run every frame.
    if (!mSoldier.mStateBits.Test(ClientAvatar::kBitBailFall)) {
        if (mSoldier.mPhysics != nullptr) {
            mSoldier.mPhysics->SetFallingMode(FILE_LOCAL::kFallEnds);
        }
        mSoldier.mFallState = ClientAvatar::kOnGround;
        return;
    }
    // Death ends a bail-out fall as well. The clean-up of effect and bits is shared, but a dead
    // soldier leaves before the landing animation, its timed event and the landing effect.
    if (mSoldier.mFallState == ClientAvatar::kGroundContact || dead) {
        if (engine3d::Engine3d* engine = mSoldier.Engine();
            engine != nullptr && !mSoldier.mBailEffect.IsNull()) {
            (void)engine->TerminateEffect(mSoldier.mBailEffect);
        }
        // The handle is emptied even if there was no engine, because a non-null handle would make
        // the next fall move an old effect instead of creating one.
        mSoldier.mBailEffect = engine3d::E3DHandle();
        mSoldier.mStateBits.Clear(ClientAvatar::kBitBailFall);
        mSoldier.mStateBits.Clear(ClientAvatar::kBitBailing37);
        if (mSoldier.mPhysics != nullptr && !dead && mSoldier.mPhysics->IsActive()) {
            mSoldier.mPhysics->LeaveIsolation();
        }
        mSoldier.mFallState = ClientAvatar::kLanded;
        if (dead) {
            mSoldier.mFullBodyAnimation = -1;
            return;
        }
        if (mSoldier.mPhysics != nullptr) {
            mSoldier.mPhysics->SetFallingMode(FILE_LOCAL::kFallEnds);
        }
        mSoldier.mFullBodyAnimation = FILE_LOCAL::kBailLanding;
        float duration = 0.0f;
        if (engine3d::Engine3d* engine = mSoldier.Engine();
            engine != nullptr && !mSoldier.mBodyAnimation.IsNull()) {
            // Without an engine or a body animation the duration stays 0, and the landing's end is
            // then scheduled with no delay.
            duration =
                engine->GetAnimationDuration(mSoldier.mBodyAnimation, FILE_LOCAL::kBailLanding);
        }
        // Seconds become milliseconds, so 1.25 gives 1250. The lower bound matters because a
        // negative delay would turn into a huge one in the unsigned cast.
        const int32_t delay = std::max(0, objmath::Truncate(duration * 1000.0f));
        (void)mSoldier.ScheduleTimedEvent(ClientAvatar::kEventStep, static_cast<uint32_t>(delay), 0,
                                          0, ClientAvatar::kStepBailLanded);
        mSoldier.mQueuedAnimation = -1;
        QueueBodyAnimation(FILE_LOCAL::kBailLanding, 1.0f);
        static const StringRef kLandingEffect = InternName("bailout_landing_effect");
        QueueEffectAt(kLandingEffect, avatar.GetPosition(), 0);
        if (mSoldier.mPhysics != nullptr) {
            // An upward force equal to his weight, to offset gravity at the touchdown: a mass of
            // 80 gives 784.8.
            mSoldier.mPhysics->AddForce(
                Vector3d(0.0f, 0.0f, mSoldier.mPhysics->GetMass() * FILE_LOCAL::kGravity));
        }
        mSoldier.SetVelocityVector(Vector3d());
        // Only the local player's behavior has this report; for any other soldier the cast fails
        // and nothing is set.
        if (auto* local = As<LocalPlayerBehavior>(mSoldier.GetBehavior())) {
            local->SetInputBit(FILE_LOCAL::kForceImpactReportBit);
        }
        return;
    }
    if (!dead) {
        static const StringRef kIdleEffect = InternName("bailout_idle_effect");
        engine3d::Engine3d* engine = mSoldier.Engine();
        if (engine == nullptr) {
            return;
        }
        // The first frame of the fall creates the effect, and later frames move it along with him.
        if (!mSoldier.mBailEffect.IsNull()) {
            (void)engine->SetEffectPosition(mSoldier.mBailEffect, avatar.GetPosition());
        } else {
            mSoldier.mBailEffect = engine->CreateEffect(kIdleEffect, &avatar.GetPosition(), nullptr,
                                                        engine3d::E3DHandle(), 0, 2);
        }
    }
}

// Does nothing for anyone but the session's player object. False means that a mount was just
// carried out, and Update then ends the frame early.
bool AvatarBody::UpdatePlayerSteps(Avatar& avatar, float dt) {
    SessionFace* game = mSoldier.Session();
    if (game == nullptr || game->GetPlayerObject() != mSoldier.mGameObject) {
        return true;
    }
    if (mSoldier.mPendingMount != nullptr) {
        // Copied and cleared before the call, so the request is made once and a new one placed
        // during the call is not wiped afterwards.
        const ClientAvatar::PendingMount request = *mSoldier.mPendingMount;
        mSoldier.mPendingMount.reset();
        game->Mounting().MountVehicle(avatar.GetGuid(), request.vehicleGuid, request.seat);
        return false;
    }
    if ((avatar.TestAvatarFlag(Avatar::kChargingModule) ||
         avatar.TestAvatarFlag(Avatar::kImprinting)) &&
        mSoldier.mWarpRecord != nullptr) {
        // Truncated to whole angle units: a frame of 0.02 seconds turns him by 10.
        const std::array<int32_t, 3> angles = avatar.GetOrientation();
        avatar.SetOrientation(angles[0], angles[1],
                              angles[2] + objmath::Truncate(dt * FILE_LOCAL::kChargeSpinRate));
        const uint32_t now = mSoldier.NowMilliseconds();
        const ClientAvatar::WarpRecord& warp = *mSoldier.mWarpRecord;
        const Vector3d position =
            GlidePosition(warp.start, warp.end, warp.startMs, warp.endMs, now);
        // The velocity is given only while the glide still runs, and the second test keeps the
        // span from being zero. Covering 10 units in 2000 ms gives a speed of 5. It goes to both
        // the shared avatar and the client object so that the two agree.
        if (now < warp.endMs && warp.endMs > warp.startMs) {
            const float seconds = static_cast<float>(warp.endMs - warp.startMs) / 1000.0f;
            const Vector3d velocity = (warp.end - warp.start) * (1.0f / seconds);
            avatar.SetVelocity(velocity);
            mSoldier.SetVelocityVector(velocity);
        }
        // Also done after the end time: the record stays, so he is held at the end point for as
        // long as he charges or imprints.
        avatar.SetPosition(position);
    }
    return true;
}

// Fading in is the default, so clearing the fade-out bit is enough to bring him back. From full to
// nothing takes about 0.67 seconds, the way back about 0.13. Both directions are clamped to the
// range 0 to 1.
void AvatarBody::UpdateFade(float dt) {
    float a = mSoldier.GetAlphaScale();
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitFadingOut)) {
        if (a > FILE_LOCAL::kFadedOut) {
            mSoldier.SetAlphaScale(std::max(0.0f, a - dt * FILE_LOCAL::kFadeOutRate));
        }
    } else if (a < FILE_LOCAL::kFadedIn) {
        mSoldier.SetAlphaScale(std::min(1.0f, a + dt * FILE_LOCAL::kFadeInRate));
    }
}

// Sends the seat's aim to the mount animation each frame; on foot, or without that animation,
// nothing is queued.
void AvatarSeat::QueueSeatAim() {
    const auto* vehicle = As<const ClientVehicle>(mSoldier.GetContainerObject());
    DeferredCommandQueue* queue = mSoldier.Queue();
    if (vehicle == nullptr || mSoldier.mMountAnimation.IsNull() || queue == nullptr) {
        return;
    }
    int32_t yaw = 0;
    int32_t pitch = 0;
    vehicle->GetSeatAimFractions(*(&mSoldier), yaw, pitch);
    PoseRequest request;
    request.system = mSoldier.mMountAnimation;
    // The pose counts yaw the opposite way from the seat; pitch keeps its sign.
    request.angles[0] = -yaw;
    request.angles[1] = pitch;
    (void)queue->QueuePoseRequest(request);
}

// The order matters: the velocity reaches the shared avatar before the base update, the pending
// pose after it, and animation and landing follow with the new pose in place. The result is that
// of the base update, whatever the later steps do.
bool ClientAvatar::Update(float dt) {
    Avatar& avatar = *GetAvatar();
    mFrameSeconds = dt;
    Vector3d velocity;
    GetVelocityVector(velocity);
    avatar.SetVelocity(velocity);
    UpdateHelpWindow(dt);
    const bool result = ClientGameObject::Update(dt);

    // Worked out afresh each frame, and set only for the local player; for other soldiers it stays
    // clear.
    mStateBits.Clear(kBitIndoors);
    if (IsLocalPlayer() && !GetSpherePack().IsNull() && !IsOutside()) {
        mStateBits.Set(kBitIndoors);
    }
    if (mStateBits.Test(kBitViewTurn)) {
        UpdateViewTurn(dt);
    }
    mBody.UpdateCrouchBlend(dt);
    if (mStateBits.Test(kBitMountReadiness)) {
        UpdateMountReadiness(dt);
    }
    // The bit is cleared first, so one foot event makes one effect even if there is no queue to
    // take it.
    if (mStateBits.Test(kBitFootEvent)) {
        mStateBits.Clear(kBitFootEvent);
        mFootEffect.time = NowMilliseconds() + FILE_LOCAL::kFootEffectHoldMs;
        if (DeferredCommandQueue* queue = Queue()) {
            (void)queue->QueueEffectCreate(mFootEffect.name, nullptr, &mFootEffect.position,
                                           mFootEffect.orientation.data(), 0);
        }
    }
    if (mSeatFade != nullptr) {
        UpdateSeatFade(dt);
    }
    mSeat.QueueSeatAim();
    // Applied after the base update, so a pending pose overrides a position or orientation set
    // there. Both pending bits are cleared below whether or not they were set.
    if (mStateBits.Test(kBitPendingPosition)) {
        avatar.SetPosition(mPendingPosition);
    }
    if (mStateBits.Test(kBitPendingOrientation)) {
        avatar.SetOrientation(mPendingOrientation[0], mPendingOrientation[1],
                              mPendingOrientation[2]);
        // Cleared only when an orientation was handed over, unlike kBitPoseHanded14, which is
        // cleared every frame.
        mStateBits.Clear(kBitPoseHanded15);
    }
    mStateBits.Clear(kBitPendingPosition);
    mStateBits.Clear(kBitPendingOrientation);
    mStateBits.Clear(kBitPoseHanded14);

    // While a use is outstanding the base animation is left entirely alone.
    if (!mStateBits.Test(kBitUseOutstanding)) {
        if (HasContainer()) {
            mBaseAnimation = 0;
        } else if (!avatar.IsDestroyed() && !mBodyAnimation.IsNull()) {
            if (IsLocalPlayer() || IsInView()) {
                mStateBits.Set(kBitBaseAnimation);
                mBody.UpdateBaseAnimation(dt);
                mBody.QueueBodyAnimation(mBaseAnimation, 1.0f);
            } else if (mStateBits.Test(kBitBaseAnimation)) {
                // The bit remembers that he was animated, so the influence is released once as he
                // goes out of view and not every frame.
                mStateBits.Clear(kBitBaseAnimation);
                if (engine3d::Engine3d* engine = Engine()) {
                    (void)engine->ReleaseAllInfluence(mBodyAnimation, false);
                }
            }
        }
    }

    const bool airborne = avatar.TestFlag(GameObject::kFlagForcedStale);
    // The thrust ends when he is no longer airborne. An empty capacitor ends it too, but that is
    // judged only for the local player.
    if (avatar.TestAvatarFlag(Avatar::kJumpThrust) &&
        (!airborne || (IsLocalPlayer() && avatar.GetCapacitor() == 0.0f))) {
        avatar.EndJumpThrust();
    }
    mBody.UpdateLanding(avatar);
    mLooks.UpdateCapacitorAbility(dt);
    mSounds.UpdateVoicePositions();
    mCondition.UpdateOxygenFrame(dt);
    // Without a physics body no contact can report the landing, so his height decides: over
    // terrain at 40 he lands at 40.75 or lower. This comes after UpdateLanding, which therefore
    // sees what OnLanded changes on the next frame.
    if (mStateBits.Test(kBitBailFall) && mPhysics == nullptr &&
        avatar.GetPosition().z <=
            GetTerrainHeightBelow(avatar.GetPosition()) + FILE_LOCAL::kBailGroundMargin) {
        OnLanded();
    }
    // After a mount the cloak, fade and footstep timer are skipped for this frame.
    if (!mBody.UpdatePlayerSteps(avatar, dt)) {
        return result;
    }
    if (mCloakHandler != nullptr) {
        mCloakHandler->Update(dt);
    }
    mBody.UpdateFade(dt);
    // Soldiers out of view step by their timer; the others by their
    // animations' sound triggers.
    if (!IsLocalPlayer() && !IsInView()) {
        mSounds.UpdateFootstepTimer(dt);
    }
    return result;
}

void ClientAvatar::OnPhysicsWake(bool pending, int32_t subStep) {
    (void)subStep;
    // Only a pending wake runs the ground test; the sub-step plays no part.
    if (pending) {
        mBody.OnPhysicsSettled();
    }
}

void AvatarBody::OnPhysicsSettled() {
    // The ground test: the step's contacts held him up on ground no steeper
    // than he may stand on.  It also ends his jump and sets him on the
    // ground, so a soldier on his body walks at his ground acceleration.
    const int32_t slope = mSoldier.GetAvatar()->GetMaxSlope();
    const bool touched = mSoldier.ResolveCollisionImpulses();
    // Either normal is enough: ground that is too steep by the world's normal can still hold him
    // by the object's.
    const bool grounded = touched && (mSoldier.TestLanding(mSoldier.GetWorldNormal(), slope) ||
                                      mSoldier.TestLanding(mSoldier.GetObjectNormal(), slope));
    if (grounded) {
        // Already on the ground in a bail-out fall, he is moved to kGroundContact directly, which
        // is the state UpdateLanding waits for to end that fall.
        if (mSoldier.mFallState != ClientAvatar::kOnGround) {
            mSoldier.OnLanded();
        } else if (mSoldier.mStateBits.Test(ClientAvatar::kBitBailFall)) {
            mSoldier.mFallState = ClientAvatar::kGroundContact;
        }
    }
    // The mark of having been placed at a deployed vehicle lasts only while the contact bit is
    // set.
    if (!mSoldier.mStateBits.Test(ClientAvatar::kBitDeployedContact)) {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitPlacedAtDeployedVehicle);
    }
}
