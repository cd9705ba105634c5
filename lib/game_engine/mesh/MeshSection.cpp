/*
 * Turns a vertex format number into a typed vertex pool and a byte stride, and works on a section
 * through that pool. The pool is a variant, so std::visit picks the code for its vertex type and
 * std::monostate stands for a format without a pool. Drawing starts at PrepareDraw, which has
 * PrimeGeometry fetch the vertex buffer when none is set and then copies the section's fields into
 * the draw record.
 */
#include "game_engine/mesh/MeshSection.h"

#include <type_traits>

namespace engine3d {

namespace {

template <typename V>
SectionVertexPool MakePool(VertexBufferManager& buffers) {
    return std::make_unique<VertexPool<V>>(buffers);
}

}  // namespace

SectionVertexPool MakeVertexPool(VertexBufferManager& buffers, int32_t format) {
    switch (format) {
        case LitVertex::kFormat:
            return MakePool<LitVertex>(buffers);
        case UnlitVertex::kFormat:
            return MakePool<UnlitVertex>(buffers);
        case ThinVertex::kFormat:
            return MakePool<ThinVertex>(buffers);
        case RawVertex::kFormat:
            return MakePool<RawVertex>(buffers);
        case FatDeformVertex::kFormat:
            return MakePool<FatDeformVertex>(buffers);
        case FatVertex::kFormat:
            return MakePool<FatVertex>(buffers);
        case DeformVertex::kFormat:
            return MakePool<DeformVertex>(buffers);
        default:
            return std::monostate{};
    }
}

// The switch must cover the same formats as MakeVertexPool. A stride does not identify a format:
// FatVertex and DeformVertex both take 40 bytes.
int32_t VertexStride(int32_t format) {
    switch (format) {
        case LitVertex::kFormat:
            return 24;
        case UnlitVertex::kFormat:
            return 32;
        case ThinVertex::kFormat:
            return 20;
        case RawVertex::kFormat:
            return 12;
        case FatDeformVertex::kFormat:
            return 48;
        case FatVertex::kFormat:
            return 40;
        case DeformVertex::kFormat:
            return 40;
        default:
            return 0;
    }
}

MeshSection::MeshSection(VertexBufferManager& buffers, int32_t format)
    : flags(0x1 | sectionflag::kVisible),
      vertexFormat(format),
      vertexPool(MakeVertexPool(buffers, format)) {
    bounds.SetEmpty();
}

MeshSection::~MeshSection() = default;

void MeshSection::SetVisible(bool visible) {
    if (visible) {
        flags |= sectionflag::kVisible;
    } else {
        flags &= ~sectionflag::kVisible;
    }
}

void MeshSection::PrimeGeometry() {
    std::visit(
        [this](auto& pool) {
            using P = std::decay_t<decltype(pool)>;
            // std::monostate has no element_type, so this must stay a compile-time branch for the
            // visitor to compile.
            if constexpr (!std::is_same_v<P, std::monostate>) {
                using V = typename P::element_type::Vertex;
                if (pool == nullptr || pool->GetCount() == 0) {
                    return;
                }
                // A format that is not drawable only has its vertices fetched; vertexBuffer keeps
                // its value, so while it is null each PrepareDraw comes back here.
                if constexpr (V::kDrawable) {
                    vertexBuffer = pool->GetVertexBuffer();
                } else {
                    (void)pool->GetVertices();
                }
            }
        },
        vertexPool);
}

bool MeshSection::GetPosition(int32_t i, Vector3d& out) {
    return std::visit(
        [&](auto& pool) {
            using P = std::decay_t<decltype(pool)>;
            if constexpr (std::is_same_v<P, std::monostate>) {
                return false;
            } else {
                // Valid indices run from 0 to GetCount() - 1; on false, out is left as the caller
                // had it.
                if (pool == nullptr || i < 0 || i >= pool->GetCount()) {
                    return false;
                }
                pool->GetPosition(i, out);
                return true;
            }
        },
        vertexPool);
}

MeshSectionDraw& MeshSection::PrepareDraw() {
    if (vertexBuffer == nullptr) {
        PrimeGeometry();
    }
    draw.kind = vertexFormat;
    draw.vertices = vertexBuffer;
    draw.indices = indexBuffer;
    draw.strip = strip;
    draw.vertexCount = vertexCount;
    // Each strip index after the first two adds a triangle, so 12 indices make 10 triangles as a
    // strip but 4 as a list.
    draw.triangleCount = strip ? indexCount - 2 : indexCount / 3;
    return draw;
}

}  // namespace engine3d
