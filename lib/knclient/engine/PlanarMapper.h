#pragma once
#include <cstdint>

// The mesh a UV mapper works on: 24-byte vertices (position x, y, z at bytes
// 0, 4, 8; texture u, v at 16 and 20; bytes 12..15 are not touched), three
// 16-bit vertex indices per triangle.
struct UvMesh {
    static constexpr int kVertexStride = 24;

    uint8_t* vertices = nullptr;
    const uint16_t* indices = nullptr;
    uint16_t indexCount = 0;
    uint16_t vertexCount = 0;
};

// Gives a mesh texture coordinates.
class IUVMapper {
public:
    virtual ~IUVMapper() = default;
    virtual void Map(UvMesh& mesh) = 0;
};

// Planar texture coordinates over the mesh's x-y extent (the cloud dome's).
class CPlanarMapper final : public IUVMapper {
public:
    void Init(float scaleU, float scaleV, float offsetU, float offsetV);
    // u = su (x - minX) + offset u, v = sv (-y - minY) + offset v, with
    // su = scale u / x range and sv = scale v / y range (0 for a zero range).
    // v negates y and subtracts the minimum: a mesh centred on y = 0 maps
    // maxY to 0 and minY to scale v. Indices naming no vertex are skipped.
    void Map(UvMesh& mesh) override;
    // The smallest and largest coordinate of axis 0, 1 or 2 over the
    // vertices; 0 and 0 for another axis or no vertex.
    static void GetBounds(const UvMesh& mesh, int axis, float& min, float& max);

    float scaleU = 1.0f;
    float scaleV = 1.0f;
    float offsetU = 0.0f;
    float offsetV = 0.0f;
};
