#pragma once
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"

namespace engine3d {

class Material;
class RayTraceFactory;
struct RayTraceTask;

// What a client that queues traces implements.  The life mark tells the
// factory whether the object still exists when its request is served; the
// destructor also takes the object's queued requests back, so a destroyed
// callback is never read.
class E3D_RayTraceCallback {
public:
    static constexpr uint32_t kAlive = 0xFDFDFDFD, kDead = 0xFEFEFEFE;

    E3D_RayTraceCallback() = default;
    E3D_RayTraceCallback(const E3D_RayTraceCallback&) = delete;
    E3D_RayTraceCallback& operator=(const E3D_RayTraceCallback&) = delete;
    virtual ~E3D_RayTraceCallback();

    virtual void OnRayTraceResult(bool hit, RayTraceTask& task) = 0;
    // Asked before a sphere pack is taken as a hit.
    virtual bool AcceptHit(int32_t /*spherePackId*/, const Vector3d& /*point*/,
                           RayTraceTask& /*task*/) {
        return true;
    }

    bool IsAlive() const { return lifeMark == kAlive; }

    uint32_t lifeMark = kAlive;
    int32_t queuedCount = 0;
    // 0 until the first accepted request; never cleared afterwards.
    int32_t boundType = 0;
    // The factory holding the queued requests, which the destructor takes
    // back from (not the engine-wide one, which may be another).
    RayTraceFactory* queuedOn = nullptr;
};

// Bits of a task's hit structures and trace flags.
namespace tracebit {
constexpr uint32_t kStatic = 0x1, kObjects = 0x2, kSpherePacks = 0x4, kThird = 0x8,
                   kNoGenericGround = 0x20, kSpherePackModel = 0x1000, kUnderground = 0x80000,
                   kObjectsOnly = 0x200000;
}

// A copy of a hit as it stood when one structure was hit.
struct RayTraceResultSlot {
    const void* mesh = nullptr;
    // The hit triangle's material (decals choose by its surface type).
    Material* material = nullptr;
    const Matrix* transform = nullptr;
    const Matrix* innerTransform = nullptr;
    Vector3d hitPoint;
    float vertices[9] = {};
    uint32_t wordD = 0;
    int32_t hitId = 0;
    uint32_t wordA = 0;
};

// The request and hit record.  Field order is the record's; pointers are
// native width.
struct RayTraceTask {
    enum Slot { kStaticSlot = 0, kObjectSlot = 1, kThirdSlot = 2, kSpherePackSlot = 3 };

    void* userData = nullptr;
    int32_t ignoreId = 0;
    uint32_t hitStructures = 0;
    int32_t hitCount = 0;
    uint32_t traceFlags = 0;
    float bestDistanceSquared = 1e9f;
    Vector3d hitPoint;
    Vector3d start, end, workingEnd;
    // The bounding sphere hit (centre and radius squared of the sphere pack),
    // null unless the hit was a bare sphere.
    const void* hitSphere = nullptr;
    Vector3d sphereCentre;
    const void* mesh = nullptr;
    Material* material = nullptr;
    uint32_t detail[7] = {};
    const Matrix* transform = nullptr;
    const Matrix* innerTransform = nullptr;
    float vertices[9] = {};
    int32_t hitId = 0;
    uint32_t wordA = 0, wordB = 0, wordC = 0, wordD = 0;
    uint8_t hit = 0;
    uint8_t hitInCurrent = 0;
    RayTraceResultSlot slots[4];
    uint32_t spare = 0;
    E3D_RayTraceCallback* callback = nullptr;
    RayTraceTask* older = nullptr;
    RayTraceTask* newer = nullptr;

    // A fresh request: everything cleared, best distance 1e9, hit point at the end.
    void Begin(const Vector3d& from, const Vector3d& to, uint32_t flags);
    // Records a hit closer than the best so far.
    void RecordHit(const Vector3d& point, float distanceSquared);
    // Copies the current hit into a result slot.
    void CopyToSlot(Slot slot);
    // The bare-hit fields a sphere or model hit clears.
    void ClearMeshFields();
};

// The world's side of a trace: what a trace hits.  The universe answers it;
// tests and tools can trace any structure that fills a task.
class RayTraceWorld {
public:
    virtual ~RayTraceWorld() = default;
    virtual void RayTrace(RayTraceTask& task, uint32_t flags) = 0;
};

}  // namespace engine3d
