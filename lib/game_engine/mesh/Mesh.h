#pragma once
#include <cstdint>
#include <map>

#include "core/OwningVector.h"
#include "core/math/BoundingVolume.h"
#include "core/text/StringRef.h"
#include "game_engine/mesh/MeshSection.h"

class ChunkedData;
class Matrix;

namespace engine3d {

class Addendum;
class Allocator;
class Material;
struct MeshLinks;
class UberMesh;
struct CustomMaterial;
struct RayTraceRequest;
struct RenderState;
struct SkinPose;

// Kinds of mesh: the base mesh, levels of detail 1 to 9 (1001..1009), and
// the kind that geometry walks skip.
namespace meshkind {
constexpr int32_t kBase = 14, kSkipped = 36, kFirstLod = 1001, kLastLod = 1009;
}

// One mesh of a mesh system: its sections by index.
class Mesh {
public:
    Mesh() { bounds.SetEmpty(); }
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Readers of the mesh-system file and of the combined mesh.
    bool Load(ChunkedData& file, float originX, float originY);
    // False when the sections can't all be read (a fatal error for the
    // caller).
    bool LoadSections(ChunkedData& file, const MeshLinks& links, Allocator& allocator,
                      const Addendum* addendum, float originX, float originY);
    bool LoadFromUber(UberMesh& file);

    // The section at a section index, or null.
    MeshSection* GetSection(int32_t index) const {
        return index >= 0 ? sections.at_or_null(size_t(index)) : nullptr;
    }

    // Every section in index order (MeshSection::Draw / DrawPosed).
    void Draw(const Matrix* context, CustomMaterial* override);
    void DrawPosed(const Matrix* context, const SkinPose* pose, CustomMaterial* override);
    // Draws every visible section now through the render core, under the
    // render state when one is given, with the material or each section's own.
    void DrawImmediate(const RenderState* state, Material* material);
    // Marks the bones the skinned sections (formats 5 and 14) use and their
    // ancestors; answers how many flags were newly set.
    int32_t MarkUsedBones(uint8_t* used, const int32_t* parents, int32_t boneCount);
    // Exact ray picking of skinned sections, each corner moved by its first
    // bone's matrix; the nearest hit goes into the request.
    bool RayPickSkinned(RayTraceRequest& request, const Matrix* bones, int32_t boneCount);
    // A section's material is the name, or has it as its alternate name
    // (letter case ignored).
    bool UsesMaterial(StringRef materialName) const;

    StringRef name;
    StringRef ownerName;
    int32_t meshIndex = 0;  // 1-based, in its mesh system
    int32_t kind = meshkind::kBase;
    BoundingBox bounds;
    int32_t nextSectionIndex = 0;
    int32_t sectionCount = 0;
    // Indexed by section index; slots may be empty.
    OwningVector<MeshSection> sections;
    std::map<StringRef, MeshSection*> sectionsByMaterial;
    MeshSection* lastSection = nullptr;
};

}  // namespace engine3d
