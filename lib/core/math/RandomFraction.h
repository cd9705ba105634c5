#pragma once
#include <cstdint>

class CRandom;

// The process-wide generator of game randomness (shot spread, cone of fire,
// random parameters): the runtime's linear congruential step starting from
// state 0 at program start.  Each call advances it once and answers
// value / 32767, from 0 to 1 inclusive.  Main thread only.
float RandomFraction();

// The generator behind RandomFraction (tests seed it to repeat a sequence).
CRandom& RandomFractionGenerator();

// The name the random-parameter code uses for the same draw.
inline float NextRandom() {
    return RandomFraction();
}
