#pragma once
#include <cstdint>

// Two-dimensional gradient noise in the reference form (s-curve 3t^2 - 2t^3)
// with tables of 1,024 entries and an input offset of 4,096, summed over
// octaves for ground cover and terrain detail. The tables come from the
// runtime's generator seeded with `seed` and are built on first use, so the
// same seed gives the same field in every run. The noise is 0 at integer
// lattice points and repeats every 1,024 units along each axis.
class GradientNoise2D {
public:
    static constexpr int kTableSize = 1024;
    static constexpr int kTableMask = kTableSize - 1;
    static constexpr float kInputOffset = 4096.0f;

    GradientNoise2D(int32_t octaves, float frequency, float amplitude, uint32_t seed);

    // One octave at (point[0], point[1]).
    float Noise(const float point[2]);
    // The fractal sum. `point` is scaled by the frequency and doubled per
    // octave in place, so callers pass a copy. 0 for no octaves.
    float Sum(float point[2]);
    // The sum at (x, y), leaving the caller's values alone.
    float Evaluate(float x, float y) {
        float point[2] = {x, y};
        return Sum(point);
    }

private:
    static constexpr int kTableLength = 2 * kTableSize + 2;

    void BuildTables();

    int32_t octaves_;
    float frequency_;
    float amplitude_;
    uint32_t seed_;
    int32_t permutation_[kTableLength] = {};
    float gradients1_[kTableLength] = {};
    float gradients2_[kTableLength][2] = {};
    float gradients3_[kTableLength][3] = {};
    bool needsTables_ = true;
};

// The name the map code uses for the same noise.
using FractalNoise = GradientNoise2D;
