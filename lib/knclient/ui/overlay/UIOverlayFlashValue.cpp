/*
 * Plays keyframed values against the game clock without any per-frame update: each read works out
 * the value from the start time and the period. SetFlash turns durations into times from the
 * cycle's start, Rephase sets where the run ends, and GetValue finds the surrounding pair of
 * keyframes and blends them through the subclass's LerpTimed and Filter. Once a run is over, End
 * stores its final value and drops the animation. Since reads can do this too, even const access
 * may write to the object.
 */
#include "knclient/ui/overlay/UIOverlayFlashValue.h"

#include "core/FileLocal.h"

#include <cmath>

#include "core/GameClock.h"

namespace {
namespace FILE_LOCAL {

uint32_t Now() {
    return GameClock::Get()->now;
}

}  // namespace FILE_LOCAL
}  // namespace

template <typename T>
UIOverlayFlashValue<T>::UIOverlayFlashValue(const UIOverlayFlashValue& other)
    : mValue(other.mValue), mDefault(other.mDefault) {
    Assign(other);
}

template <typename T>
UIOverlayFlashValue<T>& UIOverlayFlashValue<T>::operator=(const UIOverlayFlashValue& other) {
    if (this != &other) {
        mDefault = other.mDefault;
        Assign(other);
    }
    return *this;
}

template <typename T>
UIOverlayFlashValue<T>::~UIOverlayFlashValue() = default;

// A negative endOffset means endless. The signed difference of unsigned times survives the clock
// wrapping round: a start of 0xFFFFFFFA with an offset of 10 ends at 4, so at 2 there are 2 left
// and at 4 the run is over.
template <typename T>
bool UIOverlayFlashValue<T>::IsOver(uint32_t now) const {
    return mAnimation != nullptr && mAnimation->endOffset >= 0 &&
           static_cast<int32_t>(mAnimation->startTime +
                                static_cast<uint32_t>(mAnimation->endOffset) - now) <= 0;
}

template <typename T>
void UIOverlayFlashValue<T>::End() const {
    if (mAnimation != nullptr) {
        mValue = mAnimation->finalValue;
        mAnimation.reset();
    }
}

template <typename T>
void UIOverlayFlashValue<T>::UpdateExpiry() const {
    if (IsOver(FILE_LOCAL::Now())) {
        End();
    }
}

template <typename T>
void UIOverlayFlashValue<T>::Stop() {
    End();
}

// The default is not taken over here; the copy constructor and the assignment operator handle it
// themselves.
template <typename T>
void UIOverlayFlashValue<T>::Assign(const UIOverlayFlashValue& other) {
    mValue = other.mValue;
    mAnimation =
        other.mAnimation != nullptr ? std::make_unique<Animation>(*other.mAnimation) : nullptr;
}

// Needs an animation with a non-zero period; both callers check this first. The cycle in progress
// counts as the first loop. Start 1000, period 300 and now 1750 move the start to 1600, and two
// loops then end at 2200.
template <typename T>
void UIOverlayFlashValue<T>::Rephase(uint32_t now, int32_t loops) {
    Animation& a = *mAnimation;
    // Back to the start of the cycle now runs in, so a repeated call does
    // not jump.
    a.startTime += a.period * ((now - a.startTime) / a.period);
    a.loops = loops;
    a.endOffset = loops == 0 ? -1 : static_cast<int32_t>(static_cast<uint32_t>(loops) * a.period);
}

template <typename T>
void UIOverlayFlashValue<T>::SetFlash(const Keyframe* keyframes, size_t count, int32_t loops) {
    if (count == 0 || keyframes == nullptr) {
        return;
    }
    const uint32_t now = FILE_LOCAL::Now();
    // An expired run is dropped first. Otherwise the same keyframes would match below and carry on
    // in the old phase when they should begin now.
    if (IsOver(now)) {
        End();
    }
    if (mAnimation == nullptr) {
        mAnimation = std::make_unique<Animation>();
        mAnimation->finalValue = mDefault;
        mAnimation->startTime = now;
    }
    Animation& a = *mAnimation;
    // Stored times are running sums and the arguments are durations, so the sum is rebuilt for the
    // comparison. Durations 100, 200 and 50 are stored as 100, 300 and 350, and the period is 350.
    // A new animation has no keyframes and so counts as different.
    bool same = a.keyframes.size() == count;
    uint32_t sum = 0;
    for (size_t i = 0; same && i < count; ++i) {
        sum += keyframes[i].time;
        same = a.keyframes[i].time == sum && a.keyframes[i].value == keyframes[i].value;
    }
    if (!same) {
        a.keyframes.clear();
        sum = 0;
        for (size_t i = 0; i < count; ++i) {
            sum += keyframes[i].time;
            a.keyframes.push_back({sum, keyframes[i].value});
        }
        a.finalValue = a.keyframes.back().value;
        a.startTime = now;
        a.period = sum;
        a.endOffset = static_cast<int32_t>(a.period);
        a.loops = 1;
    }
    // If all durations are 0, the period and the end offset are 0 too. The run is then over
    // already: Rephase, which divides by the period, is skipped and the value jumps to the last
    // keyframe.
    if (!IsOver(now) && a.period != 0) {
        Rephase(now, loops);
    }
    if (IsOver(now)) {
        End();
    }
}

