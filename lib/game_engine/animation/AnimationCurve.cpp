/*
 * Samples a keyframed curve at a given time by blending neighbouring keys with spline weights.
 * Evaluate moves a stored cursor to the first key at or after the time, has GatherCurveWindow
 * supply the 2 * order keys around it, and passes that window to the kernel for the order and
 * dimension. Windows that cross an end are built in scratch arrays, from wrapped keys when looping
 * or repeated end keys otherwise. Quaternion windows also have their signs aligned before the
 * blend and the result pulled back towards unit length after it.
 */
#include "game_engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine3d {

namespace {

// A ratio whose interval is empty: the sample lies on the later knot.
inline float Ratio(float numerator, float denominator) {
    // Repeated end keys give two knots the same time, so zero denominators are normal here and
    // must not turn into NaN weights.
    return denominator != 0.0f ? numerator / denominator : 1.0f;
}

// Yields the key at or after the sample time, so a value takes effect as soon as the previous
// key's time is passed.
template <int D>
void StepCurve(const float*, const float* v, float, float* out) {
    std::memcpy(out, v, sizeof(float) * D);
}

template <int D>
void Linear(const float* t, const float* v, float x, float* out) {
    const float u = Ratio(x - t[-1], t[0] - t[-1]);
    for (int i = 0; i < D; ++i) {
        out[i] = (1.0f - u) * v[-D + i] + u * v[i];
    }
}

// Quadratic B-spline over the three values v[-2] to v[0], using four knots. The weights sum to 1,
// and the curve generally passes near the inner keys, not through them. With knots 0, 1, 2, 3 and
// x = 1.5, c is 0.75 and e is 0.5, so the weights come out as 0.125, 0.75 and 0.125.
template <int D>
void Quadratic(const float* t, const float* v, float x, float* out) {
    const float c = Ratio(x - t[-2], t[0] - t[-2]);
    const float e = Ratio(x - t[-1], t[0] - t[-1]);
    const float c2 = c + e - c * e;
    const float e2 = e * Ratio(x - t[-1], t[1] - t[-1]);
    const float w0 = 1.0f - c2, w1 = c2 - e2, w2 = e2;
    for (int i = 0; i < D; ++i) {
        out[i] = w0 * v[-2 * D + i] + w1 * v[-D + i] + w2 * v[i];
    }
}

// Cubic B-spline over four values and six knots. The terms w, k and r2 are the quadratic weights
// and sum to 1; h, u2 and m2 then split each between two neighbouring keys. Halfway between evenly
// spaced knots the weights are 1/48, 23/48, 23/48 and 1/48.
template <int D>
void Cubic(const float* t, const float* v, float x, float* out) {
    const float r = Ratio(x - t[-1], t[0] - t[-1]);
    const float g = Ratio(x - t[-2], t[0] - t[-2]);
    const float w = (1.0f - r) * (1.0f - g);
    const float h = Ratio(x - t[-3], t[0] - t[-3]);
    const float u2 = Ratio(x - t[-2], t[1] - t[-2]);
    const float a = Ratio(x - t[-1], t[1] - t[-1]);
    const float k = (1.0f - r) * g + r * (1.0f - a);
    const float m2 = Ratio(x - t[-1], t[2] - t[-1]);
    const float r2 = r * a;
    const float w0 = w * (1.0f - h);
    const float w1 = (1.0f - u2) * k + w * h;
    const float w2 = (1.0f - m2) * r2 + u2 * k;
    const float w3 = m2 * r2;
    for (int i = 0; i < D; ++i) {
        out[i] = w0 * v[-3 * D + i] + w1 * v[-2 * D + i] + w2 * v[-D + i] + w3 * v[i];
    }
}

using Kernel = void (*)(const float*, const float*, float, float*);

template <int D>
constexpr Kernel kKernels[4] = {StepCurve<D>, Linear<D>, Quadratic<D>, Cubic<D>};

}  // namespace

// Avoids a square root but is accurate only near unit length: a squared length of 0.9 gives s =
// 1.05 and a new length of about 0.996. A zero quaternion stays zero.
void RenormalizeQuaternion(float* q) {
    const float s = (3.0f - (q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3])) * 0.5f;
    for (int i = 0; i < 4; ++i) {
        q[i] *= s;
    }
}

// Runs forward so that each key is compared with a neighbour already flipped; the first key fixes
// the sign for the whole window. Negating all four components leaves the rotation unchanged.
void AlignQuaternions(float* values, int32_t keys) {
    for (int32_t k = 1; k < keys; ++k) {
        float* q = values + 4 * k;
        const float* p = q - 4;
        if (p[0] * q[0] + p[1] * q[1] + p[2] * q[2] + p[3] * q[3] < 0.0f) {
            for (int i = 0; i < 4; ++i) {
                q[i] = -q[i];
            }
        }
    }
}

void InterpolateCurve(int32_t kind, int32_t dimension, const float* t, const float* v, float x,
                      float* out) {
    // The kind indexes the kernel table directly, so it must be checked first.
    if (kind < 0 || kind > 3) {
        return;
    }
    switch (dimension) {
        case 3:
            kKernels<3>[kind](t, v, x, out);
            return;
        case 4:
            kKernels<4>[kind](t, v, x, out);
            if (kind != 0) {
                RenormalizeQuaternion(out);
            }
            return;
        case 9:
            kKernels<9>[kind](t, v, x, out);
            return;
        default:
            return;
    }
}

