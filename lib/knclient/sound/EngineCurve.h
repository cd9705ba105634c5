#pragma once

// A piecewise-linear curve over the engine level 0..1: the line through
// (0, atMin), (crossover, atCross) and (1, atMax).
class EngineCurve {
public:
    EngineCurve() = default;
    EngineCurve(float crossover, float atMin, float atCross, float atMax);

    float Value(float x) const;

private:
    float crossover_ = 0.0f;
    float lowerSlope_ = 0.0f;
    float lowerIntercept_ = 0.0f;
    float upperSlope_ = 0.0f;
    float upperIntercept_ = 0.0f;
};