// Changes the count of a live run without a jump; does nothing once the run is over.
template <typename T>
void UIOverlayFlashValue<T>::SetLoops(int32_t loops) {
    const uint32_t now = FILE_LOCAL::Now();
    if (mAnimation == nullptr || IsOver(now) || mAnimation->period == 0) {
        return;
    }
    Rephase(now, loops);
}

template <typename T>
void UIOverlayFlashValue<T>::SetStartBack(uint32_t milliseconds) {
    if (mAnimation == nullptr) {
        return;
    }
    // Moving the start back may carry the run past its end, so expiry is checked at once.
    mAnimation->startTime -= milliseconds;
    UpdateExpiry();
}

template <typename T>
T UIOverlayFlashValue<T>::GetValue() const {
    const uint32_t now = FILE_LOCAL::Now();
    if (IsOver(now)) {
        End();
    }
    if (mAnimation == nullptr) {
        return Filter(mValue);
    }
    const Animation& a = *mAnimation;
    // A cycle of length 0 ends at once; never divide by it.
    if (a.period == 0) {
        return Filter(a.finalValue);
    }
    // Always less than the period, which is also the last keyframe's time, so the last keyframe
    // only serves as a target.
    const uint32_t t = (now - a.startTime) % a.period;
    // Before the first keyframe, the blend starts from the final value, because each cycle follows
    // on from the end of the one before. This holds for the first cycle too, whatever the value
    // was until then.
    Keyframe from{0, a.finalValue};
    Keyframe to{a.period, a.finalValue};
    bool found = false;
    // Searches backwards from the last but one, so i + 1 stays valid. Among keyframes with equal
    // times the later one wins, which makes a duration of 0 a jump. With times 100 and 300 and t =
    // 200, the result is halfway between the two.
    for (size_t i = a.keyframes.size() >= 2 ? a.keyframes.size() - 1 : 0; i-- > 0;) {
        if (a.keyframes[i].time <= t) {
            from = a.keyframes[i];
            to = a.keyframes[i + 1];
            found = true;
            break;
        }
    }
    if (!found && !a.keyframes.empty()) {
        to = a.keyframes.front();
    }
    return Filter(LerpTimed(from.value, to.value, static_cast<int32_t>(t - from.time),
                            static_cast<int32_t>(to.time - from.time)));
}

// The member definitions are visible only in this source, so any further value type needs its own
// line here and in the header.
template class UIOverlayFlashValue<uint32_t>;
template class UIOverlayFlashValue<float>;

uint32_t UIOverlayFlashColor::Lerp(uint32_t from, uint32_t to, float fraction) const {
    return LerpTimed(from, to, static_cast<int32_t>(fraction * 256.0f), 256);
}

// Duration 0 yields the target. Past the two checks, elapsed lies strictly between 0 and duration,
// so the unsigned casts are sound; 64 bits keep a byte times a long duration from overflowing.
// From 0 to 255 at 100 of 200 gives 127.
uint32_t UIOverlayFlashColor::LerpTimed(uint32_t from, uint32_t to, int32_t elapsed,
                                        int32_t duration) const {
    if (duration == 0 || elapsed >= duration) {
        return to;
    }
    if (from == to || elapsed <= 0) {
        return from;
    }
    uint32_t out = 0;
    const uint64_t d = static_cast<uint64_t>(duration);
    const uint64_t e = static_cast<uint64_t>(elapsed);
    for (int shift = 0; shift < 32; shift += 8) {
        const uint64_t a = (from >> shift) & 0xFFu;
        const uint64_t b = (to >> shift) & 0xFFu;
        out |= static_cast<uint32_t>((a * (d - e) + b * e) / d) << shift;
    }
    return out;
}

// Keeps the sign of small values; zero itself becomes the positive floor.
float UIOverlayFlashScale::Filter(float value) const {
    if (std::fabs(value) < kFloor) {
        return value < 0.0f ? -kFloor : kFloor;
    }
    return value;
}

float UIOverlayFlashScale::Lerp(float from, float to, float fraction) const {
    if (from == to || fraction <= 0.0f) {
        return from;
    }
    if (fraction >= 1.0f) {
        return to;
    }
    return from * (1.0f - fraction) + to * fraction;
}

float UIOverlayFlashScale::LerpTimed(float from, float to, int32_t elapsed,
                                     int32_t duration) const {
    return Lerp(from, to,
                duration == 0 ? 1.0f : static_cast<float>(elapsed) / static_cast<float>(duration));
}

// 255 is neutral and 0 clears a channel; 128 with 128 gives 64. Alpha is multiplied like the
// colour channels.
uint32_t ModulateArgb(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= (((a >> shift) & 0xFFu) * ((b >> shift) & 0xFFu) / 255u) << shift;
    }
    return out;
}
