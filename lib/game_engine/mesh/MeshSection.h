#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "core/math/BoundingVolume.h"
#include "core/text/StringRef.h"
#include "game_engine/mesh/MeshSectionDraw.h"
#include "game_engine/render/VertexPool.h"

class ChunkedData;
class Matrix;

namespace engine3d {

class Addendum;
class Allocator;
class IndexBuffer;
class Material;
class Mesh;
struct MeshLinks;
class UberMesh;
class VertexBuffer;
class VertexBufferManager;
class E3D_MeshCallback;
struct CustomMaterial;
struct SkinPose;

// Bits of a section's flag word.
namespace sectionflag {
constexpr uint32_t kStrip = 0x2, kBucket = 0x4, kPrivateIndices = 0x8, kPrefetched = 0x10,
                   kFromUber = 0x20, kVisible = 0x40;
}

// The vertices of a section, one pool kind per vertex format; empty for a
// format without a pool (8, 16 and above).
using SectionVertexPool =
    std::variant<std::monostate, std::unique_ptr<LitVertexPool>, std::unique_ptr<UnlitVertexPool>,
                 std::unique_ptr<ThinVertexPool>, std::unique_ptr<RawVertexPool>,
                 std::unique_ptr<FatDeformVertexPool>, std::unique_ptr<FatVertexPool>,
                 std::unique_ptr<DeformVertexPool>>;

// An empty pool of the vertex format (formats 1 to 6 and 14), else none.
SectionVertexPool MakeVertexPool(VertexBufferManager& buffers, int32_t format);
// Stride in memory of a vertex format with a pool, else 0.
int32_t VertexStride(int32_t format);

// One material's part of a mesh: its index list and its vertex pool.
class MeshSection {
public:
    MeshSection() { bounds.SetEmpty(); }
    // A section built in code: empty box, flags visible | 0x1, an empty pool
    // of the format.
    MeshSection(VertexBufferManager& buffers, int32_t format);
    ~MeshSection();
    MeshSection(const MeshSection&) = delete;
    MeshSection& operator=(const MeshSection&) = delete;

    // Readers of the mesh-system file and of the combined mesh.
    // False when the header is missing or short or the format is refused.
    bool Load(ChunkedData& file, Mesh& owner, const MeshLinks& links, Allocator& allocator,
              const Addendum* addendum, float originX, float originY);
    // False when the entry ends early, the format is refused or the indices
    // or vertices lie outside the entry's blocks.
    bool LoadFromUber(UberMesh& file, Mesh& owner, const MeshLinks& links, Allocator& allocator,
                      const Addendum* addendum);
    // The material named by the addendum's remapping (or the section's own),
    // located.
    Material* ResolveMaterial(const MeshLinks& links, const Addendum* addendum);
    // The last step of both readers: drops the name's trailing '+', locates
    // the material and registers it with the render core.
    void BindMaterial(const MeshLinks& links, const Addendum* addendum);

    void SetVisible(bool visible);
    bool IsVisible() const { return (flags & sectionflag::kVisible) != 0; }
    // Makes the pool's storage (decoding a pending pool) when it has none.
    void PrimeGeometry();
    bool HasVertexPool() const { return !std::holds_alternative<std::monostate>(vertexPool); }
    // Position of vertex i; false outside the pool.
    bool GetPosition(int32_t i, Vector3d& out);
    // The triangles of the in-memory index list: a list in threes; a strip
    // with odd triangles reversed and those with two equal corners skipped.
    // None without a list.
    void CollectTriangles(std::vector<std::array<uint16_t, 3>>& out) const;
    // Adds one triangle of records of the format (a section built in code):
    // each vertex found in the pool or appended, the box grown, three
    // indices added to the build list. False for another format.
    bool AddTriangle(int32_t format, const void* const vertices[3]);

    // Hands the section to the mesh renderer in the services hub: nothing
    // when it is hidden, its material is hidden by the override set or is
    // of a kind the render mode skips.  A set of swaps alone is resolved
    // here and not passed on.
    void Draw(const Matrix* context, CustomMaterial* override);
    // The same for a posed mesh, the pose carried into the queued entry.
    void DrawPosed(const Matrix* context, const SkinPose* pose, CustomMaterial* override);

    // The vertices in memory (a combined file's decoded on first use) and
    // the 16-bit indices (the in-memory list, else the index buffer's copy);
    // null when there are none.
    const void* GetVertexData();
    const uint16_t* GetIndices();
    // Corners of the triangle (i0, i1, i2); false when one is outside the pool.
    bool GetTriangleCorners(const uint16_t corners[3], Vector3d out[3]);
    // One triangle to the visitor's OnTriangleWeb, its positions transformed
    // by the first matrix and then the second, when given.
    void EmitTransformedTriangle(E3D_MeshCallback& visitor, const Matrix* first,
                                 const Matrix* second, const uint16_t corners[3]);
    // The address of vertex i's record, or null.
    const void* GetVertexRecord(int32_t i);
    // A built section made drawable: the build list becomes a private copy
    // of the indices, the pool's vertices are compiled around the origin and
    // the buffers made.  Answers the triangles it holds.
    int32_t Collect(const MeshLinks& links, float originX, float originY);

    // The section as the renderer draws it, its vertex buffer made on demand.
    MeshSectionDraw& PrepareDraw();

    StringRef materialName;
    StringRef ownerName;
    Material* material = nullptr;
    bool strip = false;
    uint32_t flags = 0;
    int32_t sectionIndex = 0;
    int32_t meshIndex = 0;
    int32_t meshKind = 0;
    int32_t vertexFormat = 0;
    BoundingBox bounds;
    const uint16_t* indices = nullptr;
    int32_t indexCount = 0;
    IndexBuffer* indexBuffer = nullptr;
    SectionVertexPool vertexPool;
    int32_t vertexBytes = 0;
    int32_t vertexStride = 0;
    int32_t vertexCount = 0;
    VertexBuffer* vertexBuffer = nullptr;
    // The index list of a section built in code, until it is collected, and
    // its private copy afterwards (section flag 0x8).
    std::vector<uint16_t> buildIndices;
    std::unique_ptr<uint16_t[]> ownIndices;
    // What the renderer keeps between frames (frame stamp, buffers).
    MeshSectionDraw draw;
};

}  // namespace engine3d
