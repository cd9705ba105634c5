#pragma once
#include <cstdint>
#include <vector>

namespace engine3d {

// Keys of one curve as the window gatherer reads them: n keys, each a time
// and `dimension` floats.
struct CurveView {
    int32_t kind = 0;  // 0 step, 1 linear, 2 quadratic, 3 cubic: the half-window
    int32_t count = 0;
    int32_t dimension = 3;  // floats a key: 3, 4 or 9
    const float* times = nullptr;
    const float* values = nullptr;
};

// The window the kernels read: times and values point at key b (t[0] is the
// first key at or after the sample time), with keys b - kind .. b + kind - 1
// readable around it.
struct CurveWindow {
    static constexpr int kMaxKeys = 6;
    static constexpr int kMaxDimension = 9;
    float scratchTimes[kMaxKeys];
    float scratchValues[kMaxKeys * kMaxDimension];
    const float* times = nullptr;
    const float* values = nullptr;
    bool copied = false;
};

// Gathers the window of 2 * kind keys around key b.  previous and next are
// the curves read before the start and after the end: for a cyclic sample
// the curve itself (its last key then repeats the first), else null (the
// first and last keys repeat).
void GatherCurveWindow(const CurveView& curve, int32_t b, const CurveView* previous,
                       const CurveView* next, CurveWindow& window);

// The interpolation kernel of a kind (0..3) and a dimension (3, 4 or 9) at
// x over a gathered window; other combinations leave out untouched.  The
// quaternion forms (dimension 4) renormalise by one Newton step.
void InterpolateCurve(int32_t kind, int32_t dimension, const float* t, const float* v, float x,
                      float* out);

// q (3 - |q|^2) / 2: one Newton step towards unit length.
void RenormalizeQuaternion(float* q);

// Flips each quaternion of a window whose dot product with the one before is
// negative, so the blend takes the shorter arc.
void AlignQuaternions(float* values, int32_t keys);

// A key block: what a curve keeps between evaluations.
struct AnimationKeys {
    uint32_t kind = 0;          // 0 position, 1 rotation, 2 stretch
    int32_t count = 0;          // keys
    int32_t components = 3;     // 3, 4 or 9 floats a key
    int32_t order = 2;          // the kernel kind
    int32_t elementSize = 12;   // bytes a value
    std::vector<float> times;   // empty when the block has none
    std::vector<float> values;  // count * components
    // The evaluation cursor and the last time evaluated.
    int32_t cursor = 0;
    float lastTime = 0.0f;

    // The value at t into out (components floats).  Looping treats the last
    // key as a repeat of the first and wraps the window around.
    void Evaluate(float t, bool looping, float* out);
};

}  // namespace engine3d
