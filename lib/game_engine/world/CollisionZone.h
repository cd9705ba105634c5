#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

class Universe;
class WireTrianglePool;

// A kept triangle: its corners and normal in the zone's arrays.
struct CollisionTri {
    const Vector3d* corners[3] = {nullptr, nullptr, nullptr};
    const Vector3d* normal = nullptr;
    uint32_t spare = 0;
    Material* material = nullptr;
    uint32_t word = 29;
};

struct CollisionSphere {
    Vector3d centre;
    float radius = 0, radiusSquared = 0;
    uint32_t owner2 = 0, owner1 = 0;
};

struct CollisionCylinder {
    Vector3d centre;
    float height = 0, radius = 0, radiusSquared = 0;
    uint32_t owner1 = 0, owner2 = 0;
};

struct CollisionBox {
    Matrix frame;
    Vector3d min, max;
    uint32_t owner2 = 0, owner1 = 0;
};

// Zone state bits the zone itself reads (the rest go to the universe's walk).
namespace zoneflag {
constexpr uint32_t kWater = 0x8, kNoSmall = 0x10, kWaterOffset = 0x2000, kType37 = 0x8000,
                   kType38 = 0x10000, kType50 = 0x100000, kOnlyType50 = 0x200000;
}

// The collision geometry around a moving point, gathered from the universe
// only when the point leaves a cylinder around the last gather.
class CollisionZone : public E3D_MeshCallback {
public:
    static constexpr int32_t kMaxTriangles = 8192;
    static constexpr uint32_t kDefaultState = 0xC7;

    explicit CollisionZone(Universe* universe = nullptr);

    // Gathers when the position left the re-acquire cylinder; true when it did.
    bool Acquire(const Vector3d& position, const char* file = nullptr, int line = 0);
    float GetGroundZ(const Vector3d& p) const;
    // Ground queries read only triangles whose normal rises above 5 %.
    static bool CountsAsGround(const Vector3d& normal) { return normal.z > 0.05f; }
    // True and the normal when a kept triangle lies under the point.
    bool FindGround(const Vector3d& p, float& height, Vector3d& normal) const;
    // The ground height, and the three angles (angle units) that stand a
    // body facing yaw on the ground's slope; 0 and the angles untouched
    // without ground.
    float GetGroundZAndOrientation(const Vector3d& p, int32_t angles[3], int32_t yaw) const;
    // Debug drawing: kept triangles green, spheres, cylinders and oriented
    // boxes yellow, each shape living `parameter` seconds.  The first form
    // draws through the engine's render core, when there is one.
    void Render(float parameter) const;
    void Render(WireTrianglePool& wires, float parameter) const;
    bool IsFlatSurface(const Vector3d& p, float radius, int32_t& count, float limit) const;

    // Facade setters.
    void SetAcquireRegion(const Vector3d& min, const Vector3d& max, float reacquireRadius,
                          float heightTolerance);
    void SetAcquireRegion(float radius);
    void Clear() { ForceGather(); }
    void SetState(uint32_t flags);
    void SetMaxTriangles(int32_t n);
    void SetWaterOffset(float offset);
    uint32_t GetState() const { return state_; }
    // The region of the last SetAcquireRegion: min x, y, z, then max x, y, z.
    const float* GetAcquireBox() const { return box_; }
    bool IsDirty() const { return dirty_; }
    const Vector3d& GetLastQueryLocation() const { return lastQuery_; }
    // Where the last gather happened; (1e9, 1e9, 1e9) forces the next one.
    const Vector3d& GetGatherCentre() const { return centre_; }
    int32_t GetMaxTriangles() const { return maxTriangles_; }
    // The kept triangles; clears the dirty mark.
    const CollisionTri* GetWorld(int32_t& count);
    int32_t GetTriangleCount() const { return count_; }
    int32_t GetCapacity() const { return capacity_; }
    const Vector3d& GetNormal(int32_t i) const { return normals_[static_cast<size_t>(i)]; }
    const Vector3d* GetCorners(int32_t i) const { return &vertices_[static_cast<size_t>(i) * 3]; }
    float GetDistance(int32_t i) const { return distances_[static_cast<size_t>(i)]; }
    const std::vector<CollisionSphere>& GetSpheres() const { return spheres_; }
    const std::vector<CollisionCylinder>& GetCylinders() const { return cylinders_; }
    const std::vector<CollisionBox>& GetOBBs() const { return boxes_; }
    E3DHandle Handle() const { return E3DHandle::Of(handle_); }
    void SetUniverse(Universe* universe) { universe_ = universe; }

    void OnCylinder(const Vector3d& centre, float height, float radius, uint32_t owner,
                    uint32_t owner2) override;
    void OnOrientedBox(const Matrix& frame, const Vector3d& min, const Vector3d& max,
                       uint32_t owner, uint32_t owner2) override;
    void OnSphere(const Vector3d& centre, float radius, uint32_t owner, uint32_t owner2) override;
    void OnTriangle(Material* material, const Vector3d& a, const Vector3d& b,
                    const Vector3d& c) override;

private:
    void ForceGather() { centre_ = {1e9f, 1e9f, 1e9f}; }
    void Gather(const Vector3d& position);
    bool Survives(Material* material) const;

    Universe* universe_;
    float boundingRadius_ = 0;
    float waterOffset_ = 0;
    float reacquireRadius_ = 0, reacquireRadiusSquared_ = 0;
    float box_[6] = {};
    float heightTolerance_ = 0;
    int32_t count_ = 0;
    Vector3d centre_{1e9f, 1e9f, 1e9f};
    Vector3d lastQuery_;
    int32_t capacity_ = -1;
    std::vector<CollisionTri> triangles_;
    std::vector<Vector3d> vertices_;
    std::vector<Vector3d> normals_;
    std::vector<float> distances_;
    uint32_t kinds_ = 0;
    std::vector<CollisionSphere> spheres_;
    std::vector<CollisionCylinder> cylinders_;
    std::vector<CollisionBox> boxes_;
    int32_t maxTriangles_ = kMaxTriangles;
    bool dirty_ = false;
    bool regionSet_ = false;
    uint32_t state_ = kDefaultState;
    EngineHandle handle_;
};

}  // namespace engine3d
