// The afterburner: while the pilot holds its key it adds a forward force
// that builds up over a set time and drains a capacitor measured in seconds
// of burn; released or empty, the force fades out over the recharge delay,
// after which the capacitor refills.  An ignition sound, a looping burn
// sound with fades and a camera shake go with it.  A griefed pilot may not
// use it and is told so once.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/StreamTruncation.h"

namespace {
namespace FILE_LOCAL {

using stream_truncation::TruncateToInt32;

// Shortest gap, in milliseconds, between two ignition sounds, so quick taps of the key don't stack
// them.
constexpr uint32_t kFireCooldownMs = 2000;
// The capacitor must be above this share of full for the ignition sound; the burn itself may start
// with less.
constexpr float kFireShare = 0.1f;

// Whole milliseconds of a frame, cut down and held at 0 for a negative dt, so the unsigned timers
// can't be handed a huge value. A dt of 0.0166 gives 16.
uint32_t Milliseconds(float dt) {
    return static_cast<uint32_t>(std::max(0, TruncateToInt32(dt * 1000.0f)));
}

}  // namespace FILE_LOCAL
}  // namespace

float ClientFlightVehicle::GetAfterburnerFraction() const {
    if (!mFlightFlags.Test(kHasAfterburners) || mProperties == nullptr) {
        return 0.0f;
    }
    // The capacitor is kept in seconds but its maximum in milliseconds, hence the factor. With a
    // maximum of 12000 and 3 seconds left the result is about 0.25.
    const float full = mProperties->afterburnerMaxCapacitorDuration * 0.001f;
    // A capacitor of 0 reads as empty (no division by 0).
    return full > 0.0f ? mAfterburnerCapacitor / full : 0.0f;
}

