#pragma once
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

class Material;
class PortalSystemState;
struct RayTraceRequest;

// Filter flags of a ray trace.
namespace rayflag {
constexpr uint32_t kWaterAndLava = 0x8, kWarpgateDome = 0x10000, kForceDome = 0x100000,
                   kForceDomeOnly = 0x200000;
}

// Lets the tracer refuse a hit on an object.
class RayTraceFilter {
public:
    virtual ~RayTraceFilter() = default;
    virtual bool Accept(int32_t stateId, const Vector3d& worldPoint,
                        const RayTraceRequest& request) = 0;
};

// One segment trace as the geometry it meets fills it in: the nearest hit so far.
struct RayTraceRequest {
    int32_t ignoredStateId = 0;
    int32_t hitCount = 0;
    uint32_t filterFlags = 0;
    float bestDistanceSquared = 3.4e38f;
    Vector3d hitPoint;
    Vector3d planeNormal;
    float planeD = 0;
    Matrix itemMatrix, extraMatrix;
    Material* surface = nullptr;
    int32_t surfaceType = 0;
    Vector3d vertices[3];
    E3DHandle state;
    int32_t stateId = 0;
    const void* section = nullptr;
    uint32_t hitFlags = 0;
    RayTraceFilter* filter = nullptr;
    // The ray; its end moves to each nearer hit.
    Vector3d start, end;
    // A skinned pick's hit: the section's owner name and its first bone.
    StringRef ownerName;
    int32_t boneIndex = -1;
};

// What a segment query knows of the placed object it tests.
struct MeshStateRef {
    E3DHandle handle;
    int32_t id = 0;
    // The placement's item states, for the items of its interior.
    PortalSystemState* states = nullptr;
};

}  // namespace engine3d
