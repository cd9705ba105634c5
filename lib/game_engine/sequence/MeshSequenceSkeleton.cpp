// The debug drawing of a model instance's bones.
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/render/WireTrianglePool.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// Shapes of one frame: drawn once, then dropped.
constexpr float kLifetime = 0.0f;
constexpr uint32_t kChosenAttached = 0xFFFFFF00u, kChosen = 0xFFFF4040u, kRootMarker = 0xFF00FF00u,
                   kBoneMarker = 0xFFFFFFFFu, kParentLine = 0xFFFFFF00u;
constexpr float kChosenAttachedSize = 0.02f, kChosenSize = 0.05f,
                kMarkerSize = WireTrianglePool::kPointSize;

// The debug list's colours are opaque whatever the caller gives.
constexpr uint32_t Opaque(uint32_t colour) {
    return colour | 0xFF000000u;
}

void Line(WireTrianglePool& wires, const Vector3d& a, const Vector3d& b, uint32_t colour) {
    (void)wires.AddWireTriangle(a, b, b, Opaque(colour), kLifetime);
}

// A cross of three segments through the point, `size` to each side.
void Marker(WireTrianglePool& wires, const Vector3d& at, float size, uint32_t colour) {
    Line(wires, {at.x - size, at.y, at.z}, {at.x + size, at.y, at.z}, colour);
    Line(wires, {at.x, at.y - size, at.z}, {at.x, at.y + size, at.z}, colour);
    Line(wires, {at.x, at.y, at.z - size}, {at.x, at.y, at.z + size}, colour);
}

// Row r of the bone's matrix is its r-th axis.
Vector3d Axis(const Matrix& m, int r) {
    Vector3d axis{m.m[r][0], m.m[r][1], m.m[r][2]};
    const float length = axis.Length();
    return length > 0.0f ? axis / length : axis;
}

}  // namespace FILE_LOCAL
}  // namespace

void MeshSequence::RenderSkeleton(StringRef boneName, WireTrianglePool& wires) {
    Refresh();
    const int32_t chosen = !boneName.IsNull() && HasBone(boneName) ? GetBoneIndex(boneName) : -1;
    for (int32_t bone = 0; bone < GetBoneCount(); ++bone) {
        const Matrix* world = GetBoneWorld(bone);
        if (world == nullptr) {
            continue;
        }
        const Vector3d at = world->GetTranslation();
        const int32_t parent = GetParentOfBone(bone);
        if (bone == chosen) {
            const bool attached = GetParent() != nullptr;
            FILE_LOCAL::Marker(wires, at,
                               attached ? FILE_LOCAL::kChosenAttachedSize : FILE_LOCAL::kChosenSize,
                               attached ? FILE_LOCAL::kChosenAttached : FILE_LOCAL::kChosen);
            struct AxisLine {
                float length;
                uint32_t colour;
            };
            // x red, y green, z blue.
            const AxisLine axes[3] = {{0.3f, 0xFF0000u}, {0.2f, 0x00FF00u}, {0.2f, 0x0000FFu}};
            for (int r = 0; r < 3; ++r) {
                const Vector3d end = at + FILE_LOCAL::Axis(*world, r) * axes[r].length;
                FILE_LOCAL::Line(wires, at, end, axes[r].colour);
            }
        } else {
            FILE_LOCAL::Marker(wires, at, FILE_LOCAL::kMarkerSize,
                               parent < 0 ? FILE_LOCAL::kRootMarker : FILE_LOCAL::kBoneMarker);
        }
        if (parent >= 0) {
            if (const Matrix* up = GetBoneWorld(parent)) {
                FILE_LOCAL::Line(wires, at, up->GetTranslation(), FILE_LOCAL::kParentLine);
            }
        }
    }
}

}  // namespace engine3d
