#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

namespace engine3d {
class Engine3d;
}

// One warp gate (or similar transit point) the map loader reported: decals
// mark what passes through its ring, and ground cover keeps off its zone.
class WarpgateMarker {
public:
    static constexpr int kKinds = 4;
    static constexpr float kDrawDistance = 350.0f;
    static constexpr float kSpawnPeriod = 0.1f;
    static constexpr int kMaxDecals = 4;
    static constexpr int32_t kDomeSurface = 38;  // "warpgate_dome"
    static constexpr uint32_t kRayFlagsDome = 0x10002;
    static constexpr uint32_t kRayFlagsGround = 3;
    static constexpr uint32_t kPackMask = 3;

    // A kind outside 0..3 is kind 0; the radii are the kind's times scale.
    WarpgateMarker(int32_t id, const Vector3d& position, int32_t kind, float scale);

    // The frame's work near the camera: decals on what passes the ring.
    void Update(engine3d::Engine3d& engine, const Vector3d& camera, float frameSeconds);

    int32_t GetId() const { return mId; }
    const Vector3d& GetPosition() const { return mPosition; }
    int32_t GetKind() const { return mKind; }
    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }
    float GetOuterRadius() const { return mOuter; }
    float GetInnerRadius() const { return mInner; }
    float GetFlatOuterRadius() const { return mFlatOuter; }
    float GetFlatInnerRadius() const { return mFlatInner; }
    const std::array<float, kMaxDecals>& GetTimers() const { return mTimers; }

private:
    int32_t mId;
    Vector3d mPosition;
    bool mActive = true;
    std::array<float, kMaxDecals> mTimers{0.0f, 0.025f, 0.05f, 0.075f};
    int32_t mKind = 0;
    float mOuter = 0, mInner = 0, mFlatOuter = 0, mFlatInner = 0;
};

// The warp-gate marker set the engine front fills from the map loader.
class WarpgateGroundEffect {
public:
    WarpgateGroundEffect() = default;
    // The process's set (the engine front's).
    static WarpgateGroundEffect& Instance();

    // False when the identifier exists already (nothing changes).
    bool Add(int32_t id, const Vector3d& position, int32_t kind, float scale);
    void SetActive(int32_t id, bool active);
    void Clear();
    // Runs every active marker, only while the client's warpgate effect is on.
    void Draw(engine3d::Engine3d& engine, float frameSeconds);
    // Inside any marker's outer radius in plan view, active or not.
    bool IsInZone(float x, float y) const;

    const WarpgateMarker* Find(int32_t id) const;
    size_t GetCount() const { return mMarkers.size(); }

private:
    std::map<int32_t, std::unique_ptr<WarpgateMarker>> mMarkers;
};
