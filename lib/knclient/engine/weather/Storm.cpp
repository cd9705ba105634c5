/*
 * Runs one kind of precipitation and the change it makes to scene light and fog. InitializeKind
 * loads the texture and makes the particle set; StartTransition and StartFade prepare two-key
 * curves, and Update samples them, passes the intensity on as particle density and writes
 * intensity times visibility into the light override. SetIntensityNow skips the ramp and, at zero,
 * gives the light back to the day cycle. The override sits behind a raw pointer, so where storms
 * share one, the last to write decides its content.
 */
#include "knclient/engine/weather/Storm.h"

#include <algorithm>

#include "game_engine/TimeOfDayCycle.h"
#include "knclient/engine/weather/ParticleSet.h"
#include "platform/device/Device.h"

namespace {

using Group4 = engine3d::TimeOfDayModifier::Group4;

void SetColour(Group4& group, float r, float g, float b, int32_t mode) {
    group.v[0] = r;
    group.v[1] = g;
    group.v[2] = b;
    group.v[3] = 1.0f;
    group.op = mode;
}

void SetGrey(Group4& group, float grey) {
    SetColour(group, grey, grey, grey, 2);
}

}  // namespace

Storm::Storm(const WeatherServices& services) : mServices(services) {
    mIntensityCurve.Allocate(2);
    mFadeCurve.Allocate(2);
}

// Members are destroyed in reverse order of declaration, so without these resets mTexture would go
// first while the sets still hold a raw pointer to it.
Storm::~Storm() {
    // The particle sets go before the texture they draw with.
    mEmitter.reset();
    mSecondEmitter.reset();
}

// Level 0 gives about 1, which leaves the light as it is, level 0.5 gives 0.833 and level 1 gives
// 0.667.
float Storm::GreyAt(float level) {
    return (1.0f - level) * 0.33333334f + 0.6667f;
}

// Safe to repeat is not assumed: a false return can leave the texture or emitter half made, so the
// caller should drop the storm. The keys added here are placeholders whose times and values
// StartTransition and StartFade overwrite. Without a device the set is left for
// RestoreDeviceObjects.
bool Storm::InitializeKind(const char* textureFile, int kind, int count, bool local) {
    mIntensityCurve.Allocate(2);
    mFadeCurve.Allocate(2);
    for (KeyCurve* curve : {&mIntensityCurve, &mFadeCurve}) {
        if (curve->GetCount() != 2 || !curve->AddKey(0, 0.0f, true) ||
            !curve->AddKey(5, 1.0f, true)) {
            return false;
        }
    }
    if (!mServices.loadTexture) {
        return false;
    }
    mTexture = mServices.loadTexture(textureFile);
    if (mTexture == nullptr) {
        return false;
    }
    mEmitter = std::make_unique<ParticleEmitter>();
    if (!mEmitter->Create(count, kind, true, local)) {
        return false;
    }
    ParticleSet* set = mEmitter->GetSet();
    set->SetTexture(mTexture.get());
    set->SetGround(mServices.ground);
    if (mServices.device != nullptr) {
        (void)set->RestoreDeviceObjects(*mServices.device);
    }
    return true;
}

bool RainStorm::Initialize() {
    return InitializeKind("rain_64x64.dds", ParticleEmitter::kRain, 12000, false);
}

bool SnowStorm::Initialize() {
    return InitializeKind("snow_64x64.dds", ParticleEmitter::kSnow, 12000, false);
}

bool SandStorm::Initialize() {
    return InitializeKind("duststorm.dds", ParticleEmitter::kSand, 16, true);
}

