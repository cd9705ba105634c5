#pragma once
#include <map>
#include <memory>

#include "knobjects/shared/registry/MyThunk.h"

namespace engine3d {
class Engine3d;
class RayTraceFactory;
class Universe;
struct RayTraceTask;
}  // namespace engine3d

// The object model's engine over the real one: traces through the engine's
// ray-trace factory and universe, location ids from the universe.  Each
// object-model callback is served through one engine callback of its own,
// which asks the object's filter and fills the object's hit record.
class WorldEngineThunk : public MyThunk {
public:
    // Without an engine the time scale stays 1.0.
    WorldEngineThunk(engine3d::RayTraceFactory& traces, engine3d::Universe& universe,
                     const engine3d::Engine3d* engine = nullptr);
    ~WorldEngineThunk() override;

    bool QueueRayTrace(const Vector3d& start, const Vector3d& end, E3D_RayTraceCallback* callback,
                       void* userData, uint32_t ignoreId, int32_t kind,
                       uint32_t collisionMask) override;
    bool RayTrace(const Vector3d& start, const Vector3d& end, uint32_t ignoreId,
                  uint32_t collisionMask, E3D_RayTraceCallback* filter,
                  RayTraceHit& result) override;
    bool CancelRayTraces(E3D_RayTraceCallback* callback) override;
    uint32_t GetLocationId(const Vector3d& position) override;
    // The effect factory's time scale, which the effects step by too.
    float GetTimeScale() override;
    // The tracer's queued requests.
    int32_t GetRayTraceQueueLoad() override;

    // The object-model record of an engine trace.
    static void FillHit(const engine3d::RayTraceTask& task, RayTraceHit& out);

private:
    class Relay;

    Relay& RelayFor(E3D_RayTraceCallback* callback);

    engine3d::RayTraceFactory& traces_;
    engine3d::Universe& universe_;
    std::map<E3D_RayTraceCallback*, std::unique_ptr<Relay>> relays_;
    const engine3d::Engine3d* engine_;
};