void GatherCurveWindow(const CurveView& curve, int32_t b, const CurveView* previous,
                       const CurveView* next, CurveWindow& window) {
    const int32_t d = curve.kind, dim = curve.dimension;
    const int32_t n = next != nullptr ? curve.count - 1 : curve.count;
    // The window spans keys b - d to b + d - 1, so when all lie below n it can point straight into
    // the curve without copying.
    if (b - d >= 0 && b + d <= n) {
        window.times = curve.times + b;
        window.values = curve.values + size_t(b) * size_t(dim);
        window.copied = false;
        return;
    }
    for (int32_t i = 0; i < 2 * d; ++i) {
        const int32_t k = b - d + i;
        const float* value;
        float time;
        if (k < 0 && previous != nullptr && previous->count > 1) {
            // Keys before the start come from the end of the previous curve,
            // whole periods back (a short curve may need more than one).
            const int32_t m = previous->count - 1;
            // The last key's time serves as the period, which presumes that keys start at time 0.
            // With times 0, 1, 2, 3, key -1 becomes key 2 at time 2 - 3 = -1.
            const float period = previous->times[m];
            int32_t j = k, shift = 0;
            while (j < 0) {
                j += m;
                ++shift;
            }
            value = previous->values + size_t(j) * size_t(dim);
            time = previous->times[j] - float(shift) * period;
        } else if (k < 0) {
            value = curve.values;
            time = curve.times[0];
        } else if (k < n) {
            value = curve.values + size_t(k) * size_t(dim);
            time = curve.times[k];
        } else if (next != nullptr && n > 0) {
            // Key n is the repeat of the first key, so k = n maps to key 0 one period later. With
            // times 0, 1, 2, 3, k = 4 becomes key 1 at time 1 + 3 = 4.
            const float period = curve.times[n];
            int32_t j = k - n, shift = 1;
            while (j >= next->count - 1 && next->count > 1) {
                j -= next->count - 1;
                ++shift;
            }
            j = std::min(j, next->count - 1);
            value = next->values + size_t(j) * size_t(dim);
            time = next->times[j] + float(shift) * period;
        } else {
            // Repeating the last key with its own time, not a later one, makes the spline arrive
            // exactly at that key.
            const int32_t last = std::max(n - 1, 0);
            value = curve.values + size_t(last) * size_t(dim);
            time = curve.times[last];
        }
        window.scratchTimes[i] = time;
        std::memcpy(window.scratchValues + size_t(i) * size_t(dim), value, sizeof(float) * dim);
    }
    window.times = window.scratchTimes + d;
    window.values = window.scratchValues + size_t(d) * size_t(dim);
    window.copied = true;
}

// Writes cursor and lastTime on each full evaluation, so two threads must not evaluate the same
// block at once.
void AnimationKeys::Evaluate(float t, bool looping, float* out) {
    const int32_t dim = components;
    if (count <= 0 || dim <= 0 || dim > CurveWindow::kMaxDimension || order < 0 || order > 3 ||
        values.size() < size_t(dim)) {
        return;
    }
    // No key times: the block stands for the constant of its first value.
    if (times.empty() || count == 1) {
        std::memcpy(out, values.data(), sizeof(float) * dim);
        return;
    }
    // Never more keys than the arrays hold.
    const int32_t n =
        std::min({count, int32_t(times.size()), int32_t(values.size() / size_t(dim))});
    if (t < lastTime) {
        // Going back searches from key 0 again; a binary search finds the
        // same key (the first at or after t) without walking, which matters
        // when many instances sample one animation at different times.
        cursor = int32_t(std::lower_bound(times.begin(), times.begin() + n, t) - times.begin());
    }
    cursor = std::min(cursor, n);
    // Forward playback usually moves few keys here. With times 0, 1, 2, a sample at 1.5 stops at
    // key 2 and one at exactly 1 stops at key 1.
    while (cursor < n && t > times[size_t(cursor)]) {
        ++cursor;
    }
    lastTime = t;
    const CurveView view{order, n, dim, times.data(), values.data()};
    if (!looping) {
        // Outside the keys the first or the last key stands, exactly.
        if (cursor == 0) {
            std::memcpy(out, values.data(), sizeof(float) * dim);
            return;
        }
        if (cursor >= n) {
            std::memcpy(out, values.data() + size_t(n - 1) * size_t(dim), sizeof(float) * dim);
            return;
        }
    }
    CurveWindow window;
    GatherCurveWindow(view, cursor, looping ? &view : nullptr, looping ? &view : nullptr, window);
    if (dim == 4 && order > 0) {
        // Alignment flips signs in place, so a window that points into the stored keys is copied
        // first; otherwise sampling would alter the animation itself.
        if (!window.copied) {
            const int32_t first = cursor - order;
            std::memcpy(window.scratchTimes, times.data() + first, sizeof(float) * 2 * order);
            std::memcpy(window.scratchValues, values.data() + size_t(first) * 4,
                        sizeof(float) * 8 * order);
            window.times = window.scratchTimes + order;
            window.values = window.scratchValues + size_t(order) * 4;
        }
        AlignQuaternions(window.scratchValues, 2 * order);
    }
    InterpolateCurve(order, dim, window.times, window.values, t, out);
    // For order 0 this is the only normalising step; the higher orders have already had one in
    // InterpolateCurve and get a second here.
    if (dim == 4) {
        RenormalizeQuaternion(out);
    }
}

}  // namespace engine3d