// Ramps from the present intensity, so a transition begun halfway through another does not jump.
// Key times are hundredths of a second: 5 seconds become 500, and Update scales its elapsed time
// alike. towardsOff decides the end state, kOff or kOn; kRising is also used when the target lies
// below the present intensity.
void Storm::StartTransition(bool towardsOff, float seconds, float target) {
    target = std::clamp(target, 0.0f, 1.0f);
    mTransitionSeconds = seconds;
    mTransitionElapsed = 0.0f;
    mState = towardsOff ? kFalling : kRising;
    if (mIntensityCurve.GetCount() == 2) {
        mIntensityCurve.Key(0).value = mIntensity;
        mIntensityCurve.Key(1).value = target;
        mIntensityCurve.Key(1).time = static_cast<int32_t>(seconds * 100.0f);
    }
    mTransitionActive = true;
}

// Moves mVisibility and leaves mIntensity alone, so shelter can hide the storm's light without
// losing its strength.
void Storm::StartFade(float seconds, float target) {
    target = std::clamp(target, 0.0f, 1.0f);
    mFadeSeconds = seconds;
    mFadeElapsed = 0.0f;
    if (mFadeCurve.GetCount() == 2) {
        mFadeCurve.Key(0).value = mVisibility;
        mFadeCurve.Key(1).time = static_cast<int32_t>(seconds * 100.0f);
        mFadeCurve.Key(1).value = target;
    }
    mFadeActive = true;
}

void Storm::SetIntensityNow(float x) {
    if (x == mIntensity) {
        return;
    }
    x = std::clamp(x, 0.0f, 1.0f);
    const float old = mIntensity;
    // From 0 to 0.4 gives kRising, from 0.4 to 0 gives kOff. As the transition is switched off
    // below, kRising and kFalling then simply stay and Update does not ramp.
    mState = old < x ? (x >= 1.0f ? kOn : kRising) : (x <= 0.0f ? kOff : kFalling);
    mIntensity = x;
    mTransitionActive = false;
    for (ParticleEmitter* emitter : {mEmitter.get(), mSecondEmitter.get()}) {
        if (emitter != nullptr && emitter->GetSet() != nullptr) {
            emitter->GetSet()->SetDensity(x);
        }
    }
    if (x > 0.0f) {
        WriteStormOverride(x);
    } else {
        WriteNeutralOverride();
    }
}

void SandStorm::SetIntensityNow(float x) {
    // The base repeats this test and returns without writing, but it also changes mIntensity, so
    // the comparison has to be made here before the call.
    if (x == mIntensity) {
        return;
    }
    Storm::SetIntensityNow(x);
    if (x > 0.0f && mServices.lightOverride != nullptr) {
        engine3d::TimeOfDayModifier& m = *mServices.lightOverride;
        SetColour(m.diffuse, 0.549f, 0.4f, 0.2078f, 1);
        SetColour(m.specular, 0.549f, 0.4f, 0.2078f, 2);
        SetColour(m.ambient, 0.549f, 0.4f, 0.2078f, 2);
        SetColour(m.fogColour, 0.549f, 0.4f, 0.2078f, 2);
    }
}

// Does not test lightOverride; the caller must have done so.
void Storm::WriteFog() {
    engine3d::TimeOfDayModifier& m = *mServices.lightOverride;
    m.yon = {kFogDistance, 1};
    m.fogStart = {kFogStart, 1};
    m.fogEnd = {kFogEnd, 1};
}

void Storm::WriteStormOverride(float level) {
    if (mServices.lightOverride == nullptr) {
        return;
    }
    engine3d::TimeOfDayModifier& m = *mServices.lightOverride;
    const float g = GreyAt(level);
    m.t = level;
    SetGrey(m.diffuse, g);
    SetGrey(m.specular, g);
    SetGrey(m.ambient, g);
    // Switched off, so the day cycle keeps its own values for these.
    for (auto* pair : {&m.range, &m.falloff, &m.attenuation0, &m.attenuation1, &m.attenuation2}) {
        pair->op = 0;
    }
    SetGrey(m.fogColour, g);
    WriteFog();
}

