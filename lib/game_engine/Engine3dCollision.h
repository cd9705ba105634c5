#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3dForward.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

// Collision zones, ray traces, bounding volumes and the surface map.
// One face of the engine object, which inherits it; it reaches the
// engine's services through the engine it is made with.
class Engine3dCollision {
public:
    explicit Engine3dCollision(Engine3d& engine) : engine_(engine) {}
    Engine3dCollision(const Engine3dCollision&) = delete;
    Engine3dCollision& operator=(const Engine3dCollision&) = delete;

    E3DHandle CreateCollisionZone();
    bool ReleaseCollisionZone(E3DHandle zone);            // false
    bool SetAcquireRegion(E3DHandle zone, float radius);  // false
    bool SetAcquireRegion(E3DHandle zone, const Vector3d& low, const Vector3d& high, float radius,
                          float value);                                                  // false
    bool Clear(E3DHandle zone);                                                          // false
    bool Acquire(E3DHandle zone, const Vector3d& position, const char* file, int line);  // false
    bool Render(E3DHandle zone);                                                         // false
    bool IsDirty(E3DHandle zone);                                                        // false
    bool GetLastQueryLocation(E3DHandle zone, Vector3d& out);                            // false
    const CollisionCylinder* GetCylinders(E3DHandle zone, int32_t& count);               // null, 0
    const CollisionSphere* GetSpheres(E3DHandle zone, int32_t& count);                   // null, 0
    const CollisionBox* GetOBBs(E3DHandle zone, int32_t& count);                         // null, 0
    const CollisionTri* GetWorld(E3DHandle zone, int32_t& count);                        // null, 0
    bool SetCollisionZoneState(E3DHandle zone, uint32_t state);                          // false
    bool SetMaxTriangles(E3DHandle zone, int32_t count);                                 // false
    bool SetWaterOffset(E3DHandle zone, float offset);                                   // false
    float GetGroundZ(E3DHandle zone, const Vector3d& position);                          // 0
    float GetGroundZ(E3DHandle zone, const Vector3d& position, Vector3d& normal, float value);  // 0
    bool IsFlatSurface(E3DHandle zone, const Vector3d& position, float radius, int32_t& count,
                       float limit);  // false, 0
    RayTraceTask* RayTrace(const Vector3d& start, const Vector3d& end, int32_t ignoreId,
                           uint32_t flags, E3D_RayTraceCallback* filter);
    bool QueueRayTrace(const Vector3d& start, const Vector3d& end, E3D_RayTraceCallback* callback,
                       void* userData, int32_t ignoreId, int32_t type, uint32_t flags);
    bool CancelRayTraces(E3D_RayTraceCallback* callback);
    void ServiceRayTraces();
    // The end of a drawn world frame: the frame's queued ray traces are
    // served now that everything stands where the frame drew it.
    void EndWorldFrame(float dt);
    int32_t GetPendingRayTraceCount() const;
    E3DHandle CreateBoundingVolumeSystem(StringRef name,
                                         const std::vector<E3D_BoundingVolume*>& volumes);
    bool ReleaseBoundingVolumeSystem(E3DHandle system);  // false
    bool RenderBoundingVolumeSystem(E3DHandle system);   // false
    bool LoadSurfaceMap(const char* fileName);
    bool GetSurfaceInfo(int32_t x, int32_t y, int* firstType, int* secondType, float* ground,
                        float* upper, float* water, bool& marker, bool& inWater);
    // The name of an object or surface kind ("terrain", "door", "water" ...).
    static const char* GetKindName(int32_t kind);

private:
    Engine3d& engine_;
};

}  // namespace engine3d
