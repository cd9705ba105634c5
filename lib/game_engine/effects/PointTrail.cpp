/*
 * Records a moving emitter's path in a ring of points, or lets a stream algorithm refill the ring
 * between two ends. AddPoint decides whether a position restarts the trail, moves the newest point
 * or adds points through Push; GenerateStream bypasses Push and writes the slots directly. The
 * reading methods find their start through newest, or through head when newest is -1. Init has to
 * run first, since it sets the capacity, the wrap position and the clock.
 */
#include "game_engine/effects/PointTrail.h"

#include <new>

#include "core/engine3d/AsciiDatabase.h"
#include "core/math/ApproxSqrt.h"
#include "core/memory/MyMem.h"
#include "core/memory/MyPool.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/effects/EffectClock.h"

namespace engine3d {

static_assert(sizeof(PointTrail) <= MyPool::kPointTrailBytes,
              "a PointTrail fills one pooled element");

namespace {
namespace FILE_LOCAL {

float SquaredDistance(const Vector3d& a, const Vector3d& b) {
    const Vector3d d = a - b;
    return d.Dot(d);
}

Vector3d PositionOf(const TrailPoint& p) {
    return {p.x, p.y, p.z};
}

MyPool* Pools() {
    return MyMem::Instance() != nullptr ? MyMem::Instance()->pools.get() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

void PointTrail::Init(uint32_t n, float spacingLength, float timeRate, int32_t mode,
                      const EffectClock* effectClock) {
    clock = effectClock != nullptr ? effectClock : &DefaultEffectClock();
    flags = kRestartPending;
    // A request of 0 becomes 1 and 300 becomes 256, so the ring has at least one slot and stays
    // inside its array.
    capacity = n < 1 ? 1 : n > uint32_t(kMaxPoints) ? uint32_t(kMaxPoints) : n;
    count = 0;
    spacing = spacingLength;
    minSpacingSq = spacing * spacing;
    rate = timeRate;
    maxLengthSq = float(capacity) * minSpacingSq;
    tail = head = 0;
    newest = -1;
    ringEnd = int32_t(capacity);
    algorithm.reset();
    colour = 0xFFFFFFFFu;
    widthScale = 1.0f;
    widthGrowth = vFactor = vAdvance = 0;
    fadeRate = 256;
    elapsed = 0;
    lastTime = clock->Now();
    orientationMode = mode;
}

// Old points stay in their slots and are overwritten later; the spacing, drawing values and
// algorithm survive.
void PointTrail::Restart() {
    tail = head = 0;
    flags = kRestartPending;
    count = 0;
    newest = -1;
    ringEnd = int32_t(capacity);
    elapsed = 0;
}

void PointTrail::Push(const Vector3d& p) {
    last = p;
    TrailPoint& slot = ring[head];
    slot.x = p.x, slot.y = p.y, slot.z = p.z;
    slot.w = elapsed * rate;
    slot.a = 1.0f;
    // Tested before count grows, so the first point leaves newest at -1 and AddPoint does not move
    // it: it anchors the trail.
    newest = count > 0 ? head : -1;
    head = head + 1 == ringEnd ? 0 : head + 1;
    // Once full, head overwrites the oldest point and tail moves along. With capacity 4 the fifth
    // push writes slot 0 and leaves head and tail at 1.
    if ((flags & kRingFull) != 0) {
        tail = tail + 1 == ringEnd ? 0 : tail + 1;
    } else if (++count == int32_t(capacity)) {
        flags |= kRingFull;
    }
}

bool PointTrail::AddPoint(const Vector3d& position, float dt) {
    const float now = clock != nullptr ? clock->Now() : lastTime;
    // The gap is measured on the clock, not with dt. lastTime also advances when a point is only
    // moved, so a resting emitter that keeps calling does not restart.
    if (now - lastTime > kRestartGap) {
        Restart();
    }
    lastTime = now;
    elapsed += dt;
    if ((flags & kRestartPending) != 0) {
        Push(position);
        flags &= ~kRestartPending;
        return true;
    }
    // The distance runs from the last pushed position, which moving the newest point leaves alone,
    // so small steps add up. With spacing 1 and a push at 0, positions 0.4 and 0.8 move the newest
    // point and 1.2 adds one.
    if (FILE_LOCAL::SquaredDistance(position, last) < minSpacingSq) {
        if (newest >= 0) {
            TrailPoint& p = ring[newest];
            p.x = position.x, p.y = position.y, p.z = position.z;
            p.w = rate * elapsed;
            p.a = 1.0f;
        }
        return false;
    }
    const Vector3d start = newest >= 0 ? FILE_LOCAL::PositionOf(ring[newest]) : last;
    const float squared = FILE_LOCAL::SquaredDistance(position, start);
    const bool noSubdivide = (AsciiDatabase::GetEngineFlags() & e3dflag::kEffectBusy) != 0;
    if (noSubdivide || squared < minSpacingSq) {
        Push(position);
        return true;
    }
    // The points are spaced along the approximate length they divide, so
    // the last one lands on the emitter.
    const float len = ApproxSqrt(squared);
    const Vector3d dir = len > 0 ? (position - start) / len : Vector3d(1, 1, 1);
    Vector3d at = start;
    float remaining = len;
    // With spacing 1 a jump of 3.5 pushes points at 1, 2, 3 and then 3.5; a jump of 20 pushes 1 to
    // 16 and then 20. The cap also ends the loop when spacing is 0 and remaining never shrinks.
    for (int inserted = 0; remaining > spacing && inserted < kMaxInserted; ++inserted) {
        at += dir * spacing;
        Push(at);
        remaining -= spacing;
    }
    at += dir * remaining;
    Push(at);
    return true;
}

void PointTrail::GenerateStream(const Vector3d& start, const Vector3d& end, float dt) {
    if (algorithm == nullptr) {
        return;
    }
    // The algorithm writes downwards from this last slot, so PointBack(0) is the point nearest to
    // start and each step back goes one slot lower.
    newest = int32_t(capacity) - 1;
    count = algorithm->Generate(start, end, minSpacingSq, int(capacity), &ring[newest], dt);
}

void PointTrail::SetStreamAlgorithm(uint8_t kind, float fadeIn, float fadeOut, float timeScaleA,
                                    float stepA, float amplitudeA, uint8_t octavesA,
                                    float timeScaleB, float stepB, float amplitudeB,
                                    uint8_t octavesB) {
    if (algorithm == nullptr) {
        if (kind == 0) {
            algorithm = std::make_unique<StreamLinear>();
        } else if (kind == 1) {
            algorithm =
                std::make_unique<GhostBusters>(clock != nullptr ? *clock : DefaultEffectClock());
        }
    }
    if (algorithm != nullptr) {
        algorithm->Configure(fadeIn, fadeOut, timeScaleA, stepA, amplitudeA, octavesA, timeScaleB,
                             stepB, amplitudeB, octavesB);
    }
}

int32_t PointTrail::FirstDrawnSlot() const {
    if (newest >= 0) {
        return newest;
    }
    return head == 0 ? ringEnd - 1 : head - 1;
}

const TrailPoint& PointTrail::PointBack(int back) const {
    const int32_t n = ringEnd > 0 ? ringEnd : 1;
    // The remainder keeps the sign of the difference: slot 1 with 3 steps back in a ring of 8
    // gives -2, which becomes 6.
    int32_t slot = (FirstDrawnSlot() - back) % n;
    if (slot < 0) {
        slot += n;
    }
    return ring[slot];
}

PointTrail* NewPointTrail(uint32_t capacity, float spacing, float rate, int32_t orientationMode,
                          const EffectClock* clock) {
    MyPool* pool = FILE_LOCAL::Pools();
    void* memory = pool != nullptr ? pool->AllocPointTrail() : ::operator new(sizeof(PointTrail));
    if (memory == nullptr) {
        return nullptr;
    }
    auto* trail = new (memory) PointTrail();
    trail->Init(capacity, spacing, rate, orientationMode, clock);
    return trail;
}

void DeletePointTrail(PointTrail* trail) {
    if (trail == nullptr) {
        return;
    }
    trail->Release();
    // The object was built by placement new, so its destructor is called by hand before the memory
    // goes back to the pool or heap.
    trail->~PointTrail();
    if (MyPool* pool = FILE_LOCAL::Pools()) {
        pool->FreePointTrail(trail);
    } else {
        ::operator delete(trail);
    }
}

}  // namespace engine3d
