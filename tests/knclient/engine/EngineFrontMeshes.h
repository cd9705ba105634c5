#pragma once
#include <array>
#include <string>
#include <vector>

#include "meshchunkwriter/MeshFileWriter.h"

namespace engine3d::test {

// A mesh system of triangles in one section of the given vertex format:
// raw (4) takes x, y, z; unlit (2) x, y, z, normal (0, 0, 1), u, v.
inline MeshFile TriangleModel(const std::string& name,
                              const std::vector<std::array<float, 3>>& corners,
                              uint32_t format = 4) {
    MeshFile file;
    file.name = name;
    std::array<float, 6> bounds{1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    for (const auto& c : corners) {
        for (int a = 0; a < 3; ++a) {
            bounds[size_t(a)] = std::min(bounds[size_t(a)], c[size_t(a)]);
            bounds[size_t(a) + 3] = std::max(bounds[size_t(a) + 3], c[size_t(a)]);
        }
    }
    file.bounds = bounds;
    MeshFileMesh mesh;
    mesh.name = name + "_mesh";
    mesh.bounds = bounds;
    MeshFileSection s;
    s.material = "plain";
    s.vertexFormat = format;
    s.bounds = bounds;
    s.vertexCount = static_cast<uint32_t>(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& c = corners[i];
        if (format == 2) {
            AppendVertex(s.vertices, format, {c[0], c[1], c[2], 0, 0, 1, 0.25f, 0.75f});
        } else {
            AppendVertex(s.vertices, format, {c[0], c[1], c[2]});
        }
        s.indices.push_back(static_cast<uint16_t>(i));
    }
    mesh.sections.push_back(std::move(s));
    file.meshes.push_back(std::move(mesh));
    return file;
}

// A square floor from (x0, y0) to (x1, y1) at height z, facing up.
inline std::vector<std::array<float, 3>> Floor(float x0, float y0, float x1, float y1, float z) {
    return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y0, z}, {x1, y1, z}, {x0, y1, z}};
}

}  // namespace engine3d::test
