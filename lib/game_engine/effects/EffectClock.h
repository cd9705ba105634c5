#pragma once
#include <cstdint>

class CRandom;

namespace engine3d {

// The clocks and the generator that trails and streams read: the render
// core's seconds (gaps between points), the wall clock and the runtime
// generator that seed the noise tables (main thread only, shared with the
// decals). Tests derive and replace them.
class EffectClock {
public:
    virtual ~EffectClock() = default;
    // The render core's accumulated seconds (0 without a render core).
    virtual float Now() const;
    virtual int64_t SystemSeconds() const;
    virtual CRandom& Random() const;
};

// The real clocks.
const EffectClock& DefaultEffectClock();

}  // namespace engine3d
