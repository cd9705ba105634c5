#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "game_engine/world/RayTraceTask.h"

namespace engine3d {

// Line-of-sight and hit questions: an immediate trace and three paced queues
// of requests served a few per frame, newest first, then the older ones from
// where the last frame stopped.
class RayTraceFactory {
public:
    // Pool sizes of types 3, 2, 1, then tasks served per frame of each.
    RayTraceFactory(int32_t pool3, int32_t pool2, int32_t pool1, int32_t perFrame3,
                    int32_t perFrame2, int32_t perFrame1);
    ~RayTraceFactory();
    RayTraceFactory(const RayTraceFactory&) = delete;
    RayTraceFactory& operator=(const RayTraceFactory&) = delete;

    // The engine-wide factory (the newest one alive), null when none.
    static RayTraceFactory* Instance();

    void SetWorld(RayTraceWorld* world) { world_ = world; }

    [[nodiscard]] bool QueueRayTrace(const Vector3d& start, const Vector3d& end,
                                     E3D_RayTraceCallback* callback, void* userData,
                                     int32_t ignoreId, int32_t type, uint32_t flags);
    // The immediate task when the trace hit, else null; valid until the next call.
    RayTraceTask* RayTrace(const Vector3d& start, const Vector3d& end, int32_t ignoreId,
                           uint32_t flags, E3D_RayTraceCallback* filter);
    void ServiceRayTraces();
    bool CancelRayTraces(E3D_RayTraceCallback* callback);
    void ResetRayTraces();
    // Pending requests of type 2.
    int32_t GetPendingCount() const;
    int32_t GetPendingCount(int32_t type) const;
    int32_t GetFreeCount(int32_t type) const;

private:
    struct Queue {
        int32_t perFrame = 0;
        int32_t poolSize = 0;
        std::unique_ptr<RayTraceTask[]> pool;
        RayTraceTask* firstFree = nullptr;
        RayTraceTask* newest = nullptr;
        RayTraceTask* cursor = nullptr;
        int32_t pending = 0;
        int32_t freeCount = 0;
        int32_t largestPending = 0;

        void Rebuild();
        void Unlink(RayTraceTask* task);
        void Free(RayTraceTask* task);
    };

    Queue* QueueOf(int32_t type);
    const Queue* QueueOf(int32_t type) const;
    void Serve(Queue& queue);
    void Trace(RayTraceTask& task);

    // Types 3, 2 and 1 in that order.
    std::array<Queue, 3> queues_;
    RayTraceTask immediate_;
    RayTraceWorld* world_ = nullptr;
    RayTraceFactory* previous_ = nullptr;
};

}  // namespace engine3d
