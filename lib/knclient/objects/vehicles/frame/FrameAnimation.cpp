// The frame's state animation of each tick, its stride sounds, the jet
// loop's volume and the flight pack's wings.
#include "knclient/objects/vehicles/frame/FrameAnimation.h"

#include <cmath>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// A frame hacked with this value walks and runs at half the usual animation rate in
// ChooseGroundAnimation; strafing and idling keep their rate.
constexpr int32_t kScrambledHack = 6;
// Cruise speeds from -0.1 to 0.1, both ends included, count as standing still, so a small leftover
// speed does not start a walk.
constexpr float kMoving = 0.1f;
constexpr float kSilent = 0.01f;
// Volume lost per second while the jet loop fades; a rise is not limited by it.
constexpr float kJetFallPerSecond = 0.75f;
// This and the next value are bit positions in the frame's vehicle flags, read alongside its
// strafe key bits.
constexpr uint32_t kForwardKey = 2;
constexpr uint32_t kBackKey = 3;

// A divisor of zero or less gives 1, so an unset base speed or transit time leaves the rate
// unscaled instead of dividing by zero.
float Ratio(float a, float b) {
    return b > 0.0f ? a / b : 1.0f;
}

}  // namespace FILE_LOCAL
}  // namespace

// Starting from kStateNone makes the first real state count as a change in UpdateStateSounds.
FrameAnimation::FrameAnimation(ClientFrameVehicle& frame)
    : mFrame(frame), mSoundedState(ClientFrameVehicle::kStateNone) {}

// Defined here because the header only declares SoundEmitter, and destroying the unique_ptr needs
// the full type.
FrameAnimation::~FrameAnimation() = default;

// Entry for both kinds of frame: one driven elsewhere goes through SelectRemoteAnimation and then
// has its feet traced, while the one driven here goes straight to the ground choice unless it is
// destroyed.
void FrameAnimation::SelectLocalAnimation() {
    if (!mFrame.IsControlledLocally()) {
        SelectRemoteAnimation();
        mFrame.TraceFeet();
        return;
    }
    FrameVehicle* frame = mFrame.GetFrameVehicle();
    if (frame == nullptr) {
        return;
    }
    if (frame->IsDestroyed()) {
        // Already going down or lying crouched, the destroyed frame is left alone, so the crouch
        // is not restarted on each call.
        if (mFrame.mDrive.mFrameState != ClientFrameVehicle::kStateCrouchDown &&
            mFrame.mDrive.mFrameState != ClientFrameVehicle::kStateCrouchIdle) {
            mFrame.CrouchDown();
        }
        return;
    }
    ChooseGroundAnimation();
}

// The tests run in order of precedence: destroyed, crouched, rising from a crouch, then the
// ordinary choice. Each of the first three returns, so a later one never overrides the posture an
// earlier one set.
void FrameAnimation::SelectRemoteAnimation() {
    FrameVehicle* frame = mFrame.GetFrameVehicle();
    if (frame == nullptr) {
        return;
    }
    // A frame carried by a parent does not walk on its own; zero speed keeps ChooseGroundAnimation
    // out of its walk and run branches.
    if (frame->GetParent() != nullptr) {
        mFrame.SetCruiseSpeed(0.0f);
    }
    if (frame->IsDestroyed()) {
        // Destruction takes two stages: a standing frame is sent into a crouch first, and a later
        // call that finds it in a crouch state moves it on to the crouch death. Once in that state
        // nothing more is started.
        if (mFrame.mDrive.mFrameState == ClientFrameVehicle::kStateCrouchDown ||
            mFrame.mDrive.mFrameState == ClientFrameVehicle::kStateCrouchIdle) {
            if (mFrame.IsControlledLocally()) {
                frame->SetFrameFlag(true);
            }
            mFrame.ReleaseAnimationInfluence();
            mFrame.mDrive.SetFrameState(ClientFrameVehicle::kStateCrouchDeath);
            // If the death animation cannot be played, the state falls back to idle so that it
            // does not name an animation that is not running.
            if (!mFrame.PlayStateAnimation(ClientFrameVehicle::kStateCrouchDeath, 1.0f)) {
                mFrame.mDrive.SetFrameState(ClientFrameVehicle::kStateIdle);
                (void)mFrame.PlayStateAnimation(ClientFrameVehicle::kStateIdle, 1.0f);
            }
        } else if (mFrame.mDrive.mFrameState != ClientFrameVehicle::kStateCrouchDeath) {
            mFrame.CrouchDown();
        }
        return;
    }
    if (mFrame.IsCrouched()) {
        // These states already belong to a crouch or to a seat animation and are left to finish;
        // starting the crouch again here would cut them off.
        switch (mFrame.mDrive.mFrameState) {
            case ClientFrameVehicle::kStateCrouchDown:
            case ClientFrameVehicle::kStateCrouchIdle:
            case ClientFrameVehicle::kStateMounting:
            case ClientFrameVehicle::kStateDismounting:
            case ClientFrameVehicle::kStateCrouchUp:
                return;
            default:
                break;
        }
        // While mFootfallMute is set the crouch is put off, and a later call tries again.
        if (mFrame.mFootfallMute == nullptr) {
            mFrame.CrouchDown();
        }
        return;
    }
    if (mFrame.mDrive.mFrameState == ClientFrameVehicle::kStateCrouchDown ||
        mFrame.mDrive.mFrameState == ClientFrameVehicle::kStateCrouchIdle) {
        // Standing up takes longer than one call, and the bit keeps it from being started again
        // meanwhile. Either way the function returns, so no walk or idle begins until the frame
        // state has left the crouch.
        if (!mFrame.mFrameBits.Test(ClientFrameVehicle::kStandingUp)) {
            mFrame.StandUp(false);
        }
        return;
    }
    if (frame->GetAutorunState() == ClientFrameVehicle::kAutorunOff &&
        !mFrame.GetMeshSequence(0).IsNull() && mFrame.GetStateAnimationSpeed() < 1.0f) {
        mFrame.AdjustStateAnimationSpeed(-1.0f);
    }
    ChooseGroundAnimation();
}

