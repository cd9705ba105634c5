#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {
class Engine3d;
struct CollisionBox;
struct CollisionCylinder;
struct CollisionSphere;
struct CollisionTri;
}  // namespace engine3d

// An engine collision zone (the collision shapes gathered around a moving
// object) for the object that embeds it. Every operation is one facade call
// on the zone; until a region is set no engine zone exists and the queries
// answer 0, false or nothing. The owner releases the zone before it goes.
// Main thread only.
class ClientCollisionZone {
public:
    // Zone state bits the acquire-region calls pass.
    static constexpr uint32_t kStateBasic = 0x7;
    static constexpr uint32_t kStateFull = 0xF;
    static constexpr uint32_t kStateMoving = 0x40;
    static constexpr uint32_t kStateAlways = 0x80;
    static constexpr uint32_t kStateMode2 = 0x20000;

    ClientCollisionZone() = default;
    // Releases the engine zone if the owner did not.
    ~ClientCollisionZone();
    ClientCollisionZone(const ClientCollisionZone&) = delete;
    ClientCollisionZone& operator=(const ClientCollisionZone&) = delete;

    // 7 or 15 (full), +0x40 when mode is not 0, +0x80, +0x20000 for mode 2.
    static uint32_t ZoneState(bool full, int32_t mode);

    bool SetAcquireRadius(float radius, bool full, int32_t mode);
    bool SetAcquireRegion(const Vector3d& low, const Vector3d& high, float margin, float value,
                          bool full, int32_t mode);
    void Clear();
    bool Acquire(const Vector3d& position, const char* file = nullptr, int line = 0);
    void Render();
    bool IsDirty();
    const Vector3d& GetLastQueryLocation();
    const engine3d::CollisionCylinder* GetCylinders(int32_t& count);
    const engine3d::CollisionSphere* GetSpheres(int32_t& count);
    const engine3d::CollisionBox* GetOBBs(int32_t& count);
    const engine3d::CollisionTri* GetWorld(int32_t& count);
    // Reads the ground height at the query position into the ground height;
    // with water also the water normal, passing the water mode.
    float UpdateGroundZ(bool withWater = false);
    void SetWaterOffset(float value);
    // The physics' name for the same offset (a floating vehicle's drag depth).
    void SetHeightOffset(float value) { SetWaterOffset(value); }
    void Release();

    bool HasZone() const { return !mZone.IsNull(); }
    engine3d::E3DHandle GetHandle() const { return mZone; }

    Vector3d queryPosition{-1.0e9f, -1.0e9f, -1.0e9f};
    float groundZ = 0;
    Vector3d waterValues;
    float waterMode = 0;

    // Links of the physics pools' fixed pool; taking a zone from the pool
    // releases its engine zone and starts it as new.
    ClientCollisionZone* poolNext = nullptr;
    ClientCollisionZone* poolPrev = nullptr;
    bool poolInUse = false;
    void PoolReinitialize();

private:
    engine3d::Engine3d* EnsureZone();

    engine3d::Engine3d* mEngine = nullptr;
    engine3d::E3DHandle mZone;
    Vector3d mLastLocation;
};
