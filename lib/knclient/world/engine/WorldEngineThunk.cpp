/*
 * Translates ray traces between the object model's callback interface and the engine's trace
 * factory. Queued traces use one lasting Relay for each callback, kept in relays_ until
 * CancelRayTraces removes it, while an immediate trace builds a temporary one. Results from both
 * routes pass through FillHit, which turns the engine's task into the object model's hit record.
 */
#include "knclient/world/engine/WorldEngineThunk.h"

#include "game_engine/Engine3d.h"
#include "game_engine/materials/Material.h"
#include "game_engine/world/RayTraceFactory.h"
#include "game_engine/world/Universe.h"

// The engine callback that stands for one object-model callback.
class WorldEngineThunk::Relay : public engine3d::E3D_RayTraceCallback {
public:
    // Holds a plain pointer without owning the callback, so the callback must stay alive until its
    // traces are done or cancelled.
    explicit Relay(::E3D_RayTraceCallback* object) : object_(object) {}

    void OnRayTraceResult(bool hit, engine3d::RayTraceTask& task) override {
        RayTraceHit record;
        FillHit(task, record);
        // FillHit takes this field from the task; the value reported with the callback replaces
        // it, so the record and the argument agree.
        record.hit = hit;
        object_->OnRayTraceResult(hit, record);
    }
    bool AcceptHit(int32_t spherePackId, const Vector3d& point,
                   engine3d::RayTraceTask& task) override {
        return object_->FilterTaggedHit(static_cast<uint32_t>(spherePackId), point, task.userData);
    }

private:
    ::E3D_RayTraceCallback* object_;
};

WorldEngineThunk::WorldEngineThunk(engine3d::RayTraceFactory& traces, engine3d::Universe& universe,
                                   const engine3d::Engine3d* engine)
    : traces_(traces), universe_(universe), engine_(engine) {}

WorldEngineThunk::~WorldEngineThunk() = default;

WorldEngineThunk::Relay& WorldEngineThunk::RelayFor(E3D_RayTraceCallback* callback) {
    // Indexing the map creates an empty slot on first use, and the check below fills it. Reusing
    // the relay afterwards lets CancelRayTraces withdraw a callback's requests through one
    // pointer.
    std::unique_ptr<Relay>& relay = relays_[callback];
    if (relay == nullptr) {
        relay = std::make_unique<Relay>(callback);
    }
    return *relay;
}

bool WorldEngineThunk::QueueRayTrace(const Vector3d& start, const Vector3d& end,
                                     E3D_RayTraceCallback* callback, void* userData,
                                     uint32_t ignoreId, int32_t kind, uint32_t collisionMask) {
    // Refused before RelayFor runs, since a relay around null would be dereferenced when the
    // result arrives.
    if (callback == nullptr) {
        return false;
    }
    return traces_.QueueRayTrace(start, end, &RelayFor(callback), userData,
                                 static_cast<int32_t>(ignoreId), kind, collisionMask);
}

bool WorldEngineThunk::RayTrace(const Vector3d& start, const Vector3d& end, uint32_t ignoreId,
                                uint32_t collisionMask, E3D_RayTraceCallback* filter,
                                RayTraceHit& result) {
    // This relay stays out of relays_, so it does not disturb queued traces of the same callback,
    // and it is destroyed on return.
    std::unique_ptr<Relay> relay = filter != nullptr ? std::make_unique<Relay>(filter) : nullptr;
    engine3d::RayTraceTask* task =
        traces_.RayTrace(start, end, static_cast<int32_t>(ignoreId), collisionMask, relay.get());
    // With no task, the record is reset and keeps the requested end point. A true result below
    // only means a task came back; result.hit tells whether it struck something.
    if (task == nullptr) {
        result = RayTraceHit{};
        result.endPosition = end;
        return false;
    }
    FillHit(*task, result);
    return true;
}

// The tracer must drop its requests before the relay is erased, or it would be left with a
// dangling pointer. A callback that never queued anything is accepted too.
bool WorldEngineThunk::CancelRayTraces(E3D_RayTraceCallback* callback) {
    auto it = relays_.find(callback);
    if (it != relays_.end()) {
        (void)traces_.CancelRayTraces(it->second.get());
        // The object may go now; a later object at the same address starts afresh.
        relays_.erase(it);
    }
    return true;
}

float WorldEngineThunk::GetTimeScale() {
    return engine_ != nullptr ? engine_->GetEffectTimeScale() : 1.0f;
}

int32_t WorldEngineThunk::GetRayTraceQueueLoad() {
    return traces_.GetPendingCount();
}

uint32_t WorldEngineThunk::GetLocationId(const Vector3d& position) {
    return static_cast<uint32_t>(universe_.GetLocationId(position));
}

void WorldEngineThunk::FillHit(const engine3d::RayTraceTask& task, RayTraceHit& out) {
    out = RayTraceHit{};
    out.userData = task.userData;
    out.hit = task.hit != 0;
    out.hitPosition = task.hitPoint;
    out.endPosition = task.end;
    const bool onObject = (task.hitStructures & engine3d::tracebit::kSpherePacks) != 0;
    // The hit id counts as an object id only when the sphere pack bit is set; for other structures
    // the record says 0.
    out.objectId = onObject ? static_cast<uint32_t>(task.hitId) : 0u;
    out.sphereHit = task.hitSphere != nullptr;
    out.sphereCentre = task.sphereCentre;
    out.noMaterial = out.hit && task.material == nullptr;
    out.surfaceKind = task.material != nullptr ? task.material->GetKind() : 0;
    if (task.transform != nullptr) {
        out.objectMatrix = *task.transform;
    }
    if (task.innerTransform != nullptr) {
        out.partMatrix = *task.innerTransform;
    }
    // The nine floats are three corners in a row: corner 1 comes from elements 3, 4 and 5.
    for (int i = 0; i < 3; ++i) {
        out.triangle[i] = {task.vertices[i * 3], task.vertices[i * 3 + 1],
                           task.vertices[i * 3 + 2]};
    }
    Vector3d normal;
    if (out.sphereHit) {
        // On a sphere the normal points from the centre to the hit point, and it is not turned
        // towards the start as a triangle's is.
        normal = task.hitPoint - task.sphereCentre;
    } else {
        // Corners (0,0,0), (1,0,0), (1,1,0) give edges (1,0,0) and (0,1,0), hence normal (0,0,1).
        // A trace coming straight up from z -5 to z 0 gives a dot product of -5, so it is flipped
        // to (0,0,-1).
        normal =
            Vector3d::Cross(out.triangle[1] - out.triangle[0], out.triangle[2] - out.triangle[1]);
        if (task.transform != nullptr) {
            normal = task.transform->RotateVector(normal);
        }
        // Facing the segment's start.
        if (normal.Dot(task.start - task.hitPoint) < 0.0f) {
            normal = -normal;
        }
    }
    // Both branches leave a vector of arbitrary length: the distance from the centre, or twice the
    // triangle's area.
    normal.Normalize();
    out.normal = normal;
}