// True means the state is current, whether it was just started or was already playing, and a
// playing animation is not restarted. On failure the frame state stays as it was, so the next call
// tries again; idle is not started in its place.
bool FrameAnimation::PlayOrIdle(int32_t state) {
    if (mFrame.mDrive.mFrameState == state) {
        return true;
    }
    if (mFrame.PlayStateAnimation(state, 1.0f)) {
        mFrame.mDrive.SetFrameState(state);
        return true;
    }
    return false;
}

// Steps 2 to 8 of the choice, the same for the frame driven here and others.
void FrameAnimation::ChooseGroundAnimation() {
    using namespace FILE_LOCAL;
    // Dereferenced without a test: both callers return early when there is no shared frame, and a
    // new caller must do the same.
    FrameVehicle& frame = *mFrame.GetFrameVehicle();
    const bool forward = mFrame.mVehicleFlags.Test(kForwardKey);
    const bool back = mFrame.mVehicleFlags.Test(kBackKey);
    const bool left = mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeLeftKey);
    const bool right = mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeRightKey);
    // Flight is settled before crouching and cruise speed are looked at, so in the air the keys
    // alone pick the pose. Jump and landing are left to run out first.
    if (mFrame.IsFlying()) {
        if (mFrame.mDrive.mFrameState == ClientFrameVehicle::kStateJump ||
            mFrame.mDrive.mFrameState == ClientFrameVehicle::kStateLanding) {
            return;
        }
        // Forward wins over back, and both over the strafe keys.
        const int32_t target = forward ? ClientFrameVehicle::kStateHangForward
                               : back  ? ClientFrameVehicle::kStateHangBack
                               : left  ? ClientFrameVehicle::kStateHangLeft
                               : right ? ClientFrameVehicle::kStateHangRight
                                       : ClientFrameVehicle::kStateHang;
        // The state is recorded even when the animation fails to play, unlike on the ground. A
        // frame lacking one of the hang animations therefore does not retry it on every call.
        if (target != mFrame.mDrive.mFrameState) {
            (void)mFrame.PlayStateAnimation(target, 1.0f);
            mFrame.mDrive.SetFrameState(target);
        }
        return;
    }
    if (mFrame.IsCrouched()) {
        return;
    }
    // One-off animations that must not be cut short by a walk or idle; whatever ends them has to
    // change the frame state before the choice below is reached again.
    switch (mFrame.mDrive.mFrameState) {
        case ClientFrameVehicle::kStateMounting:
        case ClientFrameVehicle::kStateDismounting:
        case ClientFrameVehicle::kStateCrouchUp:
        case ClientFrameVehicle::kStateJump:
        case ClientFrameVehicle::kStateLanding:
            return;
        default:
            break;
    }
    if (mFrame.GetMeshSequence(0).IsNull() || mFrame.mFrameProperties == nullptr) {
        return;
    }
    const ClientFrameVehicleProperties& p = *mFrame.mFrameProperties;
    const VehicleProperties* record = frame.GetVehicleProperties();
    const float v = mFrame.mCruiseSpeed;
    const int32_t autorun = frame.GetAutorunState();
    const bool hacked = frame.IsHackedWith(kScrambledHack);
    // The hack factor applies to walking and running, the grief factor to walking alone. For
    // example, a walk speed of 6 over a base of 8, hacked and with a grief factor of 1, gives 0.75
    // * 0.5 = 0.375 before the frame's own forward factor.
    const float hackFactor = hacked ? 0.5f : 1.0f;
    const float griefFactor = mFrame.mFrameBits.Test(ClientFrameVehicle::kEquipLocked)
                                  ? mFrame.mDrive.GriefFactor()
                                  : 1.0f;
    if (v > kMoving) {
        if (autorun != ClientFrameVehicle::kAutorunOff) {
            float f = 1.0f;
            if (autorun == ClientFrameVehicle::kAutorunRequested) {
                // Scales from 0.5 to 1 with the timer: a timer equal to the enable time gives 1,
                // half of it 0.75, and zero 0.5. The stopping case works the same way with the
                // disable time, and a fully engaged autorun keeps 1.
                f = 1.0f -
                    (1.0f - Ratio(mFrame.mDrive.mAutorunTimer, p.fastTransitModeEnableTime)) * 0.5f;
            } else if (autorun == ClientFrameVehicle::kAutorunStopping) {
                f = 1.0f -
                    (1.0f - Ratio(mFrame.mDrive.mAutorunTimer, p.fastTransitModeDisableTime)) *
                        0.5f;
            }
            const float top = record != nullptr ? record->maxForwardSpeed : 0.0f;
            const float r = Ratio(top, p.movementBaseRunForwardsSpeed) * hackFactor;
            // The run is started only on a change of state. Once it is running the test fails at
            // its first half and the else branch passes on the current transition factor, so that
            // factor first takes effect on the call after the start.
            if (mFrame.mDrive.mFrameState != ClientFrameVehicle::kStateRunForward &&
                mFrame.PlayStateAnimation(ClientFrameVehicle::kStateRunForward,
                                          r * mFrame.mDrive.mForwardSpeedFactor)) {
                mFrame.mDrive.SetFrameState(ClientFrameVehicle::kStateRunForward);
            } else {
                mFrame.AdjustStateAnimationSpeed(f);
            }
        } else {
            const float r = Ratio(p.movementWalkForwardsSpeed, p.movementBaseWalkForwardsSpeed) *
                            griefFactor * hackFactor;
            // The rate is handed over only when the walk starts. A hack or grief factor that
            // changes in mid-walk does not alter it here until the animation is started anew.
            if (mFrame.mDrive.mFrameState != ClientFrameVehicle::kStateWalkForward &&
                mFrame.PlayStateAnimation(ClientFrameVehicle::kStateWalkForward,
                                          r * mFrame.mDrive.mForwardSpeedFactor)) {
                mFrame.mDrive.SetFrameState(ClientFrameVehicle::kStateWalkForward);
            }
        }
        return;
    }
    if (v < -kMoving) {
        // Backwards, only a fully engaged autorun runs; while it is requested or stopping the
        // frame walks. Forwards, any autorun state other than off already runs.
        if (autorun == ClientFrameVehicle::kAutorunOn) {
            const float top = record != nullptr ? record->maxReverseSpeed : 0.0f;
            const float r = Ratio(top, p.movementBaseRunBackwardsSpeed) * hackFactor;
            if (mFrame.mDrive.mFrameState != ClientFrameVehicle::kStateRunBack &&
                mFrame.PlayStateAnimation(ClientFrameVehicle::kStateRunBack,
                                          r * mFrame.mDrive.mBackwardSpeedFactor)) {
                mFrame.mDrive.SetFrameState(ClientFrameVehicle::kStateRunBack);
            }
        } else {
            const float r = Ratio(p.movementWalkBackwardsSpeed, p.movementBaseWalkBackwardsSpeed) *
                            griefFactor * hackFactor;
            if (mFrame.mDrive.mFrameState != ClientFrameVehicle::kStateWalkBack &&
                mFrame.PlayStateAnimation(ClientFrameVehicle::kStateWalkBack,
                                          r * mFrame.mDrive.mBackwardSpeedFactor)) {
                mFrame.mDrive.SetFrameState(ClientFrameVehicle::kStateWalkBack);
            }
        }
        return;
    }
    // Strafing shows only when the cruise speed is within the dead zone, since the moving branches
    // above have returned. With both keys held, left wins.
    if (left || right) {
        (void)PlayOrIdle(left ? ClientFrameVehicle::kStateStrafeLeft
                              : ClientFrameVehicle::kStateStrafeRight);
        return;
    }
    (void)PlayOrIdle(ClientFrameVehicle::kStateIdle);
}

