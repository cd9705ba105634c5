// The facade's collision-zone, ray-trace, bounding-volume and surface-map
// operations.
#include "game_engine/Engine3dCollision.h"

#include <utility>

#include "core/FileLocal.h"
#include "core/SurfaceMap.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/Validate.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/world/CollisionZone.h"
#include "game_engine/world/Engine3dWorld.h"
#include "game_engine/world/RayTraceFactory.h"
#include "game_engine/world/Universe.h"
#include "platform/os/File.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// The monitor's counters of the immediate trace and the queue service.
constexpr int kImmediateTraceCounter = 38, kTraceServiceCounter = 3;

// The gathered records of a zone: their address and count, or null and 0.
template <class T>
const T* Records(const std::vector<T>& list, int32_t& count) {
    // The null for an empty list is made explicit because data() of an empty vector need not be
    // null. The pointer leads into the vector itself, so it holds only while that vector lives and
    // is not changed.
    count = int32_t(list.size());
    return list.empty() ? nullptr : list.data();
}

}  // namespace FILE_LOCAL
}  // namespace

// The world's zone list owns the new zone, and the caller gets only a handle. The zone therefore
// lives on until ReleaseCollisionZone erases it from the list or the list itself goes.
E3DHandle Engine3dCollision::CreateCollisionZone() {
    return engine_.world_->zones
        .emplace_back(std::make_unique<CollisionZone>(engine_.universe_.get()))
        ->Handle();
}

// True needs both steps: the handle must resolve to a zone, and Erase must report success on the
// world's list.
bool Engine3dCollision::ReleaseCollisionZone(E3DHandle handle) {
    CollisionZone* zone = Validate::Get<CollisionZone>(handle, "ReleaseCollisionZone");
    return zone != nullptr && Engine3dWorld::Erase(engine_.world_->zones, zone);
}

// Like the other setters built on Validate::With, this reports whether the handle led to a zone.
// The lambda returns nothing, so the bool says nothing about whether the value was sensible.
bool Engine3dCollision::SetAcquireRegion(E3DHandle handle, float radius) {
    return Validate::With<CollisionZone>(
        handle, "SetAcquireRegion", [&](CollisionZone& zone) { zone.SetAcquireRegion(radius); });
}

bool Engine3dCollision::SetAcquireRegion(E3DHandle handle, const Vector3d& low,
                                         const Vector3d& high, float radius, float value) {
    return Validate::With<CollisionZone>(handle, "SetAcquireRegion", [&](CollisionZone& zone) {
        zone.SetAcquireRegion(low, high, radius, value);
    });
}

bool Engine3dCollision::Clear(E3DHandle handle) {
    return Validate::With<CollisionZone>(handle, "Clear",
                                         [&](CollisionZone& zone) { zone.Clear(); });
}

// False has two sources, an unresolved handle and the zone's own refusal, and the caller cannot
// tell them apart. The file and line are passed through untouched.
bool Engine3dCollision::Acquire(E3DHandle handle, const Vector3d& position, const char* file,
                                int line) {
    CollisionZone* zone = Validate::Get<CollisionZone>(handle, "Acquire");
    return zone != nullptr && zone->Acquire(position, file, line);
}

bool Engine3dCollision::Render(E3DHandle handle) {
    CollisionZone* zone = Validate::Get<CollisionZone>(handle, "Render");
    if (zone == nullptr) {
        return false;
    }
    // The debug primitives carry the parameter as their lifetime.
    zone->Render(0.001f);
    return true;
}

// A false answer is also what a bad handle gives, so it does not prove that a zone exists and is
// up to date.
bool Engine3dCollision::IsDirty(E3DHandle handle) {
    CollisionZone* zone = Validate::Get<CollisionZone>(handle, "IsDirty");
    return zone != nullptr && zone->IsDirty();
}

// The output is written only inside the lambda, which needs a zone to run on. With a refused
// handle the caller's vector keeps its old value, so check the result before reading it.
bool Engine3dCollision::GetLastQueryLocation(E3DHandle handle, Vector3d& out) {
    return Validate::With<CollisionZone>(handle, "GetLastQueryLocation", [&](CollisionZone& zone) {
        out = zone.GetLastQueryLocation();
    });
}

// The count is zeroed before the handle is looked up, so a loop over the result runs zero times on
// failure. GetSpheres, GetOBBs and GetWorld keep the same rule.
const CollisionCylinder* Engine3dCollision::GetCylinders(E3DHandle handle, int32_t& count) {
    count = 0;
    CollisionZone* zone = Validate::Get<CollisionZone>(handle, "GetCylinders");
    return zone != nullptr ? FILE_LOCAL::Records(zone->GetCylinders(), count) : nullptr;
}

