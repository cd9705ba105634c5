#pragma once
#include <cstddef>
#include <memory>

#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/physics/FixedPool.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/StaticModelRecord.h"

// The three fixed pools of the object physics: static model records (512),
// instance parts (4,096) and collision zones (512).  One per process,
// installed at start-up and destroyed with the other services; main thread
// only.
class PhysicsPools {
public:
    static constexpr size_t kStaticModelRecords = 512;
    static constexpr size_t kModelParts = 4096;
    static constexpr size_t kCollisionZones = 512;

    // The process's pools, which the start-up installs.
    static PhysicsPools& Instance();
    static std::unique_ptr<PhysicsPools> Create();

    [[nodiscard]] bool InitStaticModelPool(size_t count) { return statics_.Init(count); }
    [[nodiscard]] bool InitModelPartPool(size_t count) { return parts_.Init(count); }
    [[nodiscard]] bool InitCollisionZonePool(size_t count) { return zones_.Init(count); }
    void DestroyStaticModelPool() { statics_.Destroy(); }
    void DestroyModelPartPool() { parts_.Destroy(); }
    void DestroyCollisionZonePool() { zones_.Destroy(); }

    FixedPool<StaticModelRecord>& StaticModels() { return statics_; }
    FixedPool<ModelPart>& Parts() { return parts_; }
    FixedPool<ClientCollisionZone>& Zones() { return zones_; }

private:
    PhysicsPools();
    FixedPool<StaticModelRecord> statics_;
    FixedPool<ModelPart> parts_;
    FixedPool<ClientCollisionZone> zones_;
};

// Null when the pool is exhausted; the caller skips that record with a trace.
StaticModelRecord* TakeStaticModelRecord();
void ReturnStaticModelRecord(StaticModelRecord* record);
ModelPart* TakeModelPart();
void ReturnModelPart(ModelPart* part);
ClientCollisionZone* TakeCollisionZone();
void ReturnCollisionZone(ClientCollisionZone* zone);