// One of the stride sounds is picked at random and played at the frame's centre; an empty list, an
// empty name or a missing sound system means silence.
void FrameAnimation::PlayStrideSound() {
    if (mFrame.mFrameProperties == nullptr || mFrame.mFrameProperties->soundStride.empty()) {
        return;
    }
    const std::vector<StringRef>& names = mFrame.mFrameProperties->soundStride;
    // The cast comes before the remainder, so the index is unsigned and within the list; the test
    // above rules out a remainder by zero.
    const StringRef name = names[static_cast<size_t>(CRandom::Global().Next()) % names.size()];
    ClientGameObjectManager* objects = mFrame.GetClientManager();
    SoundSystem* sound = objects != nullptr ? objects->GetServices().sound : nullptr;
    if (name.IsNull() || name.IsEmpty() || sound == nullptr) {
        return;
    }
    Vector3d at;
    mFrame.ClientGameObject::GetCenter(at);
    // Bit 1 of the foot contact picks the slot: values 0 and 1 give slot 0, values 2 and 3 give
    // slot 1. A new stride cuts off the last sound of its own slot, while the other slot's sound
    // may ring out.
    const size_t slot = (mFrame.mDrive.mFootContact >> 1) & 1u;
    if (mStrideSounds[slot] > 0) {
        sound->StopSound3D(mStrideSounds[slot]);
    }
    mStrideSounds[slot] = sound->PlaySound3DAttenuated(
        name, 1, at, mFrame.mFrameProperties->soundStrideRange,
        mFrame.mFrameProperties->soundStrideVolume, mFrame.IsControlledLocally() ? 1u : 0u);
}

