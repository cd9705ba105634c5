#pragma once
#include <cstdint>

// The C runtime's 15-bit linear congruential generator, for results that
// were defined by it (masks, picks among a few choices):
//   state = state * 214013 + 2531011, value = (state >> 16) & 0x7FFF.
// Nothing that guards a connection or a key draws from it.
class CRandom {
public:
    static constexpr int32_t kMax = 0x7FFF;

    explicit CRandom(uint32_t seed = 1) : state_(seed) {}

    void Seed(uint32_t seed) { state_ = seed; }
    // The next value, 0..32767.
    int32_t Next();
    uint32_t GetState() const { return state_; }

    // The process-wide generator that stands for the runtime's own (seed 1
    // until someone seeds it). Main thread only.
    static CRandom& Global();

private:
    uint32_t state_;
};
