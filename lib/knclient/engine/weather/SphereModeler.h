#pragma once
#include <cstdint>
#include <vector>

class IUVMapper;

// 24 bytes: position, colour, texture u, v.
struct ModelerVertex {
    float x = 0, y = 0, z = 0;
    uint32_t colour = 0;
    float u = 0, v = 0;
};
static_assert(sizeof(ModelerVertex) == 24, "modeler vertices are 24 bytes");

// An indexed triangle mesh a modeler fills.
struct ModelerMesh {
    std::vector<ModelerVertex> vertices;
    std::vector<uint16_t> indices;
    uint16_t indexCount = 0;
    uint16_t vertexCount = 0;
    uint16_t triangleCount = 0;
};

struct SphereModelerParams {
    float radius = 1.0f;
    int32_t segments = 16;
    bool hemisphere = false;
    bool cap = false;
    bool applyMapper = false;
    IUVMapper* mapper = nullptr;
    bool band = false;
    int32_t bandStart = 0;
    int32_t bandCount = 0;
};

struct GeoSphereModelerParams {
    enum Base : int32_t { kTetrahedron = 0, kOctahedron = 1, kIcosahedron = 2 };
    float radius = 1.0f;
    int32_t frequency = 1;
    bool hemisphere = false;
    bool cap = false;
    int32_t baseSolid = kIcosahedron;
    bool applyMapper = false;
    IUVMapper* mapper = nullptr;
};

class CModeler {
public:
    virtual ~CModeler() = default;
    static constexpr float kMaxRadius = 1e30f;
    static constexpr int32_t kMaxSegments = 200;
};

// A latitude-longitude sphere, hemisphere or band of rings.
class CSphereModeler final : public CModeler {
public:
    // False (nothing written) when a count does not fit 16 bits.
    [[nodiscard]] bool Build(const SphereModelerParams& params, ModelerMesh& mesh);
};

// A sphere or hemisphere from a regular solid subdivided along great circles.
class CGeoSphereModeler final : public CModeler {
public:
    // False for the octahedron and when a count does not fit 16 bits.
    [[nodiscard]] bool Build(const GeoSphereModelerParams& params, ModelerMesh& mesh);
};
