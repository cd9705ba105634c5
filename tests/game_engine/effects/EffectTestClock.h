#pragma once
#include "core/math/CRandom.h"
#include "game_engine/effects/EffectClock.h"

namespace engine3d::test {

// Clocks the test sets: render-core seconds, the wall clock's seconds and a
// generator of its own.
class TestEffectClock : public EffectClock {
public:
    float now = 0;
    int64_t seconds = 1000;
    mutable CRandom random{1};
    float Now() const override { return now; }
    int64_t SystemSeconds() const override { return seconds; }
    CRandom& Random() const override { return random; }
};

}  // namespace engine3d::test