// Takes ownership of the emitter. The old one is stopped before it is replaced, and a null emitter
// simply leaves the frame without a jet loop.
void FrameAnimation::SetJetLoopSound(std::unique_ptr<SoundEmitter> emitter) {
    if (mJetLoopSound != nullptr) {
        mJetLoopSound->Stop();
    }
    mJetLoopSound = std::move(emitter);
    // The new loop counts as silent, so UpdateJetLoopVolume takes its first audible target as a
    // rise and applies it at once.
    mJetLoopVolume = 0.0f;
}

// Picks a target volume from flight, thrust and keys, jumps up to a louder target at once and
// sinks gradually to a quieter one. The stored volume is the state carried between calls, and dt
// is in seconds.
void FrameAnimation::UpdateJetLoopVolume(float dt) {
    using namespace FILE_LOCAL;
    if (mJetLoopSound == nullptr || mFrame.mFrameProperties == nullptr) {
        return;
    }
    const ClientFrameVehicleProperties& p = *mFrame.mFrameProperties;
    const bool keys = mFrame.mVehicleFlags.Test(kForwardKey) ||
                      mFrame.mVehicleFlags.Test(kBackKey) ||
                      mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeLeftKey) ||
                      mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeRightKey);
    const bool strafing = mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeLeftKey) ||
                          mFrame.mVehicleFlags.Test(ClientFrameVehicle::kStrafeRightKey);
    bool hasTarget = true;
    float target = 0.0f;
    // Held thrust takes precedence over the direction keys, and both need charge in the capacitor.
    // In the air with none left, no branch matches and the loop fades out; the same goes for plain
    // walking on the ground.
    if (mFrame.IsFlying() && mFrame.mDrive.mFlightCapacitor > 0.0f &&
        mFrame.mFrameBits.Test(ClientFrameVehicle::kThrustHeld)) {
        target = p.soundJetElevateVolume;
    } else if (mFrame.IsFlying() && mFrame.mDrive.mFlightCapacitor > 0.0f && keys) {
        target = p.soundJetLoop.first;
    } else if (!mFrame.IsFlying() &&
               (mFrame.mFrameBits.Test(ClientFrameVehicle::kTurningInPlace) || strafing)) {
        target = p.soundJetStrafeAndTurnVolume;
    } else {
        // With nothing to sound for, the target stays 0 and the fade goes on until the volume is
        // down to 0.01; after that there is no target and the loop is stopped.
        hasTarget = mJetLoopVolume > kSilent;
    }
    // A destroyed frame falls silent at once, without the fade. This branch also runs on each call
    // while the loop is idle, so Stop is repeated on an emitter that is already stopped.
    if (mFrame.GetGameObject()->TestFlag(GameObject::kFlagDestroyedSubState) || !hasTarget) {
        mJetLoopSound->Stop();
        mJetLoopVolume = 0.0f;
        return;
    }
    float next = target;
    if (target < mJetLoopVolume) {
        // The max keeps a long step from overshooting the target. From 0.5 towards 0 with a dt of
        // 0.1 the volume becomes 0.425, and silence is reached after about 0.65 seconds.
        next = std::max(target, mJetLoopVolume - kJetFallPerSecond * dt);
        if (next < kSilent) {
            mJetLoopSound->Stop();
            mJetLoopVolume = 0.0f;
            return;
        }
    }
    mJetLoopVolume = next;
    Vector3d at;
    mFrame.ClientGameObject::GetCenter(at);
    mJetLoopSound->SetVolume(next);
    mJetLoopSound->Update(at);
}

