/*
 * Sums octaves of lattice noise from tables filled on first use. The first Noise call runs
 * BuildTables, so Noise and Sum are not const and two threads must not share an object during that
 * call. Sum scales the point, then adds Noise at doubling frequency and halving weight. Noise
 * reads only permutation_ and gradients2_, but the draws for all tables come from one sequence.
 */
#include "core/math/GradientNoise2D.h"

#include <cmath>

#include "core/math/CRandom.h"

namespace {

float SCurve(float t) {
    return t * t * (3.0f - 2.0f * t);
}

float Lerp(float t, float a, float b) {
    return a + t * (b - a);
}

// A zero vector stays zero: the reference divides by its length and would
// fill the table with not-a-number values that spread through every sum.
template <int N>
void NormalizeGradient(float (&v)[N]) {
    float lengthSq = 0.0f;
    for (float c : v) {
        lengthSq += c * c;
    }
    if (lengthSq == 0.0f) {
        return;
    }
    const float length = std::sqrt(lengthSq);
    for (float& c : v) {
        c /= length;
    }
}

}  // namespace

GradientNoise2D::GradientNoise2D(int32_t octaves, float frequency, float amplitude, uint32_t seed)
    : octaves_(octaves), frequency_(frequency), amplitude_(amplitude), seed_(seed) {}

void GradientNoise2D::BuildTables() {
    CRandom random(seed_);
    // Values run from -1 to 1023/1024. Each table index takes six draws, in the order gradients1_,
    // gradients2_, gradients3_; removing or reordering any of them changes the field a seed gives.
    auto component = [&random] {
        return static_cast<float>(random.Next() % (2 * kTableSize) - kTableSize) /
               static_cast<float>(kTableSize);
    };
    for (int i = 0; i < kTableSize; ++i) {
        permutation_[i] = i;
        gradients1_[i] = component();
        for (float& c : gradients2_[i]) {
            c = component();
        }
        NormalizeGradient(gradients2_[i]);
        for (float& c : gradients3_[i]) {
            c = component();
        }
        NormalizeGradient(gradients3_[i]);
    }
    for (int i = kTableSize - 1; i > 0; --i) {
        // j spans the whole table, not just 0 to i; narrowing it would change the permutation a
        // seed gives.
        const int j = random.Next() % kTableSize;
        const int32_t keep = permutation_[i];
        permutation_[i] = permutation_[j];
        permutation_[j] = keep;
    }
    // The copy lets Noise add a masked coordinate to a permutation value without masking again:
    // the largest index is 1023 + 1023 = 2046, below the length 2050.
    for (int i = 0; i < kTableSize + 2; ++i) {
        permutation_[kTableSize + i] = permutation_[i];
        gradients1_[kTableSize + i] = gradients1_[i];
        for (int c = 0; c < 2; ++c) {
            gradients2_[kTableSize + i][c] = gradients2_[i][c];
        }
        for (int c = 0; c < 3; ++c) {
            gradients3_[kTableSize + i][c] = gradients3_[i][c];
        }
    }
    needsTables_ = false;
}

float GradientNoise2D::Noise(const float point[2]) {
    if (needsTables_) {
        BuildTables();
    }
    int b0[2], b1[2];
    float r0[2], r1[2];
    for (int axis = 0; axis < 2; ++axis) {
        // A coordinate of 1.25 gives t = 4097.25, cell 4097 & 1023 = 1 with neighbour 2, and
        // offsets 0.25 and -0.75. From -4096 up, t is not negative, so truncation rounds down.
        const float t = point[axis] + kInputOffset;
        if (!(std::fabs(t) < 2147483648.0f)) {
            return 0.0f;  // not a number or beyond the integer range: no lattice cell
        }
        const int whole = static_cast<int>(t);  // truncation, as the reference does
        b0[axis] = whole & kTableMask;
        b1[axis] = (b0[axis] + 1) & kTableMask;
        r0[axis] = t - static_cast<float>(whole);
        r1[axis] = r0[axis] - 1.0f;
    }
    const int i = permutation_[b0[0]];
    const int j = permutation_[b1[0]];
    const float* g00 = gradients2_[permutation_[i + b0[1]]];
    const float* g10 = gradients2_[permutation_[j + b0[1]]];
    const float* g01 = gradients2_[permutation_[i + b1[1]]];
    const float* g11 = gradients2_[permutation_[j + b1[1]]];
    // The s-curve has zero slope at 0 and 1, so neighbouring cells join without a crease.
    const float sx = SCurve(r0[0]);
    const float sy = SCurve(r0[1]);
    const float a = Lerp(sx, r0[0] * g00[0] + r0[1] * g00[1], r1[0] * g10[0] + r0[1] * g10[1]);
    const float b = Lerp(sx, r0[0] * g01[0] + r1[1] * g01[1], r1[0] * g11[0] + r1[1] * g11[1]);
    return Lerp(sy, a, b);
}

float GradientNoise2D::Sum(float point[2]) {
    point[0] *= frequency_;
    point[1] *= frequency_;
    float sum = 0.0f;
    float weight = amplitude_;
    for (int32_t octave = 0; octave < octaves_; ++octave) {
        sum += Noise(point) * weight;
        point[0] *= 2.0f;
        point[1] *= 2.0f;
        weight *= 0.5f;
    }
    return sum;
}
