#pragma once
// The engine as the shared object model sees it: ray traces against the
// world, the portal location of a point and the simulation time scale.  The
// engine sits above the object model, so the model only knows this interface;
// the client layer implements it over the engine and hands it to the object
// manager (GameObjectManager::SetEngine).
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"

// What a ray trace found.
struct RayTraceHit {
    static constexpr uint32_t kFlagWater = 1u << 3;
    static constexpr uint32_t kFlagPassOn = 1u << 27;
    static constexpr int32_t kSurfaceForceDome = 50;

    // True when objectId names an object (1 .. 65534); 0 is world geometry.
    bool HasObject() const { return objectId >= 1 && objectId < 65535; }
    const Vector3d& GetSurfaceNormal() const { return normal; }

    uint32_t objectId = 0;  // 0, or 65535 and above: no object
    Vector3d hitPosition;
    Vector3d endPosition;
    uint32_t flags = 0;       // kFlagWater, kFlagPassOn and the engine's own bits
    int32_t surfaceKind = 0;  // the hit material's surface type
    // The surface hit carries no material (a bare bounding sphere): nothing
    // can be placed on it.
    bool noMaterial = false;
    uint32_t hitValue = 0;  // handed on unchanged
    // The tag the request was queued with, handed back unchanged.
    void* userData = nullptr;
    bool hit = false;
    Vector3d normal;  // unit normal of the surface hit; zero when none
    // A bare bounding sphere was hit (no model or mesh answered): its centre.
    bool sphereHit = false;
    Vector3d sphereCentre;
    // The hit object's frame and the hit part's frame, copied so the record
    // outlives the engine's own; identity when the hit carried none.
    Matrix objectMatrix = Identity();
    Matrix partMatrix = Identity();
    // The triangle hit, in the part's frame.
    Vector3d triangle[3];

private:
    static Matrix Identity() {
        Matrix m;
        m.SetIdentity();
        return m;
    }
};

// Receiver of ray-trace results and filter of candidate hits.
class E3D_RayTraceCallback {
public:
    E3D_RayTraceCallback() = default;
    E3D_RayTraceCallback(const E3D_RayTraceCallback&) = delete;
    E3D_RayTraceCallback& operator=(const E3D_RayTraceCallback&) = delete;
    virtual ~E3D_RayTraceCallback() = default;

    // The result of a queued trace, delivered on the game thread.
    virtual void OnRayTraceResult(bool hit, const RayTraceHit& record) = 0;
    // Asked for each candidate along a traced segment; false lets the ray
    // pass through it.
    virtual bool FilterHit(uint32_t objectId, const Vector3d& position) {
        (void)objectId;
        (void)position;
        return true;
    }
    // The same question with the tag of the request being traced (null for
    // an immediate trace); callers that queue several rays tell them apart
    // by it.
    virtual bool FilterTaggedHit(uint32_t objectId, const Vector3d& position, void* userData) {
        (void)userData;
        return FilterHit(objectId, position);
    }
};

// The engine facade.
class MyThunk {
public:
    // The location id when the world has no portal system or no region holds
    // the point.
    static constexpr uint32_t kNoLocation = 14;

    MyThunk() = default;
    MyThunk(const MyThunk&) = delete;
    MyThunk& operator=(const MyThunk&) = delete;
    virtual ~MyThunk() = default;

    // Queues an asynchronous trace of kind 1, 2 or 3.  False when the engine
    // has no free request of that kind or the callback already waits on
    // requests of another kind.  The result reaches the callback later.
    virtual bool QueueRayTrace(const Vector3d& start, const Vector3d& end,
                               E3D_RayTraceCallback* callback, void* userData, uint32_t ignoreId,
                               int32_t kind, uint32_t collisionMask) = 0;
    // Traces at once; true with the record filled when something was hit.
    // The filter, when given, is asked about each candidate.
    virtual bool RayTrace(const Vector3d& start, const Vector3d& end, uint32_t ignoreId,
                          uint32_t collisionMask, E3D_RayTraceCallback* filter,
                          RayTraceHit& result) = 0;
    // Drops every queued request of the callback; always true.
    virtual bool CancelRayTraces(E3D_RayTraceCallback* callback) = 0;
    // The portal region's location id of a point, kNoLocation when none.
    virtual uint32_t GetLocationId(const Vector3d& position) = 0;
    // Factor on the frame time of simulated motion.
    virtual float GetTimeScale() = 0;
    // Queued traces waiting for the tracer; shots of other players are
    // culled while it is busy.
    virtual int32_t GetRayTraceQueueLoad() { return 0; }
    // Whether any of the segment can be seen from the camera.
    virtual bool IsSegmentVisible(const Vector3d& start, const Vector3d& end) {
        (void)start, (void)end;
        return true;
    }
};