void FrameAnimation::UpdateStateSounds() {
    // The state last handled here, kept apart from the previous state the
    // animation choice reads.
    if (mFrame.mDrive.mFrameState == mSoundedState) {
        return;
    }
    // Recorded before the flight pack test, so each state is looked at once, pack or no pack. A
    // frame driven elsewhere is likewise compared with its flight only when its state changes.
    mSoundedState = mFrame.mDrive.mFrameState;
    const FrameVehicle* frame = mFrame.GetFrameVehicle();
    if (frame == nullptr || !frame->TestFrameFlag(FrameVehicle::kFrameHasFlightPack)) {
        return;
    }
    const bool local = mFrame.IsControlledLocally();
    const bool flying = mFrame.IsFlying();
    StringRef animation = StringRef::NullName();
    const char* sound = nullptr;
    // The two wing bits keep an opening or closing from being repeated, and setting one clears the
    // other. While neither is set, whichever change comes first may run.
    if (!mFrame.mFrameBits.Test(ClientFrameVehicle::kWingsOpen) &&
        ((local && mFrame.mDrive.mFrameState == ClientFrameVehicle::kStateJump) ||
         (!local && flying))) {
        mFrame.mFrameBits.Set(ClientFrameVehicle::kWingsOpen);
        mFrame.mFrameBits.Clear(ClientFrameVehicle::kWingsClosed);
        animation = mFrame.mFrameProperties != nullptr
                        ? mFrame.mFrameProperties->flightPackOpenAnimName
                        : StringRef::NullName();
        sound = "extend_wings";
    } else if (!mFrame.mFrameBits.Test(ClientFrameVehicle::kWingsClosed) &&
               ((local && mFrame.mDrive.mFrameState == ClientFrameVehicle::kStateLanding) ||
                (!local && !flying))) {
        mFrame.mFrameBits.Set(ClientFrameVehicle::kWingsClosed);
        mFrame.mFrameBits.Clear(ClientFrameVehicle::kWingsOpen);
        animation = mFrame.mFrameProperties != nullptr
                        ? mFrame.mFrameProperties->flightPackCloseAnimName
                        : StringRef::NullName();
        sound = "retract_wings";
    } else {
        return;
    }
    engine3d::Engine3d* engine = mFrame.Engine();
    if (engine != nullptr && !animation.IsNull() && !animation.IsEmpty()) {
        // A local list, so adding the flight pack's own system leaves the meshes' list untouched.
        // Null handles are skipped below, which covers a frame whose pack has no animation system.
        std::vector<E3DHandle> systems = mFrame.GetMeshes().GetExtraAnimationSystems();
        systems.push_back(mFrame.mFlightPackAnimation);
        for (const E3DHandle system : systems) {
            if (system.IsNull()) {
                continue;
            }
            (void)engine->ReleaseAllInfluence(system, false);
            int32_t second = 0;
            (void)engine->TriggerAnimation(system, animation, 1.0f, E3DHandle(), second);
        }
    }
    // Queued even when there is no engine or no animation name: the sound depends on the change of
    // the wings, not on the animation having played.
    mFrame.QueueFrameSound(mFrame.GetSoundEntry(InternName(sound)));
}