// Advances force, capacitor and shake by one frame and returns the force turned to the aircraft's
// heading. There are three courses: burning, flying without burning, and not flying. Until a
// course changes it, kAfterburnerBurning still holds the previous update's state, which is how the
// first frame of a burn and the first frame after it are recognised.
Vector3d ClientFlightVehicle::UpdateAfterburner(float dt) {
    using namespace FILE_LOCAL;
    const Vehicle* vehicle = GetVehicle();
    if (!mFlightFlags.Test(kHasAfterburners) || mProperties == nullptr || vehicle == nullptr) {
        return Vector3d();
    }
    const ClientFlightVehicleProperties& record = *mProperties;
    const float full = record.afterburnerForce;
    const float buildup = record.afterburnerBuildup * 0.001f;
    const float startTime = record.afterburnerTurbulenceStartDuration * 0.001f;
    const float capacity = record.afterburnerMaxCapacitorDuration * 0.001f;
    const float refill = record.afterburnerCapacitorRechargeRate * 0.001f;
    const float delay = record.afterburnerCapacitorRechargeRateDelay * 0.001f;
    const uint32_t ms = Milliseconds(dt);
    // The comparison guards the unsigned subtraction, which would wrap to a huge cooldown if the
    // frame outlasted the rest.
    mAfterburnerFireCooldownMs =
        mAfterburnerFireCooldownMs > ms ? mAfterburnerFireCooldownMs - ms : 0;
    // Cleared first, so a frame without a burn leaves no shake behind.
    mLastShake = 0.0f;
    const bool flying = IsFlyingStatus(GetFlightStateCode());
    // kAfterburnerAvailable goes when the capacitor runs dry and returns once the recharge delay
    // has passed, not when the capacitor is full. A key still held then burns again on whatever
    // has been refilled.
    if (flying && mFlightFlags.Test(kAfterburnerRequested) &&
        mFlightFlags.Test(kAfterburnerAvailable)) {
        if (!mFlightFlags.Test(kAfterburnerBurning)) {
            if (mAfterburnerFireCooldownMs == 0 && GetAfterburnerFraction() > kFireShare) {
                const SoundEntry& fire = record.GetAfterburnerFireSound();
                DeferredCommandQueue* queue = Queue();
                if (queue != nullptr && !fire.name.IsNull() && !fire.name.IsEmpty()) {
                    // A full queue drops the ignition sound.
                    (void)queue->QueueSound(
                        SoundRequest(fire.name, 1, GetCenter(), fire.second, fire.first, 0));
                }
                // The cooldown starts even when there was no queue or no named sound to play.
                mAfterburnerFireCooldownMs = kFireCooldownMs;
            }
            // Starts the loop's fade-in and drops a fade-out still running. UpdateAfterburnerSound
            // counts these down, and UpdateStatusSounds calls it while kLoopPlaying is set.
            mAfterburnerFadeInMs = record.soundAfterburnerFadeInTimeMs;
            mAfterburnerFadeOutMs = 0;
            mFlightFlags.Set(kLoopPlaying);
            // The ramp resumes from the force still fading out.
            mAfterburnerRamp = full > 0.0f ? buildup / full * mAfterburnerForce : 0.0f;
        }
        // The ramp is the time spent in the build-up, capped at its length. With a force of 100
        // and a build-up of 2 seconds, a leftover force of 50 restarts it at 1.0, so the thrust
        // goes on without a step.
        mAfterburnerRamp = std::min(mAfterburnerRamp + dt, buildup);
        mAfterburnerCapacitor -= dt;
        // The update that empties the capacitor still gives its force below; the next one takes
        // the fading course, because kAfterburnerAvailable is gone.
        if (mAfterburnerCapacitor <= 0.0f) {
            mAfterburnerCapacitor = 0.0f;
            mFlightFlags.Clear(kAfterburnerAvailable);
        }
        mTurbulenceTime += dt;
        // The phase follows the burn time used up, not a clock. With a capacity of 10, 9.5 left
        // and a frequency of 2 it is 0.5 * 2 * 16384 = 16384.
        const int32_t phase = TruncateToInt32((capacity - mAfterburnerCapacitor) *
                                              record.afterburnerTurbulenceFrequency * 16384.0f);
        // The mask wraps the phase into the table, which holds only while kAngleUnitsPerTurn is a
        // power of two.
        const float sine = gSinTable[static_cast<uint32_t>(phase) & (kAngleUnitsPerTurn - 1)];
        if (mTurbulenceTime <= startTime) {
            mShakeAmplitude = record.afterburnerTurbulenceStart;
        } else {
            // Held at the start time so it doesn't grow through a long burn; the next frame's dt
            // carries it past the limit again.
            mTurbulenceTime = startTime;
            mShakeAmplitude = record.afterburnerTurbulenceStandard;
        }
        mLastShake = sine * mShakeAmplitude;
        // A build-up of 0 gives the full force at once.
        mAfterburnerForce = buildup > 0.0f ? full * mAfterburnerRamp / buildup : full;
        // Set last, because the ignition test above needs the previous update's value.
        mFlightFlags.Set(kAfterburnerBurning);
    } else if (flying) {
        mAfterburnerRamp = std::max(0.0f, mAfterburnerRamp - dt);
        mTurbulenceTime = 0.0f;
        // First update after a burn: the force is remembered and the delay timer restarted, so the
        // fade below begins at the force just reached.
        if (mFlightFlags.Test(kAfterburnerBurning)) {
            mRechargeDelayTime = 0.0f;
            mForceAtCutoff = mAfterburnerForce;
            const uint32_t fadeIn = record.soundAfterburnerFadeInTimeMs;
            const uint32_t fadeOut = record.soundAfterburnerFadeOutTimeMs;
            if (mAfterburnerFadeInMs > 0 && fadeIn > 0) {
                // A release during the fade-in shortens the fade-out so the volume doesn't jump.
                // With 250 of 1000 ms left the loop is at 0.75; a fade-out of 400 then starts at
                // 300, which is 0.75 again.
                const float left = static_cast<float>(mAfterburnerFadeInMs) / fadeIn;
                mAfterburnerFadeOutMs =
                    static_cast<uint32_t>(std::max(0, TruncateToInt32((1.0f - left) * fadeOut)));
                mAfterburnerFadeInMs = 0;
            } else {
                mAfterburnerFadeOutMs = fadeOut;
            }
        } else {
            mRechargeDelayTime += dt;
            if (mRechargeDelayTime > delay) {
                // Pinning the timer to the delay keeps the fade factor below at exactly 0 while
                // the refill goes on.
                mRechargeDelayTime = delay;
                // The refill time is that of a whole capacitor. With a capacity of 10 seconds, a
                // refill time of 5 and a dt of 0.1, this update adds 0.2.
                mFlightFlags.Set(kAfterburnerAvailable);
                // A refill time of 0 or less refills at once.
                mAfterburnerCapacitor =
                    refill > 0.0f
                        ? std::min(capacity, mAfterburnerCapacitor + dt * capacity / refill)
                        : capacity;
            }
        }
        // A delay of 0 ends the force at once.
        mAfterburnerForce =
            delay > 0.0f ? (1.0f - mRechargeDelayTime / delay) * mForceAtCutoff : 0.0f;
        // Cleared after the test above has used it. The force just computed runs down in a line:
        // cut off at 100 with a delay of 2 seconds, it is 75 after 0.5.
        mFlightFlags.Clear(kAfterburnerBurning);
    } else {
        RechargeAfterburner(dt);
    }
    Matrix turn;
    // The force points along the aircraft's own x axis and is turned by its orientation, so the
    // caller gets it in world axes.
    turn.SetRotation(GetGameObject()->GetOrientation().data());
    return turn.RotateVector(Vector3d(mAfterburnerForce, 0.0f, 0.0f));
}

