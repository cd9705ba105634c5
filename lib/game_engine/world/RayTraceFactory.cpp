/*
 * Answers ray traces in two ways: at once through a single reusable task, or later through three
 * queues, each with a fixed pool and its own budget per service call. A queued task goes from the
 * free list to the newest end of its queue, is traced through the world, handed to its callback
 * and returned to the free list. The callback's queuedCount follows its waiting tasks, which tells
 * its destructor whether there is anything to withdraw. A world has to be set before a trace can
 * hit anything.
 */
#include "game_engine/world/RayTraceFactory.h"

namespace engine3d {

namespace {
RayTraceFactory* gFactory = nullptr;
}

E3D_RayTraceCallback::~E3D_RayTraceCallback() {
    // Requests still queued would be served to a destroyed object: take them
    // back now (the mark stays as a second check).
    if (queuedCount > 0 && queuedOn != nullptr) {
        (void)queuedOn->CancelRayTraces(this);
    }
    lifeMark = kDead;
}

void RayTraceTask::Begin(const Vector3d& from, const Vector3d& to, uint32_t flags) {
    *this = RayTraceTask{};
    start = from;
    end = to;
    workingEnd = to;
    hitPoint = to;
    traceFlags = flags;
    bestDistanceSquared = 1e9f;
}

// Does not compare distances itself: the tracing code must call it only for a hit that beats
// bestDistanceSquared, since the old best is overwritten.
void RayTraceTask::RecordHit(const Vector3d& point, float distanceSquared) {
    bestDistanceSquared = distanceSquared;
    ++hitCount;
    hit = 1;
    hitInCurrent = 1;
    hitPoint = point;
}

void RayTraceTask::CopyToSlot(Slot slot) {
    RayTraceResultSlot& s = slots[slot];
    s.mesh = mesh;
    s.material = material;
    s.transform = transform;
    s.innerTransform = innerTransform;
    s.hitPoint = hitPoint;
    for (int i = 0; i < 9; ++i) {
        s.vertices[i] = vertices[i];
    }
    s.wordD = wordD;
    s.hitId = hitId;
    s.wordA = wordA;
}

void RayTraceTask::ClearMeshFields() {
    mesh = nullptr;
    material = nullptr;
    detail[0] = 0;
    transform = nullptr;
    innerTransform = nullptr;
    wordA = 0;
    wordB = 0;
}

// Chains the whole pool into the free list in array order and forgets what was queued. Callback
// counts are not touched, so ResetRayTraces settles those first; largestPending survives as a
// running peak.
void RayTraceFactory::Queue::Rebuild() {
    for (int32_t i = 0; i < poolSize; ++i) {
        pool[i] = RayTraceTask{};
        pool[i].older = i + 1 < poolSize ? &pool[i + 1] : nullptr;
    }
    firstFree = poolSize > 0 ? &pool[0] : nullptr;
    newest = nullptr;
    cursor = nullptr;
    pending = 0;
    freeCount = poolSize;
}

void RayTraceFactory::Queue::Unlink(RayTraceTask* task) {
    if (task->newer != nullptr) {
        task->newer->older = task->older;
    } else {
        newest = task->older;
    }
    if (task->older != nullptr) {
        task->older->newer = task->newer;
    }
    task->older = nullptr;
    task->newer = nullptr;
}

// Callers adjust the callback's queuedCount themselves.
void RayTraceFactory::Queue::Free(RayTraceTask* task) {
    // The cursor has to step on before Unlink clears task->older, or the walk would restart at the
    // newest request.
    if (cursor == task) {
        cursor = task->older;
    }
    Unlink(task);
    task->callback = nullptr;
    task->older = firstFree;
    firstFree = task;
    --pending;
    ++freeCount;
}

RayTraceFactory::RayTraceFactory(int32_t pool3, int32_t pool2, int32_t pool1, int32_t perFrame3,
                                 int32_t perFrame2, int32_t perFrame1) {
    const int32_t pools[3] = {pool3, pool2, pool1};
    const int32_t perFrame[3] = {perFrame3, perFrame2, perFrame1};
    for (size_t i = 0; i < queues_.size(); ++i) {
        Queue& q = queues_[i];
        q.poolSize = pools[i] > 0 ? pools[i] : 0;
        q.perFrame = perFrame[i];
        q.pool = std::make_unique<RayTraceTask[]>(static_cast<size_t>(q.poolSize));
        q.Rebuild();
    }
    previous_ = gFactory;
    gFactory = this;
}

RayTraceFactory::~RayTraceFactory() {
    ResetRayTraces();
    if (gFactory == this) {
        gFactory = previous_;
    }
}

RayTraceFactory* RayTraceFactory::Instance() {
    return gFactory;
}

// Type 3 sits at index 0 and type 1 at index 2; a number outside 1 to 3 gives null.
RayTraceFactory::Queue* RayTraceFactory::QueueOf(int32_t type) {
    return type >= 1 && type <= 3 ? &queues_[static_cast<size_t>(3 - type)] : nullptr;
}

const RayTraceFactory::Queue* RayTraceFactory::QueueOf(int32_t type) const {
    return type >= 1 && type <= 3 ? &queues_[static_cast<size_t>(3 - type)] : nullptr;
}

bool RayTraceFactory::QueueRayTrace(const Vector3d& start, const Vector3d& end,
                                    E3D_RayTraceCallback* callback, void* userData,
                                    int32_t ignoreId, int32_t type, uint32_t flags) {
    if (callback == nullptr || !callback->IsAlive()) {
        return false;
    }
    // A callback stays with one type, which is why CancelRayTraces has to search only one queue.
    if (callback->boundType != 0 && callback->boundType != type) {
        return false;
    }
    callback->boundType = type;
    Queue* q = QueueOf(type);
    if (q == nullptr || q->firstFree == nullptr) {
        return false;
    }
    RayTraceTask* task = q->firstFree;
    // The free list is chained through older, so its head must move on before Begin wipes that
    // link.
    q->firstFree = task->older;
    task->Begin(start, end, flags);
    task->callback = callback;
    task->userData = userData;
    task->ignoreId = ignoreId;
    ++callback->queuedCount;
    callback->queuedOn = this;
    task->older = q->newest;
    task->newer = nullptr;
    if (q->newest != nullptr) {
        q->newest->newer = task;
    }
    q->newest = task;
    ++q->pending;
    if (q->pending > q->largestPending) {
        q->largestPending = q->pending;
    }
    --q->freeCount;
    return true;
}

void RayTraceFactory::Trace(RayTraceTask& task) {
    if (world_ != nullptr) {
        world_->RayTrace(task, task.traceFlags);
    }
}

RayTraceTask* RayTraceFactory::RayTrace(const Vector3d& start, const Vector3d& end,
                                        int32_t ignoreId, uint32_t flags,
                                        E3D_RayTraceCallback* filter) {
    immediate_.Begin(start, end, flags);
    immediate_.ignoreId = ignoreId;
    immediate_.callback = filter;
    Trace(immediate_);
    // The filter is needed only during the trace; the task outlives this call and must not keep a
    // pointer to it.
    immediate_.callback = nullptr;
    return immediate_.hit != 0 ? &immediate_ : nullptr;
}

void RayTraceFactory::Serve(Queue& q) {
    for (int32_t served = 0; served < q.perFrame && q.newest != nullptr; ++served) {
        // Without a cursor a round starts at the newest request. With requests 5 to 1 waiting and
        // perFrame 2, the first call serves 5 and 4 and leaves the cursor on 3; a request 6 that
        // arrives now waits until 3, 2 and 1 are done.
        RayTraceTask* task = q.cursor != nullptr ? q.cursor : q.newest;
        q.cursor = task->older;
        Trace(*task);
        E3D_RayTraceCallback* callback = task->callback;
        if (callback != nullptr && callback->IsAlive()) {
            // The count drops and the task lets go of the callback before the result is delivered,
            // so a callback that cancels its requests or destroys itself inside OnRayTraceResult
            // does not get this task freed twice.
            --callback->queuedCount;
            task->callback = nullptr;
            callback->OnRayTraceResult(task->hit != 0, *task);
        }
        q.Free(task);
    }
}

void RayTraceFactory::ServiceRayTraces() {
    for (Queue& q : queues_) {
        Serve(q);
    }
}

bool RayTraceFactory::CancelRayTraces(E3D_RayTraceCallback* callback) {
    if (callback == nullptr) {
        return true;
    }
    Queue* q = QueueOf(callback->boundType);
    if (q == nullptr) {
        return true;
    }
    RayTraceTask* task = q->newest;
    while (task != nullptr) {
        // Free reuses older for the free list, so the next task is read first.
        RayTraceTask* older = task->older;
        if (task->callback == callback) {
            q->Free(task);
            --callback->queuedCount;
        }
        task = older;
    }
    q->cursor = nullptr;
    return true;
}

// Drops requests without calling OnRayTraceResult. Zeroing the counts also keeps a callback that
// outlives the factory from calling back into it from its destructor.
void RayTraceFactory::ResetRayTraces() {
    for (Queue& q : queues_) {
        for (RayTraceTask* task = q.newest; task != nullptr; task = task->older) {
            if (task->callback != nullptr) {
                task->callback->queuedCount = 0;
                task->callback = nullptr;
            }
        }
        q.Rebuild();
    }
}

int32_t RayTraceFactory::GetPendingCount() const {
    return GetPendingCount(2);
}

int32_t RayTraceFactory::GetPendingCount(int32_t type) const {
    const Queue* q = QueueOf(type);
    return q != nullptr ? q->pending : 0;
}

int32_t RayTraceFactory::GetFreeCount(int32_t type) const {
    const Queue* q = QueueOf(type);
    return q != nullptr ? q->freeCount : 0;
}

}  // namespace engine3d
