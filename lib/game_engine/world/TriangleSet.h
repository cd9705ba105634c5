#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "game_engine/world/WorldStructure.h"

namespace engine3d {

class Material;

// Placed geometry as a plain list of triangles with an id each: the form a
// tool or a small map uses where a quad tree would not pay.  An interior is a
// box with the location id it answers for.
class TriangleSet : public WorldStructure {
public:
    struct Triangle {
        Vector3d a, b, c;
        Material* material = nullptr;
        int32_t id = 0;
    };
    struct Interior {
        Vector3d min, max;
        int32_t locationId = 0;
    };

    void Add(const Vector3d& a, const Vector3d& b, const Vector3d& c, int32_t id = 0,
             Material* material = nullptr);
    // Two triangles of a rectangle, wound so the normal is (b - a) x (d - a).
    void AddQuad(const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3d& d,
                 int32_t id = 0, Material* material = nullptr);
    void AddInterior(const Vector3d& min, const Vector3d& max, int32_t locationId);
    size_t Count() const { return triangles_.size(); }

    void RayTrace(RayTraceTask& task) override;
    void GetMeshCallbacks(const float box[6], E3D_MeshCallback& callback, uint32_t flags) override;
    int32_t LocatePortal(const Vector3d& point) override;

private:
    std::vector<Triangle> triangles_;
    std::vector<Interior> interiors_;
};

}  // namespace engine3d