void SandStorm::WriteStormOverride(float level) {
    // The base goes first because it writes a grey fog colour, which the dust colour then
    // replaces.
    Storm::WriteStormOverride(level);
    if (mServices.lightOverride != nullptr) {
        SetColour(mServices.lightOverride->fogColour, 0.427f, 0.3098f, 0.1569f, 1);
    }
}

void Storm::WriteNeutralOverride() {
    if (mServices.lightOverride == nullptr) {
        return;
    }
    // Neutral: every switch off, so the cycle keeps its own values.
    *mServices.lightOverride = engine3d::TimeOfDayModifier{};
}

bool Storm::Update(float frameSeconds, bool enabled) {
    if (enabled) {
        bool write = true;
        // A fade goes before a transition, whose clock stands still meanwhile. The flag is cleared
        // in the frame after the end is passed, and that frame still samples: with a 0.1 second
        // fade and frames of 0.06, the third frame clears it.
        if (mFadeActive) {
            if (mFadeElapsed >= mFadeSeconds) {
                mFadeActive = false;
            }
            mFadeElapsed += frameSeconds;
            mVisibility = mFadeCurve.Evaluate(mFadeElapsed * 100.0f);
        } else if (mTransitionActive && (mState == kRising || mState == kFalling)) {
            mTransitionElapsed += frameSeconds;
            // The ramp ends through mState: once it is kOn or kOff this branch is no longer
            // entered, though mTransitionActive stays set.
            if (mTransitionElapsed >= mTransitionSeconds) {
                mState = mState == kRising ? kOn : kOff;
            }
            mIntensity = mIntensityCurve.Evaluate(mTransitionElapsed * 100.0f);
            mVisibility = 1.0f;
            for (ParticleEmitter* emitter : {mEmitter.get(), mSecondEmitter.get()}) {
                if (emitter != nullptr && emitter->GetSet() != nullptr) {
                    emitter->GetSet()->SetDensity(mIntensity);
                }
            }
        } else {
            write = false;
        }
        if (write) {
            WriteStormOverride(mIntensity * mVisibility);
        }
    } else {
        WriteNeutralOverride();
    }
    for (ParticleEmitter* emitter : {mEmitter.get(), mSecondEmitter.get()}) {
        if (emitter != nullptr) {
            // The emitter moves on with the position from the frame before and gets the new one
            // afterwards. This runs even when the storm is disabled.
            emitter->Update(frameSeconds);
            emitter->SetPosition(mPosition);
        }
    }
    return true;
}

bool SandStorm::Update(float frameSeconds, bool enabled) {
    return Storm::Update(frameSeconds, enabled);
}

void Storm::Draw(platform::device::Device& device, const Vector3d& camera, const Vector3d& forward,
                 const Vector3d& up, const Vector3d& right, bool fog) {
    for (ParticleEmitter* emitter : {mEmitter.get(), mSecondEmitter.get()}) {
        if (emitter != nullptr && emitter->GetSet() != nullptr) {
            emitter->GetSet()->Draw(device, camera, forward, up, right, fog);
        }
    }
}

// Keeps the device for later and stops at the first negative result, which is passed up unchanged.
int32_t Storm::RestoreDeviceObjects(platform::device::Device& device) {
    mServices.device = &device;
    for (ParticleEmitter* emitter : {mEmitter.get(), mSecondEmitter.get()}) {
        if (emitter != nullptr && emitter->GetSet() != nullptr) {
            const int32_t result = emitter->GetSet()->RestoreDeviceObjects(device);
            if (result < 0) {
                return result;
            }
        }
    }
    return 0;
}

int32_t Storm::InvalidateDeviceObjects() {
    for (ParticleEmitter* emitter : {mEmitter.get(), mSecondEmitter.get()}) {
        if (emitter != nullptr && emitter->GetSet() != nullptr) {
            emitter->GetSet()->InvalidateDeviceObjects();
        }
    }
    return 0;
}
