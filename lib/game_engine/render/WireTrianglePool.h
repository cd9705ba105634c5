#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"

namespace engine3d {

class Material;
class RenderCore;
class ViewFrustum;

// One timed debug triangle; a line a-b is the triangle (a, b, b).
struct WireTri {
    WireTri* previous = nullptr;  // in the free list: the next free triangle
    WireTri* next = nullptr;
    Vector3d p0, p1, p2;
    uint32_t colour = 0;
    float lifetime = 0;
};

// The render core's debug shapes: wire triangles from blocks of 4,000 kept
// on free lists, drawn as lines each frame until their lifetime runs out.
class WireTrianglePool {
public:
    static constexpr int32_t kBlockSize = 4000;
    static constexpr int32_t kBatchLines = 597;
    static constexpr float kPointSize = 0.04f;
    // Debug-flag bit: wire shapes are depth-tested.
    static constexpr uint32_t kWireZBuffer = 0x40000;

    WireTrianglePool() = default;
    WireTrianglePool(const WireTrianglePool&) = delete;
    WireTrianglePool& operator=(const WireTrianglePool&) = delete;

    WireTri* AddWireTriangle(const Vector3d& p0, const Vector3d& p1, const Vector3d& p2,
                             uint32_t colour, float lifetime);
    void DrawWirePoint(const Vector3d& position, uint32_t colour, float lifetime);
    // Short-lived spheres wholly outside the view (when one is given) add
    // nothing.
    void DrawWireSphere(const Vector3d& centre, float radius, uint32_t colour, float lifetime,
                        const ViewFrustum* view = nullptr);
    void DrawWireEllipsoid(const Vector3d& centre, float radius, float ratio, uint32_t colour,
                           float lifetime);
    // cylinder: base centre x, y, z, then height and radius.
    void DrawWireCylinder(const float cylinder[5], uint32_t colour, float lifetime);
    void DrawWireBox(const Vector3d& min, const Vector3d& max, uint32_t colour, float lifetime);
    void DrawWireBoxTransformed(const Vector3d& min, const Vector3d& max, const Matrix& m,
                                uint32_t colour, float lifetime);
    void DrawWireOrientedBox(const Vector3d& min, const Vector3d& max, const Vector3d& position,
                             const Quaternion& rotation, uint32_t colour, float lifetime);
    // Draws every live triangle as lines through the core and ages it by the
    // frame time; expired triangles go back to the free list.
    void DrawWireTriangles(RenderCore& core, float frameTime);

    int32_t GetActiveCount() const { return active_; }
    int32_t GetFreeCount() const { return free_; }
    int32_t GetHighWater() const { return highWater_; }
    size_t GetBlockCount() const { return blocks_.size(); }

private:
    void AddBox(const Vector3d corners[8], uint32_t colour, float lifetime);

    std::vector<std::unique_ptr<WireTri[]>> blocks_;
    WireTri* tail_ = nullptr;
    WireTri* freeHead_ = nullptr;
    int32_t active_ = 0, free_ = 0, highWater_ = 0;
    Material* debug_ = nullptr;
    bool debugLooked_ = false;
};

}  // namespace engine3d
