/*
 * Stores a fixed number of timed keys and evaluates a value between them, either linearly or as a
 * Kochanek-Bartels spline. Allocate sets the number of slots, AddKey fills them in time order, and
 * Evaluate looks at all slots, filled or not. A slot with a negative time counts as free.
 */
#include "knclient/engine/weather/KeyCurve.h"

#include <algorithm>

void KeyCurve::Allocate(int count) {
    // Replaces all keys, so earlier ones are lost; a negative count gives an empty curve.
    mKeys.assign(static_cast<size_t>(std::max(count, 0)), CurveKey{});
    mLastKeyTime = 0.0f;
}

int KeyCurve::UsedCount() const {
    int used = 0;
    while (used < GetCount() && Key(used).time >= 0) {
        ++used;
    }
    return used;
}

bool KeyCurve::AddKey(int32_t time, float value, bool linear, float tension, float continuity,
                      float bias) {
    const int slot = UsedCount();
    // Refuses a key when the slots are full or its time is before the last one: after 0 and 100, a
    // key at 50 fails. An equal time is accepted and makes a step.
    if (slot >= GetCount() || (slot > 0 && time < Key(slot - 1).time)) {
        return false;
    }
    CurveKey& key = Key(slot);
    key.time = time;
    key.value = value;
    key.linear = linear ? 1 : 0;
    key.tension = tension;
    key.continuity = continuity;
    key.bias = bias;
    mLastKeyTime = static_cast<float>(time);
    return true;
}

float KeyCurve::Evaluate(float t) const {
    const int count = GetCount();
    if (count == 0) {
        return 0.0f;
    }
    if (count == 1) {
        return Key(0).value;
    }
    const float first = static_cast<float>(Key(0).time);
    const float last = static_cast<float>(Key(count - 1).time);
    // Times outside the keys give the end values. The inner max keeps the upper bound from falling
    // below the lower, which std::clamp does not allow, when the last slot has an earlier time.
    t = std::clamp(t, first, std::max(first, last));
    int k = 0;
    // Stops at the last segment at the latest, so k + 1 is always a valid key. With keys at 0, 100
    // and 200, t = 100 stays in the first segment with s = 1, and t = 150 gives k = 1.
    while (k < count - 2 && static_cast<float>(Key(k + 1).time) < t) {
        ++k;
    }
    const CurveKey& a = Key(k);
    const CurveKey& b = Key(k + 1);
    const float span = static_cast<float>(b.time - a.time);
    // Keys sharing a time give the later key's value; the span would divide by 0.
    if (span <= 0.0f) {
        return b.value;
    }
    const float s = (t - static_cast<float>(a.time)) / span;
    // The later key's flag decides how the segment leading to it is drawn.
    if (b.linear != 0) {
        return a.value + s * (b.value - a.value);
    }
    // Kochanek-Bartels: the outgoing tangent at a and incoming at b, each from
    // the neighbouring segment (the segment itself where there is none),
    // scaled by the segment lengths.
    const CurveKey& before = k > 0 ? Key(k - 1) : a;
    const CurveKey& after = k + 2 < count ? Key(k + 2) : b;
    const float d0 = k > 0 ? a.value - before.value : b.value - a.value;
    const float d1 = b.value - a.value;
    const float d2 = k + 2 < count ? after.value - b.value : b.value - a.value;
    const float spanBefore = k > 0 ? static_cast<float>(a.time - before.time) : span;
    const float spanAfter = k + 2 < count ? static_cast<float>(after.time - b.time) : span;
    // With tension, continuity and bias all 0, each tangent is the mean of the two neighbouring
    // differences.
    const float ta = (1 - a.tension) * (1 + a.continuity) * (1 + a.bias) * 0.5f * d0 +
                     (1 - a.tension) * (1 - a.continuity) * (1 - a.bias) * 0.5f * d1;
    const float tb = (1 - b.tension) * (1 - b.continuity) * (1 + b.bias) * 0.5f * d1 +
                     (1 - b.tension) * (1 + b.continuity) * (1 - b.bias) * 0.5f * d2;
    // Corrects for uneven key spacing: equal spans give a factor of 1, while 100 before a span of
    // 300 gives 2 * 300 / 400 = 1.5.
    const float outA = spanBefore + span > 0 ? ta * 2.0f * span / (spanBefore + span) : ta;
    const float inB = span + spanAfter > 0 ? tb * 2.0f * span / (span + spanAfter) : tb;
    const float s2 = s * s, s3 = s2 * s;
    // Hermite blend: s = 0 gives exactly a.value and s = 1 exactly b.value, whatever the tangents.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * outA +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * inB;
}
