/*
 * Scales draws of a function-local generator seeded 0, whose first draw is 38.
 */
#include "core/math/RandomFraction.h"

#include "core/math/CRandom.h"

CRandom& RandomFractionGenerator() {
    static CRandom generator(0);
    return generator;
}

float RandomFraction() {
    return static_cast<float>(RandomFractionGenerator().Next()) / static_cast<float>(CRandom::kMax);
}
