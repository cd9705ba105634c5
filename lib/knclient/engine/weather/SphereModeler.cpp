/*
 * Fills indexed triangle meshes for spheres, hemispheres and ring bands, with vertex and index
 * counts that must fit 16 bits. Both Build methods clamp the parameters, work out the counts by
 * formula, refuse if they do not fit, size the arrays through Prepare, then write points and
 * triangles. One lays latitude rings between two poles; the other splits the faces of a base solid
 * along great-circle arcs and shares the points on common edges. Prepare must come before
 * SetVertex and AddTriangle, and the UV mapper runs last, on finished positions and indices.
 */
#include "knclient/engine/weather/SphereModeler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "knclient/engine/PlanarMapper.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kMax16 = 0xFFFF;

struct V3 {
    double x, y, z;
};

V3 Scale(const V3& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
V3 Add(const V3& a, const V3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
double Dot(const V3& a, const V3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Point t of the great-circle arc from a to b (both at the same radius).
V3 Slerp(const V3& a, const V3& b, double t) {
    // The sine weights keep the result at the radius of the two ends, where a straight blend would
    // cut inside the sphere. A zero vector has no direction, so a is returned.
    const double la = std::sqrt(Dot(a, a)), lb = std::sqrt(Dot(b, b));
    if (la == 0.0 || lb == 0.0) {
        return a;
    }
    const double c = std::clamp(Dot(a, b) / (la * lb), -1.0, 1.0);
    const double theta = std::acos(c);
    const double s = std::sin(theta);
    // For equal or opposite directions the sine vanishes and cannot be divided by: a stands in for
    // the whole arc.
    if (s < 1e-12) {
        return a;
    }
    return Add(Scale(a, std::sin((1.0 - t) * theta) / s), Scale(b, std::sin(t * theta) / s));
}

V3 ArcMid(const V3& a, const V3& b, double r) {
    V3 m = Add(a, b);
    const double l = std::sqrt(Dot(m, m));
    return l > 0 ? Scale(m, r / l) : a;
}

// The counts of a build; false when either does not fit 16 bits.
bool Fits(int64_t vertices, int64_t triangles) {
    return vertices >= 0 && vertices <= kMax16 && triangles * 3 <= kMax16;
}

// Sizes the arrays for the full counted mesh but starts triangleCount and indexCount at 0, as
// AddTriangle raises them while it writes. Vertices not set later stay at the origin. The counts
// must fit 16 bits, or the cast would cut them.
void Prepare(ModelerMesh& mesh, int64_t vertices, int64_t triangles) {
    mesh.vertices.assign(static_cast<size_t>(vertices), ModelerVertex{});
    mesh.indices.assign(static_cast<size_t>(triangles * 3), 0);
    mesh.vertexCount = static_cast<uint16_t>(vertices);
    mesh.triangleCount = 0;
    mesh.indexCount = 0;
}

void SetVertex(ModelerMesh& mesh, size_t index, const V3& p) {
    ModelerVertex& v = mesh.vertices[index];
    v.x = static_cast<float>(p.x);
    v.y = static_cast<float>(p.y);
    v.z = static_cast<float>(p.z);
}

void AddTriangle(ModelerMesh& mesh, size_t a, size_t b, size_t c) {
    const size_t at = size_t(mesh.triangleCount) * 3;
    if (at + 3 > mesh.indices.size()) {
        return;
    }
    mesh.indices[at] = static_cast<uint16_t>(a);
    mesh.indices[at + 1] = static_cast<uint16_t>(b);
    mesh.indices[at + 2] = static_cast<uint16_t>(c);
    ++mesh.triangleCount;
    mesh.indexCount = static_cast<uint16_t>(mesh.triangleCount * 3);
}

// Hands the mapper the mesh's own buffers, not a copy. indexCount limits it to the triangles
// written, which in a band can be fewer than the array has room for.
void ApplyMapper(bool apply, IUVMapper* mapper, ModelerMesh& mesh) {
    if (!apply || mapper == nullptr || mesh.vertices.empty()) {
        return;
    }
    UvMesh uv;
    uv.vertices = reinterpret_cast<uint8_t*>(mesh.vertices.data());
    uv.indices = mesh.indices.data();
    uv.indexCount = mesh.indexCount;
    uv.vertexCount = mesh.vertexCount;
    mapper->Map(uv);
}

}  // namespace

// Vertex 0 is the top pole, then come the rings from first to last with S vertices each; where
// there is a bottom fan, its centre is the last vertex. One angular step serves both around the
// axis and down from the pole. With 16 segments a full sphere has 7 rings, 16 * 7 + 2 = 114
// vertices and 2 * 16 * 7 = 224 triangles.
bool CSphereModeler::Build(const SphereModelerParams& params, ModelerMesh& mesh) {
    const double r = std::clamp(static_cast<double>(params.radius), 0.0, double(kMaxRadius));
    const int64_t S = std::clamp(params.segments, 1, kMaxSegments);
    const double step = 2.0 * kPi / double(S);
    // A hemisphere counts the whole steps that fit in 90 degrees and adds a ring for the equator:
    // 10 segments give steps of 36 degrees, so 3 rings at 36, 72 and 90. The 1e-9 keeps a quotient
    // a hair under a whole number from being cut down by one.
    const int64_t rings =
        params.hemisphere ? int64_t(std::trunc((kPi / 2.0) / step + 1e-9)) + 1 : S / 2 - 1;
    // A full sphere needs four segments for its first ring, as 3 / 2 - 1 is 0. The empty mesh
    // counts as success and the mapper is not run.
    if (rings < 1) {
        // One or two segments make no ring: nothing to build.
        Prepare(mesh, 0, 0);
        return true;
    }
    const bool bottomFan = !params.hemisphere || params.cap;
    int64_t first = 1, last = rings;
    int64_t triangles = 0, vertices = 0;
    if (params.band) {
        // A band keeps the rings from bandStart to bandStart + bandCount, cut to those that exist.
        // The counts are room to reserve: with 16 segments, bandStart 2 and bandCount 3, rings 2
        // to 5 are written, 66 vertices and 112 triangles are reserved, and 96 triangles are made
        // because no fan is drawn.
        first = std::max<int64_t>(1, params.bandStart);
        last = std::min<int64_t>(rings, int64_t(params.bandStart) + params.bandCount);
        triangles = 2 * S * params.bandCount + (params.bandStart != 0 ? S : 0);
        vertices = S * (int64_t(params.bandCount) + 1) + 2;
    } else {
        triangles = 2 * S * rings;
        vertices = S * rings + 2;
    }
    if (params.hemisphere && !params.cap) {
        triangles -= S;
        vertices -= 1;
    }
    // Wrapped 16-bit counts overran the arrays: refuse before writing.
    if (!Fits(vertices, triangles) || last < first || params.bandCount < 0) {
        return false;
    }
    const int64_t written = last - first + 1;
    // The band's own rings must fit the vertices counted for it.
    if (1 + written * S > vertices) {
        return false;
    }
    Prepare(mesh, vertices, triangles);
    SetVertex(mesh, 0, {0, 0, r});
    auto ringAngle = [&](int64_t k) {
        if (params.hemisphere && k == rings) {
            return kPi / 2.0;
        }
        return std::min(double(k) * step, params.hemisphere ? kPi / 2.0 : kPi);
    };
    // The modulo closes the seam: column S is column 0 again, so no second set of vertices is made
    // there.
    auto at = [&](int64_t k, int64_t m) { return size_t(1 + (k - first) * S + (m % S)); };
    for (int64_t k = first; k <= last; ++k) {
        const double theta = ringAngle(k);
        for (int64_t m = 0; m < S; ++m) {
            const double phi = kPi / 2.0 + double(m) * step;
            SetVertex(mesh, at(k, m),
                      {r * std::sin(theta) * std::cos(phi), r * std::sin(theta) * std::sin(phi),
                       r * std::cos(theta)});
        }
    }
    const size_t lastVertex = size_t(vertices - 1);
    if (bottomFan) {
        SetVertex(mesh, lastVertex,
                  params.hemisphere ? V3{0, 0, r * std::cos(ringAngle(rings))} : V3{0, 0, -r});
    }
    if (!params.band || params.bandStart == 0) {
        for (int64_t m = 0; m < S; ++m) {
            AddTriangle(mesh, 0, at(first, m), at(first, m + 1));
        }
    }
    for (int64_t k = first; k < last; ++k) {
        for (int64_t m = 0; m < S; ++m) {
            const size_t a = at(k, m), b = at(k, m + 1);
            AddTriangle(mesh, a, a + size_t(S), b + size_t(S));
            AddTriangle(mesh, a, b + size_t(S), b);
        }
    }
    // The bottom fan needs the real last ring, so a band that ends earlier stays open. The order m
    // + 1, m reverses that of the top fan, which turns these faces outwards too.
    if (bottomFan && last == rings) {
        for (int64_t m = 0; m < S; ++m) {
            AddTriangle(mesh, lastVertex, at(last, m + 1), at(last, m));
        }
    }
    ApplyMapper(params.applyMapper, params.mapper, mesh);
    return true;
}

bool CGeoSphereModeler::Build(const GeoSphereModelerParams& params, ModelerMesh& mesh) {
    if (params.baseSolid == GeoSphereModelerParams::kOctahedron) {
        return false;
    }
    if (params.baseSolid != GeoSphereModelerParams::kTetrahedron &&
        params.baseSolid != GeoSphereModelerParams::kIcosahedron) {
        return false;
    }
    const double r = std::clamp(static_cast<double>(params.radius), 0.0, double(kMaxRadius));
    const int64_t n = std::clamp(params.frequency, 1, kMaxSegments);
    const bool tetra = params.baseSolid == GeoSphereModelerParams::kTetrahedron;
    const bool hemi = params.hemisphere;

    std::vector<V3> base;
    std::vector<std::array<int, 3>> faces;
    std::vector<std::pair<int, int>> rim;  // boundary edges of a hemisphere
    // Height and radius of the icosahedron's two rings. Their squares, a fifth and four fifths of
    // r * r, add up to r * r, so the corners lie on the sphere.
    const double rs5 = r / std::sqrt(5.0), hr = 2.0 * r / std::sqrt(5.0);
    if (tetra && !hemi) {
        base = {{0, 0, r},
                {0.94280905 * r, 0, -r / 3},
                {-0.47140452 * r, 0.8164966 * r, -r / 3},
                {-0.47140452 * r, -0.8164966 * r, -r / 3}};
        faces = {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {1, 3, 2}};
    } else if (tetra) {
        base = {{0, 0, r}, {r, 0, 0}, {-0.5 * r, 0.8660254 * r, 0}, {-0.5 * r, -0.8660254 * r, 0}};
        faces = {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}};
        rim = {{1, 2}, {2, 3}, {3, 1}};
    } else if (!hemi) {
        base.push_back({0, 0, r});
        base.push_back({0, 0, -r});
        for (int k = 0; k < 5; ++k) {
            const double a = 0.4 * kPi * k;
            base.push_back({hr * std::cos(a), hr * std::sin(a), rs5});
        }
        for (int k = 0; k < 5; ++k) {
            const double a = 0.2 * kPi * (2 * k + 1);
            base.push_back({hr * std::cos(a), hr * std::sin(a), -rs5});
        }
        for (int k = 0; k < 5; ++k) {
            const int u0 = 2 + k, u1 = 2 + (k + 1) % 5, l0 = 7 + k, l1 = 7 + (k + 1) % 5;
            faces.push_back({0, u0, u1});
            faces.push_back({u0, l0, u1});
            faces.push_back({u1, l0, l1});
            faces.push_back({1, l1, l0});
        }
    } else {
        // Pole 0, upper ring 1..5, pole-to-ring midpoints 6..10, ring-to-ring
        // midpoints 11..15, equator 16..25.
        base.push_back({0, 0, r});
        for (int k = 0; k < 5; ++k) {
            const double a = 0.4 * kPi * k;
            base.push_back({hr * std::cos(a), hr * std::sin(a), rs5});
        }
        for (int k = 0; k < 5; ++k) {
            base.push_back(ArcMid(base[0], base[size_t(1 + k)], r));
        }
        for (int k = 0; k < 5; ++k) {
            base.push_back(ArcMid(base[size_t(1 + k)], base[size_t(1 + (k + 1) % 5)], r));
        }
        for (int k = 0; k < 10; ++k) {
            const double a = (0.2 * k + 0.1) * kPi;
            base.push_back({r * std::cos(a), r * std::sin(a), 0});
        }
        for (int k = 0; k < 5; ++k) {
            const int u0 = 1 + k, u1 = 1 + (k + 1) % 5, a0 = 6 + k, a1 = 6 + (k + 1) % 5,
                      b = 11 + k;
            faces.push_back({0, a0, a1});
            faces.push_back({a0, u0, b});
            faces.push_back({a0, b, a1});
            faces.push_back({a1, b, u1});
        }
        // Walks the ten points around the upper ring in steps of 36 degrees: even j is a corner
        // (1..5), odd j the midpoint after it (11..15). The equator points sit halfway between
        // them, from 18 degrees on.
        auto ring = [](int j) {
            j = (j % 10 + 10) % 10;
            return j % 2 == 0 ? 1 + j / 2 : 11 + j / 2;
        };
        for (int j = 0; j < 10; ++j) {
            const int e0 = 16 + j, eBefore = 16 + (j + 9) % 10;
            faces.push_back({ring(j), ring(j + 1), e0});
            faces.push_back({ring(j), e0, eBefore});
            rim.push_back({eBefore, e0});
        }
    }
    const int64_t F = int64_t(faces.size());
    int64_t vertices = 0, triangles = n * n * F;
    if (!hemi) {
        vertices = F / 2 * n * n + 2;
    } else {
        // Inner points of all faces, plus corners and edge points. The icosahedral half has 26
        // corners and 65 edges with n - 1 points each, which gives 26 + 65 * (n - 1) = 65 * n -
        // 39. The tetrahedral half has 4 corners and 6 edges, so 6 * n - 2.
        vertices = (n - 2) * (n - 1) * F / 2 + (tetra ? 6 * n - 2 : 65 * n - 39);
        if (params.cap) {
            vertices += 1;
            triangles += n * int64_t(rim.size());
        }
    }
    // A full icosahedron passes up to frequency 33, with 20 * 33 * 33 * 3 = 65340 indices; 34
    // would need 69360.
    if (!Fits(vertices, triangles)) {
        return false;
    }
    Prepare(mesh, vertices, triangles);

    size_t next = 0;
    // The corners go in first, so that a corner's number in base is also its vertex index;
    // edgePoint and the rows rely on that.
    for (const V3& p : base) {
        SetVertex(mesh, next++, p);
    }
    // Edge points shared by the faces on both sides, made from the edge's
    // lower-numbered end so both sides get the same point.
    std::map<std::tuple<int, int, int64_t>, size_t> edgePoints;
    auto edgePoint = [&](int a, int b, int64_t i) -> size_t {
        if (i == 0) {
            return size_t(a);
        }
        if (i == n) {
            return size_t(b);
        }
        // Both directions of an edge lead to one key: with n = 4, point 1 of edge 5 to 2 is point
        // 3 of edge 2 to 5.
        if (a > b) {
            std::swap(a, b);
            i = n - i;
        }
        const auto key = std::make_tuple(a, b, i);
        const auto it = edgePoints.find(key);
        if (it != edgePoints.end()) {
            return it->second;
        }
        const size_t index = next++;
        if (index < mesh.vertices.size()) {
            SetVertex(mesh, index, Slerp(base[size_t(a)], base[size_t(b)], double(i) / double(n)));
        }
        edgePoints.emplace(key, index);
        return index;
    };
    auto pos = [&](size_t index) {
        const ModelerVertex& v = mesh.vertices[index];
        return V3{v.x, v.y, v.z};
    };
    for (const auto& face : faces) {
        // Row i runs from the point i of edge A-B to the point i of edge A-C.
        std::vector<std::vector<size_t>> rows(size_t(n + 1));
        for (int64_t i = 0; i <= n; ++i) {
            auto& row = rows[size_t(i)];
            row.resize(size_t(i + 1));
            if (i == 0) {
                row[0] = size_t(face[0]);
                continue;
            }
            // The row's two ends must exist before its inner points, which are read back from the
            // mesh and spaced along the arc between them.
            row[0] = edgePoint(face[0], face[1], i);
            row[size_t(i)] = edgePoint(face[0], face[2], i);
            for (int64_t j = 1; j < i; ++j) {
                if (i == n) {
                    row[size_t(j)] = edgePoint(face[1], face[2], j);
                    continue;
                }
                const size_t index = next++;
                if (index < mesh.vertices.size()) {
                    SetVertex(mesh, index,
                              Slerp(pos(row[0]), pos(row[size_t(i)]), double(j) / double(i)));
                }
                row[size_t(j)] = index;
            }
        }
        for (int64_t i = 0; i < n; ++i) {
            for (int64_t j = 0; j <= i; ++j) {
                const auto& up = rows[size_t(i)];
                const auto& down = rows[size_t(i + 1)];
                AddTriangle(mesh, up[size_t(j)], down[size_t(j)], down[size_t(j + 1)]);
                if (j < i) {
                    AddTriangle(mesh, up[size_t(j)], down[size_t(j + 1)], up[size_t(j + 1)]);
                }
            }
        }
    }
    if (hemi && params.cap) {
        const size_t centre = size_t(vertices - 1);
        SetVertex(mesh, centre, {0, 0, 0});
        // The rim edges belong to faces already split, so edgePoint finds their vertices and makes
        // no new ones. The reversed order i + 1, i turns the cap downwards.
        for (const auto& [a, b] : rim) {
            for (int64_t i = 0; i < n; ++i) {
                AddTriangle(mesh, centre, edgePoint(a, b, i + 1), edgePoint(a, b, i));
            }
        }
    }
    ApplyMapper(params.applyMapper, params.mapper, mesh);
    return next <= mesh.vertices.size();
}
