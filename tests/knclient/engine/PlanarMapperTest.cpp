/*
 * Builds small triangle meshes in memory, lets the planar mapper write texture coordinates into
 * them and reads the results back from the raw bytes. The helper keeps the vertices and indices
 * and gives the mapper bare pointers to them. Texture coordinates start at -1, so a vertex the
 * mapper passed over can be told from one it wrote.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "knclient/engine/PlanarMapper.h"

namespace {

// A mesh of 24-byte vertices with a marker in the four untouched bytes.
struct Mesh {
    explicit Mesh(const std::vector<std::array<float, 2>>& points,
                  std::vector<uint16_t> triangleIndices)
        : bytes(points.size() * UvMesh::kVertexStride), indices(std::move(triangleIndices)) {
        for (size_t i = 0; i < points.size(); ++i) {
            const float fields[6] = {points[i][0], points[i][1], 7.0f, 0, -1.0f, -1.0f};
            std::memcpy(&bytes[i * UvMesh::kVertexStride], fields, sizeof fields);
            std::memcpy(&bytes[i * UvMesh::kVertexStride + 12], "MARK", 4);
        }
        // These point into this object's own vectors, which must therefore not be resized once the
        // mesh is built.
        mesh.vertices = bytes.data();
        mesh.indices = indices.data();
        mesh.indexCount = static_cast<uint16_t>(indices.size());
        mesh.vertexCount = static_cast<uint16_t>(points.size());
    }
    float U(size_t i) const { return Field(i, 16); }
    float V(size_t i) const { return Field(i, 20); }
    float Field(size_t i, size_t offset) const {
        float f;
        std::memcpy(&f, &bytes[i * UvMesh::kVertexStride + offset], 4);
        return f;
    }
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> indices;
    UvMesh mesh;
};

TEST(PlanarMapperTest, MapsTheExtentAndNegatesY) {
    Mesh m({{-2, -1}, {2, -1}, {2, 1}}, {0, 1, 2});
    CPlanarMapper mapper;
    mapper.Init(1.0f, 2.0f, 0.5f, 0.0f);
    mapper.Map(m.mesh);
    // The x extent runs from -2 to 2, so u = (x + 2) / 4 x 1 + 0.5, which is 0.5 at the left and
    // 1.5 at the right.
    EXPECT_FLOAT_EQ(m.U(0), 0.5f);
    EXPECT_FLOAT_EQ(m.U(1), 1.5f);
    // v = sv (-y - minY): y = 1 (the maximum) gives 0, y = -1 gives scale v.
    EXPECT_FLOAT_EQ(m.V(2), 0.0f);
    EXPECT_FLOAT_EQ(m.V(0), 2.0f);
    EXPECT_EQ(std::memcmp(&m.bytes[12], "MARK", 4), 0);
    EXPECT_FLOAT_EQ(m.Field(0, 8), 7.0f);
}

TEST(PlanarMapperTest, OneSharedXGivesTheOffsetAndBoundsOfNothingAreZero) {
    Mesh m({{3, 0}, {3, 1}, {3, 2}}, {0, 1, 2});
    CPlanarMapper mapper;
    mapper.Init(1, 1, 0.25f, 0);
    mapper.Map(m.mesh);
    // With no extent in x there is nothing to divide by, and u falls back to the offset alone.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(m.U(i), 0.25f);
    }
    // Both start at 1 so that the zeros below must have been written by the call. Axis 3 lies past
    // x, y and z.
    float lo = 1, hi = 1;
    CPlanarMapper::GetBounds(m.mesh, 3, lo, hi);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 0.0f);
    UvMesh empty;
    CPlanarMapper::GetBounds(empty, 0, lo, hi);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 0.0f);
}

TEST(PlanarMapperTest, AnIndexBeyondTheVerticesWritesNothing) {
    Mesh m({{0, 0}, {1, 0}, {1, 1}}, {0, 1, 9});
    const std::vector<uint8_t> before = m.bytes;
    CPlanarMapper().Map(m.mesh);
    EXPECT_FLOAT_EQ(m.U(1), 1.0f);
    EXPECT_EQ(m.bytes.size(), before.size());
    EXPECT_FLOAT_EQ(m.U(2), -1.0f);  // vertex 2 is named by no valid index
}

}  // namespace
