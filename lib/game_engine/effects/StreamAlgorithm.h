#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "game_engine/effects/PerlinNoise.h"

namespace engine3d {

class EffectClock;

// One point of a trail or stream: the position, the texture offset w and
// the width factor a.
struct TrailPoint {
    float x = 0, y = 0, z = 0;
    float w = 0;
    float a = 1.0f;
};
static_assert(sizeof(TrailPoint) == 20);

// The shape of a stream: every point between two ends, recomputed each frame.
class StreamAlgorithm {
public:
    virtual ~StreamAlgorithm() = default;
    // Writes count points backwards from last (last, last - 1, ...; the point
    // nearest to start goes to last) and returns count.
    virtual int Generate(const Vector3d& start, const Vector3d& end, float step, int count,
                         TrailPoint* last, float dt) = 0;
    virtual void Configure(float fadeIn, float fadeOut, float timeScaleA, float stepA,
                           float amplitudeA, int octavesA, float timeScaleB, float stepB,
                           float amplitudeB, int octavesB) = 0;
};

// A straight stream in steps of the given length.
class StreamLinear final : public StreamAlgorithm {
public:
    int Generate(const Vector3d& start, const Vector3d& end, float step, int count,
                 TrailPoint* last, float dt) override;
    void Configure(float, float, float, float, float, int, float, float, float, int) override {}
};

// A flickering stream: the straight path displaced by two sums of gradient
// noise (vertical and sideways) that grow from the start and shrink toward
// the end; the noise moves with the accumulated time.
class GhostBusters final : public StreamAlgorithm {
public:
    explicit GhostBusters(const EffectClock& clock);
    int Generate(const Vector3d& start, const Vector3d& end, float step, int count,
                 TrailPoint* last, float dt) override;
    void Configure(float fadeIn, float fadeOut, float timeScaleA, float stepA, float amplitudeA,
                   int octavesA, float timeScaleB, float stepB, float amplitudeB,
                   int octavesB) override;

    const PerlinNoise& GetNoise() const { return noise; }

    PerlinNoise noise;
    float invFadeIn = 0.25f;
    float fadeIn = 4.0f;
    float fadeOut = 4.0f;
    float invFadeOut = 0.25f;
    float time = 0;
    float timeScaleA = 1.0f;
    float stepA = 0.1f;
    float amplitudeA = 1.0f;
    int32_t octavesA = 1;
    float timeScaleB = 1.0f;
    float stepB = 0.2f;
    float amplitudeB = 0.2f;
    int32_t octavesB = 2;
};

}  // namespace engine3d
