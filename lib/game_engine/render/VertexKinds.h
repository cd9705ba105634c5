#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

class ChunkedData;

namespace engine3d {

class UberMeshStreams;

// The engine's vertex kinds. The drawable ones are laid out exactly as their
// vertex buffers hold them; the two deform kinds are plain records kept in
// engine memory. Each kind reads itself from a "vertexpool" chunk, appends
// itself to a combined-mesh build and decodes itself at the combined mesh's
// cursors (items in the order they were written).
struct LitVertex {
    static constexpr int kFormat = 1, kItems = 2;
    static constexpr bool kDrawable = true;
    float x, y, z;
    uint32_t colour;
    float u, v;
    void ReadFromChunk(ChunkedData& file);
    void WriteToUber(UberMeshStreams& uber) const;
    void ReadFromUber(UberMeshStreams& uber);
};

struct UnlitVertex {
    static constexpr int kFormat = 2, kItems = 2;
    static constexpr bool kDrawable = true;
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    void ReadFromChunk(ChunkedData& file);
    void WriteToUber(UberMeshStreams& uber) const;
    void ReadFromUber(UberMeshStreams& uber);
};

struct ThinVertex {
    static constexpr int kFormat = 3, kItems = 1;
    static constexpr bool kDrawable = true;
    float x, y, z;
    float u, v;
    void ReadFromChunk(ChunkedData& file);
    void WriteToUber(UberMeshStreams& uber) const;
    void ReadFromUber(UberMeshStreams& uber);
};

struct RawVertex {
    static constexpr int kFormat = 4, kItems = 0;
    static constexpr bool kDrawable = true;
    float x, y, z;
    void ReadFromChunk(ChunkedData& file);
    void WriteToUber(UberMeshStreams& uber) const;
    void ReadFromUber(UberMeshStreams& uber);
};

struct FatVertex {
    static constexpr int kFormat = 6, kItems = 3;
    static constexpr bool kDrawable = true;
    float x, y, z;
    float nx, ny, nz;
    float u0, v0, u1, v1;
    void ReadFromChunk(ChunkedData& file);
    void WriteToUber(UberMeshStreams& uber) const;
    void ReadFromUber(UberMeshStreams& uber);
};

struct DeformVertex {
    static constexpr int kFormat = 14, kItems = 3;
    static constexpr bool kDrawable = false;
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    uint8_t bone0, bone1;
    float weight;
    void ReadFromChunk(ChunkedData& file);
    void WriteToUber(UberMeshStreams& uber) const;
    void ReadFromUber(UberMeshStreams& uber);
};

struct FatDeformVertex {
    static constexpr int kFormat = 5, kItems = 4;
    static constexpr bool kDrawable = false;
    float x, y, z;
    float nx, ny, nz;
    float u0, v0, u1, v1;
    uint8_t bone0, bone1;
    float weight;
    void ReadFromChunk(ChunkedData& file);
    void WriteToUber(UberMeshStreams& uber) const;
    void ReadFromUber(UberMeshStreams& uber);
};

static_assert(sizeof(LitVertex) == 24 && sizeof(UnlitVertex) == 32 && sizeof(ThinVertex) == 20 &&
              sizeof(RawVertex) == 12 && sizeof(FatVertex) == 40);

// Items per vertex in the combined mesh's item stream, by format number.
int ItemsPerVertex(int format);

// Build-time order of two vertices: field by field in layout order, floats as
// floats (0.0 equals -0.0), bytes unsigned; the lit kind's colour word last.
bool VertexLess(const LitVertex& a, const LitVertex& b);
bool VertexLess(const UnlitVertex& a, const UnlitVertex& b);
bool VertexLess(const ThinVertex& a, const ThinVertex& b);
bool VertexLess(const RawVertex& a, const RawVertex& b);
bool VertexLess(const FatVertex& a, const FatVertex& b);
bool VertexLess(const DeformVertex& a, const DeformVertex& b);
bool VertexLess(const FatDeformVertex& a, const FatDeformVertex& b);

}  // namespace engine3d
