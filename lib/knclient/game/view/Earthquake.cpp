/*
 * Runs an earthquake on two clocks: timed events renew the loop effect and mark the end, while the
 * per-frame Update moves the rumble's volume. They meet in mState: Start sets the active and
 * fading-in bits, the end event swaps fading-in for fading-out, and Update clears the active bit
 * once the volume has reached 0. Only the Update after that one tells the owner, so the last fade
 * step still finishes on a live object.
 */
#include "knclient/game/view/Earthquake.h"

#include "core/FileLocal.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"

namespace {
namespace FILE_LOCAL {

struct SizeNames {
    StringRef loop;
    StringRef tailOff;
    StringRef rumble;
};

// Interned once, on first use.
const SizeNames& NamesOf(int32_t size) {
    static const SizeNames names[3] = {
        {InternName("earthquake_small_loop"), InternName("earthquake_small_tailoff"),
         InternName("earthquake_small.wav")},
        {InternName("earthquake_medium_loop"), InternName("earthquake_medium_tailoff"),
         InternName("earthquake_medium.wav")},
        {InternName("earthquake_large_loop"), InternName("earthquake_large_tailoff"),
         InternName("earthquake_large.wav")},
    };
    // A size outside 1 to 3 reads the small names: 3 gives index 2, while 0 or 7 gives index 0.
    return names[size >= 1 && size <= 3 ? size - 1 : 0];
}

constexpr int32_t kNoTurn[3] = {0, 0, 0};

}  // namespace FILE_LOCAL
}  // namespace

StringRef Earthquake::LoopEffectName(int32_t size) {
    return FILE_LOCAL::NamesOf(size).loop;
}

StringRef Earthquake::TailOffEffectName(int32_t size) {
    return FILE_LOCAL::NamesOf(size).tailOff;
}

StringRef Earthquake::RumbleSampleName(int32_t size) {
    return FILE_LOCAL::NamesOf(size).rumble;
}

Earthquake::Earthquake(EarthquakeCallback& owner, TimedEventManager& timer,
                       engine3d::Engine3d* engine, SoundSystem& sound, int32_t size,
                       uint32_t duration, float maximumVolume, float fadeInTime, float fadeOutTime)
    : mOwner(owner),
      mTimer(timer),
      mEngine(engine),
      mSize(size),
      mMaximumVolume(maximumVolume),
      mFadeInTime(fadeInTime),
      mFadeOutTime(fadeOutTime),
      mRumble(sound) {
    // Runs last because it hands out `this` and may ask the owner for a position; the owner must
    // be able to answer before this constructor returns.
    Start(duration);
}

Earthquake::~Earthquake() {
    mRumble.Stop();
    TerminateLoopEffect();
}

void Earthquake::Start(uint32_t duration) {
    mState |= kActive | kFadingIn;
    // Keeps the event ids apart: sizes 1 to 3 give refresh ids 0 to 2 and end ids 3 to 5, so a
    // size of 4 would turn a refresh into an end.
    if (mSize != 2 && mSize != 3) {
        mSize = 1;
    }
    const int index = mSize - 1;
    StartLoopEffect();
    (void)mTimer.AddTimedEvent(kRefresh + index, kRefreshMilliseconds, 0, 0, 0, this);
    (void)mTimer.AddTimedEvent(kEnd + index, duration, 0, 0, 0, this);
}

void Earthquake::StartLoopEffect() {
    Vector3d at;
    // Without a position the handle stays null, and the next refresh tries again.
    if (mEngine == nullptr || !mOwner.GetPosition(at)) {
        return;
    }
    mLoopEffect = mEngine->CreateEffect(LoopEffectName(mSize), &at, FILE_LOCAL::kNoTurn, {}, 0,
                                        kLoopEffectMode);
}

void Earthquake::TerminateLoopEffect() {
    if (mEngine != nullptr && !mLoopEffect.IsNull()) {
        (void)mEngine->TerminateEffect(mLoopEffect);
    }
    mLoopEffect = {};
}

bool Earthquake::OnTimedEvent(uint32_t, TimedEvent* event) {
    // A missing event becomes id 6, which the range check below turns away like a foreign id.
    const int id = event != nullptr ? event->type : kLastEvent + 1;
    if (id < kRefresh || id > kLastEvent) {
        return true;
    }
    // Must come before StartLoopEffect, which overwrites the handle without ending the old effect.
    TerminateLoopEffect();
    if (id < kEnd) {
        // The loop follows the player in steps of the refresh time.
        StartLoopEffect();
        (void)mTimer.AddTimedEvent(id, kRefreshMilliseconds, 0, 0, 0, this);
        return true;
    }
    if ((mState & kActive) != 0) {
        // An end while still fading in fades out from the volume reached.
        mState = (mState & ~uint32_t{kFadingIn}) | kFadingOut;
    }
    Vector3d at;
    if (mEngine != nullptr && mOwner.GetPosition(at)) {
        (void)mEngine->CreateEffect(TailOffEffectName(id - kEnd + 1), &at, FILE_LOCAL::kNoTurn, {},
                                    0, kTailOffEffectMode);
    }
    return true;
}

void Earthquake::Update(float dt, const Vector3d& listener) {
    if ((mState & kActive) == 0) {
        // The owner may delete this earthquake: nothing of it is touched
        // after the call.
        mOwner.Finished();
        return;
    }
    mElapsed += dt;
    // Short frames add up: at 0.1 s each, the third frame passes the limit and steps with the
    // whole 0.3 s.
    if (mElapsed <= kStepSeconds) {
        return;
    }
    bool changed = false;
    // A fade time of 0 or less jumps to its end value at the first step
    // instead of dividing by it.
    if ((mState & kFadingIn) != 0) {
        mVolume =
            mFadeInTime > 0.0f ? mVolume + mElapsed * mMaximumVolume / mFadeInTime : mMaximumVolume;
        if (mVolume >= mMaximumVolume) {
            mVolume = mMaximumVolume;
            mState &= ~uint32_t{kFadingIn};
        }
        changed = true;
    } else if ((mState & kFadingOut) != 0) {
        // The rate comes from the maximum, not from the volume reached: with a maximum of 0.8 and
        // a fade-out of 4 s, a fade starting at 0.4 takes about 2 s.
        mVolume = mFadeOutTime > 0.0f ? mVolume - mElapsed * mMaximumVolume / mFadeOutTime : 0.0f;
        changed = true;
        if (mVolume <= 0.0f) {
            mRumble.Stop();
            mVolume = 0.0f;
            mState &= ~uint32_t{kActive};
            changed = false;
        }
    }
    // Tested again because the fade-out above may just have ended; otherwise the stopped rumble
    // would be restarted.
    if ((mState & kActive) != 0) {
        if (!mRumble.IsPlaying()) {
            (void)mRumble.Restart(RumbleSampleName(mSize), kRumbleRange, mVolume, true, listener,
                                  kRumblePlayFlags);
        } else if (changed) {
            mRumble.SetVolume(mVolume);
        }
    }
    mElapsed = 0.0f;
}
