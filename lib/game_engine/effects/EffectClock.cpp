/*
 * Reads the render core's time, the system clock and the global random generator for the effect
 * code.
 */
#include "game_engine/effects/EffectClock.h"

#include "core/math/CRandom.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "platform/os/Clock.h"

namespace engine3d {

float EffectClock::Now() const {
    return gRenderCore != nullptr ? gRenderCore->GetAccumulatedTime() : 0.0f;
}

int64_t EffectClock::SystemSeconds() const {
    return platform::os::GetSystemTimeSeconds();
}

CRandom& EffectClock::Random() const {
    return CRandom::Global();
}

const EffectClock& DefaultEffectClock() {
    // Built on the first call and shared by all later ones.
    static const EffectClock clock;
    return clock;
}

}  // namespace engine3d
