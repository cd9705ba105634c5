/*
 * Reads meshes and their sections from two sources: a chunked file, through Mesh::Load and then
 * LoadSections, and an entry of a combined file, through the two LoadFromUber methods. The mesh
 * header must be read first, since it gives the section count and the name that sections take as
 * their owner. A section reads its header, then its indices, then its vertices, and both ways end
 * in BindMaterial, which settles the material name and looks the material up. Section and index
 * counts are held against the size of the data before memory is taken for them.
 */
#include <cctype>
#include <cstring>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Allocator.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshFileReads.h"
#include "game_engine/mesh/MeshLinks.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/render/IndexBuffer.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/resources/Addendum.h"

// The readers of the "mesh", "meshsection" and "vertexpool" chunks.
namespace engine3d {

namespace {
namespace FILE_LOCAL {

// The least a section takes in the file: a chunk header and a header with
// an empty material name and no indices.
constexpr size_t kMinSectionBytes = 22 + 1 + 6 * 4 + 24 + 4;

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Texture sets numbered "_ulNN" all load as set 02: the first such part of
// the name and the next one after it.
std::string WithSharedTextureSet(std::string name) {
    // Only a "_ul" with two digits after it counts; any other is stepped over.
    // "wall_ul07_ul15_ul09" becomes "wall_ul02_ul02_ul09", as the third lies past the limit of
    // two.
    size_t from = 0;
    for (int done = 0; done < 2; ++done) {
        size_t at = name.find("_ul", from);
        while (at != std::string::npos &&
               !(at + 4 < name.size() && IsDigit(name[at + 3]) && IsDigit(name[at + 4]))) {
            at = name.find("_ul", at + 1);
        }
        if (at == std::string::npos) {
            break;
        }
        name[at + 3] = '0';
        name[at + 4] = '2';
        from = at + 5;
    }
    return name;
}

// Formats 0, 7, 9 to 13 and 15 fail a section's load; their neighbours 8 and 14 pass.
bool ValidFormat(int32_t format) {
    return !(format == 0 || format == 7 || (format >= 9 && format <= 13) || format == 15);
}

}  // namespace FILE_LOCAL
}  // namespace

// Reads the header alone; LoadSections has to follow to fetch the sections it counts. Without a
// "mesh" chunk the result is false and no member has changed.
bool Mesh::Load(ChunkedData& file, float originX, float originY) {
    uint8_t major = 0, minor = 0;
    if (!file.FindChunk("mesh", major, minor)) {
        return false;
    }
    std::string text;
    if (meshread::Text(file, text)) {
        name = InternName(text.c_str());
    }
    if (meshread::Text(file, text)) {
        ownerName = InternName(text.c_str());
    }
    meshread::I32(file, kind);
    meshread::Box(file, bounds, originX, originY);
    meshread::I32(file, nextSectionIndex);
    meshread::I32(file, meshIndex);
    meshread::I32(file, sectionCount);
    return true;
}

bool Mesh::LoadSections(ChunkedData& file, const MeshLinks& links, Allocator& allocator,
                        const Addendum* addendum, float originX, float originY) {
    if (!file.IsLoaded()) {
        return false;
    }
    // Every section has a chunk of its own, so the file's size bounds the
    // count before anything is allocated.
    if (sectionCount < 0 || size_t(sectionCount) > file.GetSize() / FILE_LOCAL::kMinSectionBytes) {
        // A section takes at least 75 bytes, so a file of 750 bytes can hold ten, and a header
        // that claims eleven ends here. The sign is tested first, because the cast would turn a
        // negative count into a huge one.
        return false;
    }
    // Sized up front, since sections are placed by their own index and not in file order. A slot
    // that no section claims stays empty, so code that walks the sections must test for null.
    sections = OwningVector<MeshSection>(size_t(sectionCount));
    for (int32_t i = 0; i < sectionCount; ++i) {
        auto section = std::make_unique<MeshSection>();
        if (!section->Load(file, *this, links, allocator, addendum, originX, originY)) {
            return false;
        }
        // The mesh's kind replaces the one the section read for itself.
        section->meshKind = kind;
        const int32_t at = section->sectionIndex;
        if (at < 0 || at >= sectionCount) {
            klog::Warning("Mesh", "LoadSections", "%s: section index %d outside 0..%d",
                          name.c_str(), at, sectionCount - 1);
            continue;
        }
        sections.reset(size_t(at), std::move(section));
    }
    return true;
}

bool MeshSection::Load(ChunkedData& file, Mesh& owner, const MeshLinks& links, Allocator& allocator,
                       const Addendum* addendum, float originX, float originY) {
    uint8_t major = 0, minor = 0;
    if (!file.FindChunk("meshsection", major, minor)) {
        return false;
    }
    ownerName = owner.name;
    std::string material;
    // Each read stands left of the &&, so it runs even after an earlier one failed, and one test
    // below covers the whole header.
    bool ok = meshread::Text(file, material);
    materialName = InternName(FILE_LOCAL::WithSharedTextureSet(material).c_str());
    ok = meshread::U32(file, flags) && ok;
    ok = meshread::I32(file, sectionIndex) && ok;
    ok = meshread::I32(file, meshIndex) && ok;
    ok = meshread::I32(file, meshKind) && ok;
    ok = meshread::I32(file, vertexFormat) && ok;
    ok = meshread::Box(file, bounds, originX, originY) && ok;
    uint32_t count = 0;
    ok = meshread::U32(file, count) && ok;
    // The indices must lie in the chunk before their block is taken.
    if (!ok || count > file.Reader().GetBytesLeft() / 2) {
        // An index takes two bytes, so half of the bytes left is the limit: with 9 left, 4 indices
        // pass and 5 don't.
        return false;
    }
    auto* block = static_cast<uint16_t*>(allocator.Allocate(size_t(count) * 4));
    if (count > 0 && !file.ReadBytes(block, size_t(count) * 2)) {
        return false;
    }
    indices = block;
    indexCount = int32_t(count);
    if (links.indexBuffers != nullptr && count > 0) {
        indexBuffer = links.indexBuffers->CreateIndexBuffer(indices, indexCount, this, true);
    }
    if (!FILE_LOCAL::ValidFormat(vertexFormat)) {
        return false;
    }
    strip = (flags & sectionflag::kStrip) != 0;
    flags |= sectionflag::kVisible;

    if (links.vertexBuffers != nullptr) {
        vertexPool = MakeVertexPool(*links.vertexBuffers, vertexFormat);
    }
    std::visit(
        [&](auto& pool) {
            using P = std::decay_t<decltype(pool)>;
            // With no pool made, the variant has nothing to load into, and the vertex counts keep
            // the values they had.
            if constexpr (!std::is_same_v<P, std::monostate>) {
                vertexBytes = pool->Load(file, nullptr, originX, originY);
                vertexCount = pool->GetCount();
            }
        },
        vertexPool);
    vertexStride = VertexStride(vertexFormat);
    if (vertexCount > 0) {
        PrimeGeometry();
    }

    BindMaterial(links, addendum);
    return true;
}

// The reads follow the layout of the entry, so their order can't change. Any failed read makes the
// result false, but the members read before it keep their new values.
bool Mesh::LoadFromUber(UberMesh& file) {
    std::string text;
    bool ok = file.ReadString(text);
    name = InternName(text.c_str());
    ok = file.ReadString(text) && ok;
    ownerName = InternName(text.c_str());
    // Stored already moved to the origin.
    ok = file.ReadBytes(&kind, 4) && ok;
    ok = file.ReadBytes(bounds.min, 12) && file.ReadBytes(bounds.max, 12) && ok;
    ok = file.ReadBytes(&nextSectionIndex, 4) && file.ReadBytes(&meshIndex, 4) && ok;
    return file.ReadBytes(&sectionCount, 4) && ok;
}

bool MeshSection::LoadFromUber(UberMesh& file, Mesh& owner, const MeshLinks& links,
                               Allocator& allocator, const Addendum* addendum) {
    ownerName = owner.name;
    std::string material;
    bool ok = file.ReadString(material);
    materialName = InternName(FILE_LOCAL::WithSharedTextureSet(material).c_str());
    ok = file.ReadU32(flags) && ok;
    ok = file.ReadBytes(&sectionIndex, 4) && file.ReadBytes(&meshIndex, 4) && ok;
    ok = file.ReadBytes(&meshKind, 4) && file.ReadBytes(&vertexFormat, 4) && ok;
    ok = file.ReadBytes(bounds.min, 12) && file.ReadBytes(bounds.max, 12) && ok;
    uint32_t count = 0;
    ok = file.ReadU32(count) && ok;
    // Widened before it is doubled: in 32 bits a count of 0x80000001 would wrap to 2 bytes and
    // pass the test below.
    const size_t bytes = size_t(count) * 2;
    if (!ok || !FILE_LOCAL::ValidFormat(vertexFormat) || bytes > file.GetBulkLeft()) {
        return false;
    }
    // The sections own an aligned copy; the skinned formats' indices also
    // stay in the entry's kept block, the others leave it.
    auto* block = static_cast<uint16_t*>(allocator.Allocate(bytes + 2));
    // The copy has to come before the take or drop below, which moves the bulk past these bytes.
    // The two spare bytes in the block keep its size above zero when there are no indices.
    if (count > 0) {
        std::memcpy(block, file.PeekBulk(bytes), bytes);
    }
    if (vertexFormat == FatDeformVertex::kFormat || vertexFormat == DeformVertex::kFormat) {
        (void)file.TakeBulk(bytes);
    } else {
        (void)file.DropBulk(bytes);
    }
    indices = block;
    indexCount = int32_t(count);
    if (links.indexBuffers != nullptr && count > 0) {
        indexBuffer = links.indexBuffers->CreateIndexBuffer(indices, indexCount, this, true);
    }
    flags |= sectionflag::kVisible | sectionflag::kFromUber;
    strip = (flags & sectionflag::kStrip) != 0;

    const int items = ItemsPerVertex(vertexFormat);
    // A format without a stride has no vertex count in the entry; reading one would take bytes
    // that belong to what follows.
    if (VertexStride(vertexFormat) > 0) {
        uint32_t vertices = 0;
        // The count goes on as a signed 32-bit number, so a value above 0x7FFFFFFF would turn
        // negative.
        if (!file.ReadU32(vertices) || vertices > 0x7FFFFFFFu) {
            return false;
        }
        const auto n = int32_t(vertices);
        // Both starts are saved before the pool attaches, so the end can be set from them whatever
        // the pool does to the cursors. With 100 vertices of 2 items each, cursors at 40 and 60
        // end at 140 and 260, where the next section begins.
        const int32_t positionStart = file.GetPositionCursor();
        const int32_t itemStart = file.GetItemCursor();
        // Every vertex must lie in this entry's extents, or the entry fails.
        if (!file.HoldsRange(positionStart, items == 0 ? 0 : itemStart, n, items)) {
            klog::Error("MeshSection", "LoadFromUber", "%s: %d vertices beyond the entry",
                        owner.name.c_str(), n);
            return false;
        }
        // Checked here, so a texture-coordinate index from the file fails
        // the entry instead of ending the program when the pool decodes.
        if (!file.TexCoordsInTable(itemStart, n, vertexFormat)) {
            klog::Error("MeshSection", "LoadFromUber",
                        "%s: a texture-coordinate index beyond the table", owner.name.c_str());
            return false;
        }
        if (links.vertexBuffers != nullptr) {
            vertexPool = MakeVertexPool(*links.vertexBuffers, vertexFormat);
        }
        std::visit(
            [&](auto& pool) {
                using P = std::decay_t<decltype(pool)>;
                if constexpr (!std::is_same_v<P, std::monostate>) {
                    pool->AttachToUber(file, n);
                }
            },
            vertexPool);
        // Without a pool the cursors still move past the section's vertices.
        file.SetCursors(positionStart + n, itemStart + n * items);
        vertexCount = n;
        vertexStride = VertexStride(vertexFormat);
        vertexBytes = vertexCount * vertexStride;
    }

    BindMaterial(links, addendum);
    return true;
}

// Cuts one trailing '+' before the look-up, so "brick+" is asked for as "brick". The cut name is
// stored first because the addendum and the binder both work from materialName.
void MeshSection::BindMaterial(const MeshLinks& links, const Addendum* addendum) {
    std::string name = materialName.c_str();
    if (!name.empty() && name.back() == '+') {
        name.pop_back();
        materialName = InternName(name.c_str());
    }
    Material* located = ResolveMaterial(links, addendum);
    if (links.core != nullptr && located != nullptr) {
        links.core->RegisterMaterial(located, 0);
    }
}

// The swap comes before the look-up, so the binder is asked for the new name, which the section
// then keeps. Without a binder the material becomes null.
Material* MeshSection::ResolveMaterial(const MeshLinks& links, const Addendum* addendum) {
    if (addendum != nullptr) {
        StringRef swapped;
        if (addendum->SwapSectionMaterial(*this, swapped)) {
            materialName = swapped;
        }
    }
    material = links.materials != nullptr ? links.materials->LocateMaterial(materialName) : nullptr;
    return material;
}

}  // namespace engine3d
