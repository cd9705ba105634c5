#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"

namespace engine3d {

class Material;
class PointTrail;
class RenderCore;
class ScreenPipeline;
class SpritePipeline;

// Every entry begins with the material and the animation frame (-1: the
// material's current frame).
struct DeferredEntry {
    Material* material = nullptr;
    int32_t frame = -1;
};

// Queue A: a camera-facing sprite, sized in world units at its position.
struct SpriteQueueEntry : DeferredEntry {
    Vector3d position;
    float size = 0;
    float heightFactor = 0;
    int32_t angle = 0;  // 16384 a turn
    uint32_t colour = 0xFFFFFFFFu;
    bool centred = false;
};

// Queue B: a point trail, owned by its effect.
struct TrailQueueEntry : DeferredEntry {
    const PointTrail* trail = nullptr;
};

// Queues C and F: a beam between two local points, turned by the matrix
// (when it has one) and moved by the offset.
struct BeamQueueEntry : DeferredEntry {
    Vector3d p0, p1;
    float width = 0;
    uint32_t colour = 0xFFFFFFFFu;
    bool hasMatrix = false;
    Matrix matrix;
    Vector3d offset;
};

// Queue D: a camera-facing beam between two world points.
struct TwoPointBeamEntry : DeferredEntry {
    Vector3d p0, p1;
    float width = 0;
    uint32_t colour = 0xFFFFFFFFu;
};

// Queue E: as D with a texture u and a colour at each end.
struct EndValueBeamEntry : DeferredEntry {
    Vector3d p0, p1;
    float width = 0;
    float u0 = 0, u1 = 0;
    uint32_t colour0 = 0xFFFFFFFFu, colour1 = 0xFFFFFFFFu;
};

// The render core's six deferred queues: sprites, beams and trails appended
// during the frame and turned into quads of their materials' batches once,
// then drawn under one render state. Writers that find a queue full drop
// the entry (counted, logged once a frame): the arrays are never written
// past.
class DeferredRenderQueues {
public:
    static constexpr int32_t kCapacity = 1024;
    enum Queue : int { kSprites, kTrails, kBeams, kTwoPointBeams, kEndValueBeams, kLateRibbons };
    static constexpr int kQueues = 6;
    // Performance counters of the six queues, in queue order.
    static constexpr int kFirstCounter = 116;
    // Pixels per world unit of a sprite at distance 1 and field of view 1.
    static constexpr float kSpriteScale = 345.0f;
    static constexpr float kLargestSprite = 1024.0f;

    explicit DeferredRenderQueues(RenderCore& core);
    ~DeferredRenderQueues();
    DeferredRenderQueues(const DeferredRenderQueues&) = delete;
    DeferredRenderQueues& operator=(const DeferredRenderQueues&) = delete;

    // The batches the quads go to; without them nothing is drawn.
    void SetPipelines(SpritePipeline* sprites, ScreenPipeline* screens) {
        sprites_ = sprites;
        screens_ = screens;
    }

    // False when the queue already holds kCapacity entries this frame.
    [[nodiscard]] bool QueueSprite(const SpriteQueueEntry& entry);
    [[nodiscard]] bool QueueTrail(const TrailQueueEntry& entry);
    [[nodiscard]] bool QueueBeam(const BeamQueueEntry& entry);
    [[nodiscard]] bool QueueTwoPointBeam(const TwoPointBeamEntry& entry);
    [[nodiscard]] bool QueueEndValueBeam(const EndValueBeamEntry& entry);
    [[nodiscard]] bool QueueLateRibbon(const BeamQueueEntry& entry);

    // Turns every entry into quads (A to F), empties the queues and draws
    // both batch pipelines under the effects render state; the pop's result.
    int FlushRenderQueues();
    // Queue F only.
    void FlushLateQueue();
    // The start of a frame: every queue empty, the drop report re-armed.
    void ResetCursors();

    // point turned by the matrix's rotation (when given) and moved by offset.
    static Vector3d TransformPoint(const Vector3d& point, const Matrix* matrix,
                                   const Vector3d& offset);

    int32_t GetCount(Queue queue) const { return cursors_[size_t(queue)]; }
    // Entry i of this frame's queue (i below GetCount).
    const SpriteQueueEntry& GetSprite(int32_t i) const;
    const TrailQueueEntry& GetTrail(int32_t i) const;
    const BeamQueueEntry& GetBeam(int32_t i) const;
    const TwoPointBeamEntry& GetTwoPointBeam(int32_t i) const;
    const EndValueBeamEntry& GetEndValueBeam(int32_t i) const;
    const BeamQueueEntry& GetLateRibbon(int32_t i) const;
    // Entries dropped on full queues since the engine started.
    uint32_t GetDroppedCount() const { return dropped_; }

private:
    struct Storage;

    [[nodiscard]] bool Reserve(Queue queue);
    template <class Entry>
    bool Put(Queue queue, std::array<Entry, kCapacity>& entries, const Entry& entry);
    void DrawSprite(const SpriteQueueEntry& e);
    void DrawTrail(const TrailQueueEntry& e);
    void DrawBeam(const BeamQueueEntry& e);
    void DrawTwoPointBeam(const TwoPointBeamEntry& e);
    void DrawEndValueBeam(const EndValueBeamEntry& e);
    void DrawLateRibbon(const BeamQueueEntry& e);
    // A camera-facing quad from q0 to q1 seen along view; u at the ends from
    // u (two values) or the texture rectangle.
    void DrawFacing(const DeferredEntry& e, const Vector3d& q0, const Vector3d& q1,
                    const Vector3d& view, float width, uint32_t colour0, uint32_t colour1,
                    const float* u);
    void FlushQueue(Queue queue);

    RenderCore& core_;
    SpritePipeline* sprites_ = nullptr;
    ScreenPipeline* screens_ = nullptr;
    std::unique_ptr<Storage> storage_;
    std::array<int32_t, kQueues> cursors_{};
    uint32_t dropped_ = 0;
    bool reportedThisFrame_ = false;
};

}  // namespace engine3d
