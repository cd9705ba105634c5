/*
 * Projects a mesh straight onto the x-y plane to give its vertices texture coordinates. Init
 * stores the scales and offsets; Map then measures the mesh through GetBounds and writes u and v
 * into the vertices that the index list names. Positions are only read, so mapping again with the
 * same settings gives the same result.
 */
#include "knclient/engine/PlanarMapper.h"

#include <cstring>

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {
// Copies the bytes out, because a uint8_t buffer promises neither float alignment nor a float
// object to point at.
float ReadFloat(const uint8_t* vertex, int offset) {
    float value;
    std::memcpy(&value, vertex + offset, sizeof value);
    return value;
}
void WriteFloat(uint8_t* vertex, int offset, float value) {
    std::memcpy(vertex + offset, &value, sizeof value);
}
}  // namespace FILE_LOCAL
}  // namespace

void CPlanarMapper::Init(float su, float sv, float ou, float ov) {
    scaleU = su;
    scaleV = sv;
    offsetU = ou;
    offsetV = ov;
}

void CPlanarMapper::GetBounds(const UvMesh& mesh, int axis, float& min, float& max) {
    min = 0;
    max = 0;
    if (axis < 0 || axis > 2 || mesh.vertexCount == 0 || mesh.vertices == nullptr) {
        return;
    }
    min = max = FILE_LOCAL::ReadFloat(mesh.vertices, axis * 4);
    for (uint16_t i = 1; i < mesh.vertexCount; ++i) {
        const float v =
            FILE_LOCAL::ReadFloat(mesh.vertices + size_t(i) * UvMesh::kVertexStride, axis * 4);
        if (v < min) {
            min = v;
        }
        if (v > max) {
            max = v;
        }
    }
}

void CPlanarMapper::Map(UvMesh& mesh) {
    if (mesh.vertices == nullptr || mesh.indices == nullptr) {
        return;
    }
    float minX, maxX, minY, maxY;
    GetBounds(mesh, 0, minX, maxX);
    GetBounds(mesh, 1, minY, maxY);
    // A mesh with no x extent would divide by zero; with factor 0 every u written is just offsetU.
    const float su = maxX - minX != 0 ? scaleU / (maxX - minX) : 0.0f;
    const float sv = maxY - minY != 0 ? scaleV / (maxY - minY) : 0.0f;
    // Drops a trailing partial triangle: 7 indices give 6. A vertex shared by triangles is
    // rewritten with equal values.
    const uint16_t whole = mesh.indexCount - mesh.indexCount % 3;
    for (uint16_t i = 0; i < whole; ++i) {
        const uint16_t index = mesh.indices[i];
        // An index beyond the vertices would write outside the array.
        if (index >= mesh.vertexCount) {
            continue;
        }
        uint8_t* vertex = mesh.vertices + size_t(index) * UvMesh::kVertexStride;
        const float x = FILE_LOCAL::ReadFloat(vertex, 0);
        const float y = FILE_LOCAL::ReadFloat(vertex, 4);
        FILE_LOCAL::WriteFloat(vertex, 16, su * (x - minX) + offsetU);
        FILE_LOCAL::WriteFloat(vertex, 20, sv * (-y - minY) + offsetV);
    }
}
