#pragma once
#include <cstdint>
#include <memory>

#include "core/math/Vector3d.h"
#include "game_engine/effects/StreamAlgorithm.h"

namespace engine3d {

class EffectClock;

// The point store of one trail or stream effect: a ring of up to 256 points
// recorded behind a moving emitter, or recomputed every frame between two
// ends by a stream algorithm; the drawing values the render core reads
// follow the ring. Ring positions are slot indices (-1: none).
class PointTrail {
public:
    static constexpr uint32_t kRestartPending = 0x1, kRingFull = 0x2;
    static constexpr int kMaxPoints = 256;
    // More than this without a point starts a new trail.
    static constexpr float kRestartGap = 0.5f;
    // Points inserted by one subdivided jump, beside its final point.
    static constexpr int kMaxInserted = 16;

    PointTrail() = default;
    PointTrail(const PointTrail&) = delete;
    PointTrail& operator=(const PointTrail&) = delete;

    // Capacity N (1..256), spacing between points, the rate of the time
    // value stored with each point, and the orientation mode (0..4).
    void Init(uint32_t capacity, float spacing, float rate, int32_t orientationMode,
              const EffectClock* clock);
    // Frees the stream algorithm.
    void Release() { algorithm.reset(); }
    // True when a point was added, false when the newest point was moved.
    bool AddPoint(const Vector3d& position, float dt);
    void GenerateStream(const Vector3d& start, const Vector3d& end, float dt);
    // The shape is made once (kind 0 straight, 1 flickering, else none);
    // the values are given to it every time.
    void SetStreamAlgorithm(uint8_t kind, float fadeIn, float fadeOut, float timeScaleA,
                            float stepA, float amplitudeA, uint8_t octavesA, float timeScaleB,
                            float stepB, float amplitudeB, uint8_t octavesB);

    // The point `back` steps older than the newest drawn point (0: the
    // newest), wrapping through the ring.
    const TrailPoint& PointBack(int back) const;
    // The slot the drawing starts from: the newest point, else the one
    // before the head.
    int32_t FirstDrawnSlot() const;
    float GetMaxLength() const { return maxLengthSq; }

    uint32_t flags = kRestartPending;
    uint32_t capacity = 0;
    int32_t count = 0;
    float minSpacingSq = 0;
    float spacing = 0;
    float rate = 0;
    float maxLengthSq = 0;
    Vector3d last;
    int32_t tail = 0;
    int32_t head = 0;
    int32_t newest = -1;
    int32_t ringEnd = 0;
    TrailPoint ring[kMaxPoints];
    float elapsed = 0;
    float lastTime = 0;
    uint32_t colour = 0xFFFFFFFFu;
    float widthScale = 1.0f;
    float widthGrowth = 0;
    float vFactor = 0;
    float vAdvance = 0;
    int32_t fadeRate = 256;
    int32_t orientationMode = 0;
    std::unique_ptr<StreamAlgorithm> algorithm;
    const EffectClock* clock = nullptr;

private:
    void Push(const Vector3d& p);
    void Restart();
};

// Takes a trail from the engine's "PointTrail" pool (the heap without a
// memory manager) and initialises it; null when the pool is used up.
PointTrail* NewPointTrail(uint32_t capacity, float spacing, float rate, int32_t orientationMode,
                          const EffectClock* clock);
// Releases the trail and gives it back; null is ignored.
void DeletePointTrail(PointTrail* trail);

}  // namespace engine3d
