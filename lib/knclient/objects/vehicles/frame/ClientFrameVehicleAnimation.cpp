// The battle frame's state animation: every clock tick picks one of idle,
// walk, run, strafe, crouch and the jump forms from the keys, the cruise
// speed, the autorun state and the shared frame's flags, played at a rate
// that keeps the feet in step with the ground.  Also the stride sounds the
// walk animations trigger and the volume of the looping jet sound.
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kScrambledHack = 6;
constexpr float kMoving = 0.1f;
constexpr float kSilent = 0.01f;
constexpr float kJetFallPerSecond = 0.75f;
constexpr uint32_t kForwardKey = 2;
constexpr uint32_t kBackKey = 3;

float Ratio(float a, float b) {
    return b > 0.0f ? a / b : 1.0f;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- the engine's animation system ------------------------------------------------------------

bool ClientFrameVehicle::PlayStateAnimation(int32_t state, float rate) {
    engine3d::Engine3d* engine = Engine();
    if (mAnimationSystem.IsNull() || engine == nullptr) {
        return false;
    }
    return engine->TriggerAnimation(mAnimationSystem, state, rate, E3DHandle()) != 0;
}

float ClientFrameVehicle::GetStateAnimationDuration(int32_t state) const {
    engine3d::Engine3d* engine = Engine();
    return engine != nullptr && !mAnimationSystem.IsNull()
               ? engine->GetAnimationDuration(mAnimationSystem, state)
               : 0.0f;
}

void ClientFrameVehicle::AdjustStateAnimationSpeed(float factor) {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    if (engine == nullptr || mesh.IsNull()) {
        return;
    }
    if (factor < 0.0f) {
        engine->ResumeNormalAnimSpeed(mesh);
    } else {
        engine->AdjustAnimationSpeed(mesh, factor);
    }
}

float ClientFrameVehicle::GetStateAnimationSpeed() const {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    return engine != nullptr && !mesh.IsNull() ? engine->GetAnimSpeedAdjustment(mesh) : 1.0f;
}

void ClientFrameVehicle::ReleaseAnimationInfluence() {
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !mAnimationSystem.IsNull()) {
        (void)engine->ReleaseAllInfluence(mAnimationSystem, false);
    }
}

// --- the state choice -----------------------------------------------------------------------

void ClientFrameVehicle::OnLateClock(int value) {
    ClientVehicle::OnLateClock(value);
    SelectLocalAnimation();
}

void ClientFrameVehicle::SelectLocalAnimation() {
    if (!IsControlledLocally()) {
        SelectRemoteAnimation();
        TraceFeet();
        return;
    }
    FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr) {
        return;
    }
    if (frame->IsDestroyed()) {
        if (mDrive.mFrameState != kStateCrouchDown && mDrive.mFrameState != kStateCrouchIdle) {
            CrouchDown();
        }
        return;
    }
    ChooseGroundAnimation();
}

void ClientFrameVehicle::SelectRemoteAnimation() {
    FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr) {
        return;
    }
    if (frame->GetParent() != nullptr) {
        SetCruiseSpeed(0.0f);
    }
    if (frame->IsDestroyed()) {
        if (mDrive.mFrameState == kStateCrouchDown || mDrive.mFrameState == kStateCrouchIdle) {
            if (IsControlledLocally()) {
                frame->SetFrameFlag(true);
            }
            ReleaseAnimationInfluence();
            mDrive.SetFrameState(kStateCrouchDeath);
            if (!PlayStateAnimation(kStateCrouchDeath, 1.0f)) {
                mDrive.SetFrameState(kStateIdle);
                (void)PlayStateAnimation(kStateIdle, 1.0f);
            }
        } else if (mDrive.mFrameState != kStateCrouchDeath) {
            CrouchDown();
        }
        return;
    }
    if (IsCrouched()) {
        switch (mDrive.mFrameState) {
            case kStateCrouchDown:
            case kStateCrouchIdle:
            case kStateMounting:
            case kStateDismounting:
            case kStateCrouchUp:
                return;
            default:
                break;
        }
        if (mFootfallMute == nullptr) {
            CrouchDown();
        }
        return;
    }
    if (mDrive.mFrameState == kStateCrouchDown || mDrive.mFrameState == kStateCrouchIdle) {
        if (!mFrameBits.Test(kStandingUp)) {
            StandUp(false);
        }
        return;
    }
    if (frame->GetAutorunState() == kAutorunOff && !GetMeshSequence(0).IsNull() &&
        GetStateAnimationSpeed() < 1.0f) {
        AdjustStateAnimationSpeed(-1.0f);
    }
    ChooseGroundAnimation();
}

