#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

class MeshSequence;
class PortalMembership;
class SearchMessenger;
class SpherePack;
class SpherePackFactory;
struct RayTraceTask;

// The record of search results, visibility changes and guid look-ups.  Field
// order is the record's; the two handles are native pointers.
struct SpherePackInfo {
    SpherePack* spherePack = nullptr;
    MeshSequence* meshSequence = nullptr;
    int32_t guid = 0;
    uint32_t searchMask = 0;
    uint32_t categoryMask = 0;
    void* userObject = nullptr;
    float x = 0, y = 0, z = 0;
    float radius = 0;
    // Not written by the filler; the range search keeps its generation here.
    uint32_t stamp = 0;
    // Event or visibility code, written by the producer.
    int32_t code = 0;
};

// Told of each sphere pack a grid ray walk meets.
class E3D_SpherePackCallback {
public:
    virtual ~E3D_SpherePackCallback() = default;
    virtual void OnBegin() {}
    virtual void OnEnd() {}
    virtual void OnCandidate(const Vector3d& start, const Vector3d& direction, float length,
                             const Vector3d& entry, SpherePack& pack) = 0;
};

// An object's own ray test: (request, start, direction, length, two further
// values, out flag) -> hit; the out flag asks for the bare-sphere step.
class E3D_SpherePackRaytraceCallback {
public:
    virtual ~E3D_SpherePackRaytraceCallback() = default;
    virtual bool RayTrace(RayTraceTask& request, const Vector3d& start, const Vector3d& direction,
                          float length, uint32_t valueA, uint32_t valueB, bool& bareSphere) = 0;
};

// Answers where a point lies among the interiors.
class LocationSource {
public:
    virtual ~LocationSource() = default;
    virtual int32_t GetLocationId(const Vector3d& point) = 0;
};

namespace spflag {
constexpr uint32_t kNoRayTrace = 0x1, kVisible = 0x2, kInvisible = 0x4, kPartlyVisible = 0x8,
                   kCylinder = 0x10, kOffset = 0x20, kAlwaysPartly = 0x40, kHidden = 0x80,
                   kStatic = 0x100, kOutside = 0x200;
}

// Location codes.
namespace location {
constexpr int32_t kOutside = 14, kNone = 37;
}

// Where an object stands among the interiors, with two remembered locations
// so an object on a threshold does not flicker between them.
class PortalMembership {
public:
    explicit PortalMembership(LocationSource* source) : source_(source) {
        handle_.Install(this, HandleTag::PortalMembership);
    }
    // The current location code; asks the world only after a move of 0.2 or more.
    int32_t Update(const Vector3d& position);
    bool IsOutside() const { return codeA == location::kOutside || codeB == location::kOutside; }
    E3DHandle Handle() const { return E3DHandle::Of(handle_); }

    bool currentIsA = true;
    int32_t codeA = location::kNone;
    Vector3d positionA;
    int32_t codeB = location::kNone;
    Vector3d positionB;
    int32_t current = location::kNone;
    Vector3d lastPosition{1e9f, 1e9f, 1e9f};
    MeshSequence* meshSequence = nullptr;
    int32_t asked = 0;  // how often the world was asked

private:
    void ExpireOther(int32_t& code, const Vector3d& position) const;

    LocationSource* source_;
    EngineHandle handle_;
};

// An object in the world: a bounding sphere with an optional cylinder,
// filed in its factory's grid by centre.
class SpherePack {
public:
    SpherePack() { handle_.Install(this, HandleTag::SpherePack); }
    SpherePack(const SpherePack&) = delete;
    SpherePack& operator=(const SpherePack&) = delete;

    // Segment against the collision cylinder: entry and second point out.
    bool TestCylinder(const Vector3d& start, const Vector3d& direction, float length, Vector3d* hit,
                      Vector3d* second) const;
    bool IsOutside() const;
    E3DHandle Handle() const { return E3DHandle::Of(handle_); }

    // Setters of the facade.
    void SetCylinderRadius(float r);
    void SetOffset(const Vector3d& o);
    void SetRadius(float r) {
        radius = r;
        radiusSquared = r * r;
    }
    void SetPortalState(bool on, LocationSource* source);

    Vector3d centre;
    float radius = 0;
    float radiusSquared = 0;
    SpherePack* next = nullptr;
    SpherePack* previous = nullptr;
    uint32_t flags = 0;
    int32_t visibilityStamp = 0;
    std::string typeName;
    int32_t cell = -1;
    int32_t cellVisitStamp = 0;
    int32_t guid = 0;
    float cylinderRadius = 0;
    float heightScale = 1.0f;
    Vector3d offset;
    MeshSequence* meshSequence = nullptr;
    SearchMessenger* messenger = nullptr;
    void* userObject = nullptr;
    SpherePackFactory* factory = nullptr;
    std::unique_ptr<PortalMembership> membership;
    Vector3d lastPosition{1e9f, 1e9f, 1e9f};
    E3D_SpherePackRaytraceCallback* rayTraceCallback = nullptr;

private:
    EngineHandle handle_;
};

}  // namespace engine3d
