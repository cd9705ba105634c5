// What the game and effect packages do to a running effect.
#include <cstring>

#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"

namespace engine3d {

namespace {

float EffectOwnerNow(const Effect& e) {
    return e.owner != nullptr ? e.owner->Now() : 0.0f;
}

// The position plus the attach offset turned by the effect's rotation, for
// an effect that is not attached.
Vector3d Placed(const Effect& e, const Vector3d& at) {
    // An attached effect gets its offset when the world position is refreshed from the attachment,
    // so it is not added here.
    return e.attachObject != nullptr ? at : at + e.rotation.RotateVector(e.attachOffset);
}

}  // namespace

// Only marks the effect; the object stays alive until its owner releases it. The children's bit is
// cleared before the owner is called, so a second Terminate does not go to them again.
void Effect::Terminate() {
    stateFlags |= EffectState::Terminate;
    if (HasMode(EffectMode::EffectTerminateChildren)) {
        modeFlags &= ~EffectMode::EffectTerminateChildren;
        if (owner != nullptr) {
            owner->TerminateChildren(serial);
        }
    }
}

// A call during a running fade-out is ignored, with its time and its terminate request.
void Effect::FadeOut(float time, bool terminate) {
    if (HasState(EffectState::FadingOut)) {
        return;
    }
    if (HasMode(EffectMode::EffectTerminateChildren)) {
        if (owner != nullptr) {
            owner->FadeChildren(serial, time, terminate);
        }
        // The children now end through their own fades, so the later Terminate of this effect must
        // not cut them short.
        if (terminate) {
            modeFlags &= ~EffectMode::EffectTerminateChildren;
        }
    }
    stateFlags &= ~EffectState::FadingIn;
    if (time > 0) {
        stateFlags |= EffectState::FadingOut;
        fadeStartTime = EffectOwnerNow(*this);
        // Alpha per second over the full range, whatever the alpha is now: a time of 0.5 gives
        // 510.
        fadeRate = 255.0f / time;
        fadeStartAlpha = float(alpha);
        if (terminate) {
            modeFlags |= EffectMode::TerminateAfterFade;
        }
    } else {
        // With no time to fade over, the effect is hidden at once and, if asked, terminated in the
        // same call.
        stateFlags |= EffectState::Hidden;
        if (terminate) {
            stateFlags |= EffectState::Terminate;
        }
        alpha = 0;
    }
}

void Effect::FadeIn(float time) {
    if (HasState(EffectState::FadingIn)) {
        return;
    }
    modeFlags &= ~EffectMode::FadedOut;
    stateFlags &= ~(EffectState::Hidden | EffectState::FadingOut);
    if (time > 0) {
        stateFlags |= EffectState::FadingIn;
        fadeStartTime = EffectOwnerNow(*this);
        fadeRate = 255.0f / time;
        // Starts from the present alpha, so turning a fade-out around does not jump.
        fadeStartAlpha = float(alpha);
    } else {
        alpha = 255;
    }
}

void Effect::SetHiddenByRequest(bool hide) {
    const bool was = HasMode(EffectMode::HiddenByRequest);
    if (hide) {
        modeFlags |= EffectMode::HiddenByRequest;
    } else {
        modeFlags &= ~EffectMode::HiddenByRequest;
    }
    // The children hear of a change only, so repeating the same request costs nothing.
    if (was != hide && HasMode(EffectMode::EffectTerminateChildren) && owner != nullptr) {
        owner->HideChildren(serial, hide);
    }
}

void Effect::SetAttachment(EffectInterface* object, int32_t index) {
    attachObject = object;
    attachIndex = index;
}

void Effect::SetOrientation(const int32_t (&angles)[3]) {
    // Equal angles leave the matrix valid and save rebuilding it.
    if (std::memcmp(angles, orientation, sizeof orientation) != 0) {
        std::memcpy(orientation, angles, sizeof orientation);
        stateFlags &= ~EffectState::MatrixValid;
    }
}

void Effect::SetRaytrace(bool on, int32_t value, void* callback) {
    if (on) {
        modeFlags |= EffectMode::RayCollide;
        rayCollisionValue = value;
        rayCollisionCallback = callback;
        // Switching on sets the flags back to their default, so AddRaytraceFlags has to come after
        // this call.
        rayCollisionFlags = 0x10000F;
    } else {
        modeFlags &= ~EffectMode::RayCollide;
        rayCollisionValue = 0;
        rayCollisionCallback = nullptr;
    }
}

void Effect::SetEndPoint(const Vector3d& point) {
    requestedEnd = point;
    segmentEnd = point;
    modeFlags |= EffectMode::HasEndPoint | EffectMode::SegmentVisible;
}

// Shares colourOverride with SetRawColor, so the later call decides the value.
void Effect::SetModulateColor(uint32_t colour) {
    colourOverride = colour;
    stateFlags |= EffectState::ModulateColor;
}

void Effect::SetRawColor(uint32_t colour) {
    colourOverride = colour;
    stateFlags |= EffectState::RawColor;
}

void Effect::SetGlobalAlpha(int32_t value) {
    alpha = value;
    // 255 is full alpha and counts as no override.
    if (value == 255) {
        modeFlags &= ~EffectMode::GlobalAlpha;
    } else {
        modeFlags |= EffectMode::GlobalAlpha;
    }
}

void Effect::SetPosSpool(const Vector3d& at, const Vector3d& direction) {
    if (spool == nullptr) {
        spool = std::make_unique<EffectSpool>();
    }
    EffectSpool& s = *spool;
    // Runs for the first position only; the direction passed with later ones is not stored.
    if (s.state == EffectSpool::New) {
        s.wait = EffectSpool::kWait;
        s.writeIndex = s.readIndex = 0;
        s.accumulatedWait = 0;
        s.direction = direction;
        s.state = EffectSpool::Waiting;
    }
    s.positions[s.writeIndex] = at;
    // The index wraps, so 255 is followed by 0.
    s.writeIndex = (s.writeIndex + 1) % EffectSpool::kPositions;
}

void Effect::TerminateDeSpool(const Vector3d& finalPosition, const Vector3d& direction) {
    if (spool == nullptr) {
        Terminate();
        return;
    }
    // Replaces Waiting too, so the next StepSpool neither waits nor plays the positions still
    // queued.
    spool->state = EffectSpool::DeSpooling;
    spool->finalPosition = finalPosition;
    spool->finalDirection = direction;
}

// Needs an existing spool. With frames of 0.02 the sums are 0.02, 0.04 and 0.06, so the third call
// passes the 0.05 wait and plays the first position at once.
bool Effect::StepSpool(float frameTime) {
    EffectSpool& s = *spool;
    if (s.state == EffectSpool::Waiting) {
        s.accumulatedWait += frameTime;
        if (s.accumulatedWait < s.wait) {
            return false;
        }
        s.state = 0;
    }
    if (s.state == EffectSpool::DeSpooling) {
        position = Placed(*this, s.finalPosition);
        // s refers into the spool and must not be used after this.
        spool.reset();
        Terminate();
        return true;
    }
    // Equal indexes mean empty, so at most 255 positions may be unread at a time.
    if (s.readIndex != s.writeIndex) {
        const Vector3d before = worldPosition;
        position = Placed(*this, s.positions[s.readIndex]);
        worldPosition = position;
        // The distance moved in this step, not divided by frameTime.
        velocity = Vector3d(worldPosition.x - before.x, worldPosition.y - before.y,
                            worldPosition.z - before.z);
        s.readIndex = (s.readIndex + 1) % EffectSpool::kPositions;
    }
    return true;
}

void Effect::Release() {
    if (owner != nullptr) {
        owner->ReleaseEffect(*this);
    }
}

}  // namespace engine3d