const CollisionSphere* Engine3dCollision::GetSpheres(E3DHandle handle, int32_t& count) {
    count = 0;
    CollisionZone* zone = Validate::Get<CollisionZone>(handle, "GetSpheres");
    return zone != nullptr ? FILE_LOCAL::Records(zone->GetSpheres(), count) : nullptr;
}

const CollisionBox* Engine3dCollision::GetOBBs(E3DHandle handle, int32_t& count) {
    count = 0;
    CollisionZone* zone = Validate::Get<CollisionZone>(handle, "GetOBBs");
    return zone != nullptr ? FILE_LOCAL::Records(zone->GetOBBs(), count) : nullptr;
}

// Unlike the three getters above, the zone fills in the count itself, so the Records helper is not
// involved.
const CollisionTri* Engine3dCollision::GetWorld(E3DHandle handle, int32_t& count) {
    count = 0;
    CollisionZone* zone = Validate::Get<CollisionZone>(handle, "GetWorld");
    return zone != nullptr ? zone->GetWorld(count) : nullptr;
}

bool Engine3dCollision::SetCollisionZoneState(E3DHandle handle, uint32_t state) {
    return Validate::With<CollisionZone>(handle, "SetCollisionZoneState",
                                         [&](CollisionZone& zone) { zone.SetState(state); });
}

bool Engine3dCollision::SetMaxTriangles(E3DHandle handle, int32_t count) {
    return Validate::With<CollisionZone>(handle, "SetMaxTriangles",
                                         [&](CollisionZone& zone) { zone.SetMaxTriangles(count); });
}

bool Engine3dCollision::SetWaterOffset(E3DHandle handle, float offset) {
    return Validate::With<CollisionZone>(handle, "SetWaterOffset",
                                         [&](CollisionZone& zone) { zone.SetWaterOffset(offset); });
}

// A bad handle gives 0, which is also a possible ground height, so the number alone does not show
// failure.
float Engine3dCollision::GetGroundZ(E3DHandle handle, const Vector3d& position) {
    CollisionZone* zone = Validate::Get<CollisionZone>(handle, "GetGroundZ");
    return zone != nullptr ? zone->GetGroundZ(position) : 0.0f;
}

// FindGround delivers the height and the normal together. Its height is returned only when it
// reports success; otherwise the answer is 0, whatever it may have written.
float Engine3dCollision::GetGroundZ(E3DHandle handle, const Vector3d& position, Vector3d& normal,
                                    float) {
    CollisionZone* zone = Validate::Get<CollisionZone>(handle, "GetGroundZ");
    float height = 0.0f;
    if (zone == nullptr || !zone->FindGround(position, height, normal)) {
        return 0.0f;
    }
    return height;
}

bool Engine3dCollision::IsFlatSurface(E3DHandle handle, const Vector3d& position, float radius,
                                      int32_t& count, float limit) {
    count = 0;
    CollisionZone* zone = Validate::Get<CollisionZone>(handle, "IsFlatSurface");
    return zone != nullptr && zone->IsFlatSurface(position, radius, count, limit);
}

// The trace runs to its end inside this call, bracketed by its performance counter. The result is
// held in a local so that the counter is stopped before returning; an early return between the two
// calls would leave it running.
RayTraceTask* Engine3dCollision::RayTrace(const Vector3d& start, const Vector3d& end,
                                          int32_t ignoreId, uint32_t flags,
                                          E3D_RayTraceCallback* filter) {
    engine_.monitor_->StartCounter(FILE_LOCAL::kImmediateTraceCounter);
    RayTraceTask* hit = engine_.rayTraces_->RayTrace(start, end, ignoreId, flags, filter);
    engine_.monitor_->StopCounter(FILE_LOCAL::kImmediateTraceCounter);
    return hit;
}

// Only queues the trace, so no counter is started here; the time is measured in ServiceRayTraces.
// The callback given here is also the key by which CancelRayTraces picks what to drop.
bool Engine3dCollision::QueueRayTrace(const Vector3d& start, const Vector3d& end,
                                      E3D_RayTraceCallback* callback, void* userData,
                                      int32_t ignoreId, int32_t type, uint32_t flags) {
    return engine_.rayTraces_->QueueRayTrace(start, end, callback, userData, ignoreId, type, flags);
}

// The factory's result is discarded and the answer is fixed, so a cancel that matched nothing
// looks the same as one that did.
bool Engine3dCollision::CancelRayTraces(E3D_RayTraceCallback* callback) {
    (void)engine_.rayTraces_->CancelRayTraces(callback);
    return true;
}