// The recharge without flight or local control. Unlike the fade in UpdateAfterburner it drops the
// force at once, while the delay and refill follow the same rules.
void ClientFlightVehicle::RechargeAfterburner(float dt) {
    if (mProperties == nullptr) {
        return;
    }
    const float capacity = mProperties->afterburnerMaxCapacitorDuration * 0.001f;
    const float refill = mProperties->afterburnerCapacitorRechargeRate * 0.001f;
    const float delay = mProperties->afterburnerCapacitorRechargeRateDelay * 0.001f;
    mAfterburnerRamp = 0.0f;
    mTurbulenceTime = 0.0f;
    mRechargeDelayTime += dt;
    if (mRechargeDelayTime > delay) {
        mRechargeDelayTime = delay;
        mFlightFlags.Set(kAfterburnerAvailable);
        mAfterburnerCapacitor =
            refill > 0.0f ? std::min(capacity, mAfterburnerCapacitor + dt * capacity / refill)
                          : capacity;
    }
    mAfterburnerForce = 0.0f;
    // With the force at 0 and this flag clear, the next burn counts as a fresh ignition and its
    // ramp starts from 0.
    mFlightFlags.Clear(kAfterburnerBurning);
}

// Steps the loop's fades and sets its volume. A fade-in is finished before a fade-out is looked
// at; with neither running, the loop lasts as long as the afterburner is available.
void ClientFlightVehicle::UpdateAfterburnerSound(float dt) {
    if (mProperties == nullptr) {
        return;
    }
    const uint32_t ms = FILE_LOCAL::Milliseconds(dt);
    if (mAfterburnerFadeInMs > 0) {
        mAfterburnerFadeInMs = mAfterburnerFadeInMs > ms ? mAfterburnerFadeInMs - ms : 0;
    } else if (mAfterburnerFadeOutMs > 0) {
        if (ms > mAfterburnerFadeOutMs) {
            StopAfterburnerLoop();
            return;
        }
        mAfterburnerFadeOutMs -= ms;
    } else if (!mFlightFlags.Test(kAfterburnerAvailable)) {
        StopAfterburnerLoop();
        return;
    }
    // Tested after the counters have moved, so the fades run their course even without an emitter.
    if (mAfterburnerLoop == nullptr) {
        return;
    }
    // Taken afresh from the properties each time; scaling the emitter's last volume instead would
    // compound the fade.
    float volume = mProperties->GetAfterburnerLoopSound().first;
    const uint32_t fadeIn = mProperties->soundAfterburnerFadeInTimeMs;
    const uint32_t fadeOut = mProperties->soundAfterburnerFadeOutTimeMs;
    // Fade times of 0 play at full volume (no division by 0).
    if (mAfterburnerFadeInMs > 0 && fadeIn > 0) {
        volume *= 1.0f - static_cast<float>(mAfterburnerFadeInMs) / fadeIn;
    } else if (mAfterburnerFadeOutMs > 0 && fadeOut > 0) {
        volume *= static_cast<float>(mAfterburnerFadeOutMs) / fadeOut;
    }
    mAfterburnerLoop->SetVolume(volume);
    mAfterburnerLoop->Update(GetCenter());
}

void ClientFlightVehicle::UpdateWheels(float dt) {
    ClientVehicle::UpdateWheels(dt);
    if (IsDropPod()) {
        mDropPodFlight.UpdateRemoteDropPod(dt);
    }
    // For an aircraft controlled elsewhere this call keeps the force at 0 and refills the
    // capacitor.
    if (mFlightFlags.Test(kHasAfterburners) && !IsControlledLocally()) {
        RechargeAfterburner(dt);
    }
}

void ClientFlightVehicle::ScaleSpeedLimit(float factor) {
    ClientVehicle::ScaleSpeedLimit(factor);
    // The factor multiplies the present speeds, so repeated calls compound: 0.5 twice leaves a
    // quarter.
    mFlightSpeed *= factor;
    mStrafeSpeed *= factor;
    StopAfterburnerLoop();
    mFlightFlags.Clear(kAfterburnerRequested);
    // The cutoff force must go too: a fade in progress rebuilds the force from it, and the thrust
    // would be back on the next update.
    mAfterburnerForce = mForceAtCutoff = mAfterburnerRamp = 0.0f;
}

void ClientFlightVehicle::UpdateStatusSounds(float elapsed, const Vector3d& listener) {
    ClientVehicle::UpdateStatusSounds(elapsed, listener);
    if (mFlightFlags.Test(kLoopPlaying)) {
        UpdateAfterburnerSound(elapsed);
    }
}

void ClientFlightVehicle::CheckGriefLock(GameObject* object) {
    const auto* avatar = As<const Avatar>(object);
    if (avatar == nullptr || avatar->GetGriefTimeRemaining() <= 0.0f ||
        mFlightFlags.Test(kGriefShown)) {
        return;
    }
    // Latched so the line shows once; OnChildLeft clears it when the player leaves his seat, and a
    // later boarding can show it again.
    mFlightFlags.Set(kGriefShown);
    mFlightFlags.Clear(kAfterburnerRequested);
    ShowChatLine("@GriefCannotAfterburn");
}

void ClientFlightVehicle::ShowFlightMessage(const char* key) const {
    ShowCenterMessage(key);
}

// Null without a session, so callers must test the result.
const GameHud* ClientFlightVehicle::FlightHud() const {
    SessionFace* game = Session();
    return game != nullptr ? game->GetHud() : nullptr;
}
