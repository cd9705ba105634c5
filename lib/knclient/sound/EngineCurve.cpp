/*
 * Works out two straight lines once, so that Value needs one comparison, one multiplication and
 * one addition.
 */
#include "knclient/sound/EngineCurve.h"

EngineCurve::EngineCurve(float crossover, float atMin, float atCross, float atMax)
    : crossover_(crossover), lowerIntercept_(atMin) {
    // A crossover of 0 or 1 leaves one line without width; its slope becomes 0 instead of a
    // division by zero.
    lowerSlope_ = crossover != 0.0f ? (atCross - atMin) / crossover : 0.0f;
    upperSlope_ = crossover != 1.0f ? (atMax - atCross) / (1.0f - crossover) : 0.0f;
    upperIntercept_ = atMax - upperSlope_;
}

float EngineCurve::Value(float x) const {
    if (x < crossover_) {
        return lowerSlope_ * x + lowerIntercept_;
    }
    return upperSlope_ * x + upperIntercept_;
}