// Measured under a different counter from the immediate trace, which keeps the two costs apart.
// EndWorldFrame calls this, and since it is public it can also be called on its own.
void Engine3dCollision::ServiceRayTraces() {
    engine_.monitor_->StartCounter(FILE_LOCAL::kTraceServiceCounter);
    engine_.rayTraces_->ServiceRayTraces();
    engine_.monitor_->StopCounter(FILE_LOCAL::kTraceServiceCounter);
}

void Engine3dCollision::EndWorldFrame(float dt) {
    (void)dt;
    ServiceRayTraces();
}

int32_t Engine3dCollision::GetPendingRayTraceCount() const {
    return engine_.rayTraces_->GetPendingCount();
}

// The record made here wraps the name and the volumes and is owned by the world's volume list. The
// handle stands for the record, and ReleaseBoundingVolumeSystem ends it.
E3DHandle Engine3dCollision::CreateBoundingVolumeSystem(
    StringRef name, const std::vector<E3D_BoundingVolume*>& volumes) {
    return engine_.world_->volumes
        .emplace_back(std::make_unique<BoundingVolumeRecord>(name, volumes))
        ->Handle();
}

// The tag is passed explicitly, and what comes back is the record, not the bounding volume system
// inside it. RenderBoundingVolumeSystem looks its handle up in the same way and then goes through
// the record's system member.
bool Engine3dCollision::ReleaseBoundingVolumeSystem(E3DHandle handle) {
    auto* record = Validate::Get<BoundingVolumeRecord>(handle, HandleTag::BoundingVolumeSystem,
                                                       "ReleaseBoundingVolumeSystem");
    return record != nullptr && Engine3dWorld::Erase(engine_.world_->volumes, record);
}

bool Engine3dCollision::RenderBoundingVolumeSystem(E3DHandle handle) {
    auto* record = Validate::Get<BoundingVolumeRecord>(handle, HandleTag::BoundingVolumeSystem,
                                                       "RenderBoundingVolumeSystem");
    if (record == nullptr) {
        return false;
    }
    // The render core's view planes, inside on their negative side.
    ViewPlane planes[6];
    // The planes are copied afresh on each call, so the drawing follows the frustum the render
    // core holds at that moment. The array is local and lasts only for the call to Render.
    for (int i = 0; i < 6; ++i) {
        const FrustumPlane& p = engine_.core_->GetFrustum().Plane(i);
        planes[i] = ViewPlane::Make(p.a, p.b, p.c, p.d);
    }
    record->system.Render(planes);
    return true;
}

// The map object is made on the first accepted name and reused by later loads. It stays in place
// even if Load fails, so from then on GetSurfaceInfo gets past its null check and queries it.
bool Engine3dCollision::LoadSurfaceMap(const char* fileName) {
    // The map's name comes from outside: it must stay a plain content name.
    if (fileName == nullptr || !platform::os::IsSafeContentName(fileName)) {
        // The null case is replaced by text because handing a null pointer to %s is undefined.
        klog::Warning("Engine3d", "LoadSurfaceMap", "refused surface map name \"%s\"",
                      fileName != nullptr ? fileName : "(null)");
        return false;
    }
    if (engine_.world_->surfaceMap == nullptr) {
        engine_.world_->surfaceMap = std::make_unique<SurfaceMap>();
    }
    return engine_.world_->surfaceMap->Load(fileName);
}

// Without a map this returns before writing any output, so the caller's variables keep their old
// values. Once a map exists, the return value and inWater come from separate bits of one answer:
// if only kWater is set, inWater is true while the method returns false.
bool Engine3dCollision::GetSurfaceInfo(int32_t x, int32_t y, int* firstType, int* secondType,
                                       float* ground, float* upper, float* water, bool& marker,
                                       bool& inWater) {
    if (engine_.world_->surfaceMap == nullptr) {
        return false;
    }
    // Cleared first because Query gets its address, so the caller sees false if the query leaves
    // it alone.
    marker = false;
    const uint32_t answer = engine_.world_->surfaceMap->Query(x, y, firstType, secondType, ground,
                                                              upper, water, &marker);
    inWater = (answer & SurfaceMap::kWater) != 0;
    return (answer & SurfaceMap::kFirstType) != 0;
}

// Needs neither an engine nor a loaded map, since the name comes straight from SurfaceTypeName.
const char* Engine3dCollision::GetKindName(int32_t kind) {
    return SurfaceTypeName(kind);
}

}  // namespace engine3d