bool ClientFrameVehicle::PlayOrIdle(int32_t state) {
    if (mDrive.mFrameState == state) {
        return true;
    }
    if (PlayStateAnimation(state, 1.0f)) {
        mDrive.SetFrameState(state);
        return true;
    }
    return false;
}

// Steps 2 to 8 of the choice, the same for the frame driven here and others.
void ClientFrameVehicle::ChooseGroundAnimation() {
    using namespace FILE_LOCAL;
    FrameVehicle& frame = *GetFrameVehicle();
    const bool forward = mVehicleFlags.Test(kForwardKey);
    const bool back = mVehicleFlags.Test(kBackKey);
    const bool left = mVehicleFlags.Test(kStrafeLeftKey);
    const bool right = mVehicleFlags.Test(kStrafeRightKey);
    if (IsFlying()) {
        if (mDrive.mFrameState == kStateJump || mDrive.mFrameState == kStateLanding) {
            return;
        }
        // Forward wins over back, and both over the strafe keys.
        const int32_t target = forward ? kStateHangForward
                               : back  ? kStateHangBack
                               : left  ? kStateHangLeft
                               : right ? kStateHangRight
                                       : kStateHang;
        if (target != mDrive.mFrameState) {
            (void)PlayStateAnimation(target, 1.0f);
            mDrive.SetFrameState(target);
        }
        return;
    }
    if (IsCrouched()) {
        return;
    }
    switch (mDrive.mFrameState) {
        case kStateMounting:
        case kStateDismounting:
        case kStateCrouchUp:
        case kStateJump:
        case kStateLanding:
            return;
        default:
            break;
    }
    if (GetMeshSequence(0).IsNull() || mFrameProperties == nullptr) {
        return;
    }
    const ClientFrameVehicleProperties& p = *mFrameProperties;
    const VehicleProperties* record = frame.GetVehicleProperties();
    const float v = mCruiseSpeed;
    const int32_t autorun = frame.GetAutorunState();
    const bool hacked = frame.IsHackedWith(kScrambledHack);
    const float hackFactor = hacked ? 0.5f : 1.0f;
    const float griefFactor = mFrameBits.Test(kEquipLocked) ? mDrive.GriefFactor() : 1.0f;
    if (v > kMoving) {
        if (autorun != kAutorunOff) {
            float f = 1.0f;
            if (autorun == kAutorunRequested) {
                f = 1.0f - (1.0f - Ratio(mDrive.mAutorunTimer, p.fastTransitModeEnableTime)) * 0.5f;
            } else if (autorun == kAutorunStopping) {
                f = 1.0f -
                    (1.0f - Ratio(mDrive.mAutorunTimer, p.fastTransitModeDisableTime)) * 0.5f;
            }
            const float top = record != nullptr ? record->maxForwardSpeed : 0.0f;
            const float r = Ratio(top, p.movementBaseRunForwardsSpeed) * hackFactor;
            if (mDrive.mFrameState != kStateRunForward &&
                PlayStateAnimation(kStateRunForward, r * mDrive.mForwardSpeedFactor)) {
                mDrive.SetFrameState(kStateRunForward);
            } else {
                AdjustStateAnimationSpeed(f);
            }
        } else {
            const float r = Ratio(p.movementWalkForwardsSpeed, p.movementBaseWalkForwardsSpeed) *
                            griefFactor * hackFactor;
            if (mDrive.mFrameState != kStateWalkForward &&
                PlayStateAnimation(kStateWalkForward, r * mDrive.mForwardSpeedFactor)) {
                mDrive.SetFrameState(kStateWalkForward);
            }
        }
        return;
    }
    if (v < -kMoving) {
        if (autorun == kAutorunOn) {
            const float top = record != nullptr ? record->maxReverseSpeed : 0.0f;
            const float r = Ratio(top, p.movementBaseRunBackwardsSpeed) * hackFactor;
            if (mDrive.mFrameState != kStateRunBack &&
                PlayStateAnimation(kStateRunBack, r * mDrive.mBackwardSpeedFactor)) {
                mDrive.SetFrameState(kStateRunBack);
            }
        } else {
            const float r = Ratio(p.movementWalkBackwardsSpeed, p.movementBaseWalkBackwardsSpeed) *
                            griefFactor * hackFactor;
            if (mDrive.mFrameState != kStateWalkBack &&
                PlayStateAnimation(kStateWalkBack, r * mDrive.mBackwardSpeedFactor)) {
                mDrive.SetFrameState(kStateWalkBack);
            }
        }
        return;
    }
    if (left || right) {
        (void)PlayOrIdle(left ? kStateStrafeLeft : kStateStrafeRight);
        return;
    }
    (void)PlayOrIdle(kStateIdle);
}

// --- the leading foot -------------------------------------------------------------------------

void ClientFrameVehicle::UpdateFootContactSide() {
    if (GetGameObject()->IsDestroyed() || mFrameBits.Test(kNearOrLocal) ||
        GetMeshSequence(0).IsNull()) {
        return;
    }
    mDrive.mFootContact = 0;
    Vector3d root;
    Quaternion turn;
    Vector3d feet[2];
    if (!GetLegBonePos(0, root) || !GetLegBoneQuat(0, turn) ||
        !GetFootPositions(feet[0], feet[1])) {
        return;
    }
    float gait = 0.0f;
    switch (mDrive.mFrameState) {
        case kStateWalkForward:
        case kStateRunForward:
            gait = 1.0f;
            break;
        case kStateWalkBack:
        case kStateRunBack:
            gait = -1.0f;
            break;
        default:
            return;
    }
    Matrix rotation;
    turn.ToMatrix(rotation);
    const Vector3d ahead = rotation.RotateVector(Vector3d(gait, 0.0f, 0.0f));
    mDrive.mFootContact = ahead.Dot(feet[1] - root) > 0.0f ? 2u : 1u;
}

// --- stride sounds and the jet loop ---------------------------------------------------------

void ClientFrameVehicle::OnAnimationAudio(int kind) {
    (void)kind;
    PlayStrideSound();
}

void ClientFrameVehicle::PlayStrideSound() {
    if (mFrameProperties == nullptr || mFrameProperties->soundStride.empty()) {
        return;
    }
    const std::vector<StringRef>& names = mFrameProperties->soundStride;
    const StringRef name = names[static_cast<size_t>(CRandom::Global().Next()) % names.size()];
    ClientGameObjectManager* objects = GetClientManager();
    SoundSystem* sound = objects != nullptr ? objects->GetServices().sound : nullptr;
    if (name.IsNull() || name.IsEmpty() || sound == nullptr) {
        return;
    }
    Vector3d at;
    ClientGameObject::GetCenter(at);
    const size_t slot = (mDrive.mFootContact >> 1) & 1u;
    if (mStrideSounds[slot] > 0) {
        sound->StopSound3D(mStrideSounds[slot]);
    }
    mStrideSounds[slot] = sound->PlaySound3DAttenuated(
        name, 1, at, mFrameProperties->soundStrideRange, mFrameProperties->soundStrideVolume,
        IsControlledLocally() ? 1u : 0u);
}

void ClientFrameVehicle::SetJetLoopSound(std::unique_ptr<SoundEmitter> emitter) {
    if (mJetLoopSound != nullptr) {
        mJetLoopSound->Stop();
    }
    mJetLoopSound = std::move(emitter);
    mJetLoopVolume = 0.0f;
}

void ClientFrameVehicle::UpdateJetLoopVolume(float dt) {
    using namespace FILE_LOCAL;
    if (mJetLoopSound == nullptr || mFrameProperties == nullptr) {
        return;
    }
    const ClientFrameVehicleProperties& p = *mFrameProperties;
    const bool keys = mVehicleFlags.Test(kForwardKey) || mVehicleFlags.Test(kBackKey) ||
                      mVehicleFlags.Test(kStrafeLeftKey) || mVehicleFlags.Test(kStrafeRightKey);
    const bool strafing = mVehicleFlags.Test(kStrafeLeftKey) || mVehicleFlags.Test(kStrafeRightKey);
    bool hasTarget = true;
    float target = 0.0f;
    if (IsFlying() && mDrive.mFlightCapacitor > 0.0f && mFrameBits.Test(kThrustHeld)) {
        target = p.soundJetElevateVolume;
    } else if (IsFlying() && mDrive.mFlightCapacitor > 0.0f && keys) {
        target = p.soundJetLoop.first;
    } else if (!IsFlying() && (mFrameBits.Test(kTurningInPlace) || strafing)) {
        target = p.soundJetStrafeAndTurnVolume;
    } else {
        hasTarget = mJetLoopVolume > kSilent;
    }
    if (GetGameObject()->TestFlag(GameObject::kFlagDestroyedSubState) || !hasTarget) {
        mJetLoopSound->Stop();
        mJetLoopVolume = 0.0f;
        return;
    }
    float next = target;
    if (target < mJetLoopVolume) {
        next = std::max(target, mJetLoopVolume - kJetFallPerSecond * dt);
        if (next < kSilent) {
            mJetLoopSound->Stop();
            mJetLoopVolume = 0.0f;
            return;
        }
    }
    mJetLoopVolume = next;
    Vector3d at;
    ClientGameObject::GetCenter(at);
    mJetLoopSound->SetVolume(next);
    mJetLoopSound->Update(at);
}
