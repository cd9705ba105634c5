#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "core/math/Vector3d.h"
#include "game_engine/render/VertexKinds.h"

class ChunkedData;

namespace engine3d {

class UberMeshStreams;
class VertexBuffer;
class VertexBufferManager;

// The vertices of one mesh section, all of one kind. A pool is filled from a
// "vertexpool" chunk, left pending on a combined mesh (decoded on first use),
// or built at run time through AddVertex and Compile. Drawable kinds keep
// their vertices in the vertex buffer's system copy; the deform kinds in a
// zero-filled block of their own.
template <typename V>
class VertexPool {
public:
    using Vertex = V;

    explicit VertexPool(VertexBufferManager& buffers) : buffers_(buffers) {}
    ~VertexPool();
    VertexPool(const VertexPool&) = delete;
    VertexPool& operator=(const VertexPool&) = delete;

    // Index of an equal vertex already added, else of the appended one.
    int32_t AddVertex(const V& vertex);
    // Turns the build list into the pool's vertices, shifted by the origin in
    // x and y; answers count * the vertex size (0 for an empty list).
    int32_t Compile(float originX, float originY);
    // Empties the pool apart from its count.
    void Clear();
    // Reads the "vertexpool" chunk (version 1.0) after the current chunk,
    // shifting x and y by the origin and appending each vertex to `build`
    // when one is given. Answers count * the vertex size.
    int32_t Load(ChunkedData& file, UberMeshStreams* build, float originX, float originY);
    // Makes the pool pending on a combined mesh: `count` vertices from the
    // mesh's current cursors, which advance past them. A range beyond the
    // loaded streams leaves the pool empty, logged.
    void AttachToUber(UberMeshStreams& source, int32_t count);

    // Drawable kinds: the vertex buffer, made (and filled from a pending
    // source) on first call; null when the pool is empty.
    VertexBuffer* GetVertexBuffer();
    V* GetVertices();
    V* GetVertex(int32_t i) { return GetVertices() + i; }
    void GetPosition(int32_t i, Vector3d& out);
    // Decodes a pending pool's vertices into `destination` (room for count).
    void Unpack(V* destination);

    int32_t GetCount() const { return count_; }
    void SetCount(int32_t count) { count_ = count; }
    UberMeshStreams* GetSource() const { return source_; }
    int32_t GetPositionStart() const { return positionStart_; }
    int32_t GetItemStart() const { return itemStart_; }
    size_t GetBuildSize() const { return build_.size(); }
    // The vertices AddVertex gathered (run-time geometry draws straight from them).
    const V* GetBuildList() const { return build_.data(); }
    bool HasData() const { return data_ != nullptr; }

private:
    struct Less {
        bool operator()(const V& a, const V& b) const { return VertexLess(a, b); }
    };
    void ReleaseStorage();
    bool Decode(V* destination);

    VertexBufferManager& buffers_;
    std::map<V, int32_t, Less> index_;
    std::vector<V> build_;
    int32_t count_ = 0;
    VertexBuffer* buffer_ = nullptr;
    V* data_ = nullptr;
    std::vector<V> block_;  // deform kinds
    UberMeshStreams* source_ = nullptr;
    int32_t positionStart_ = 0;
    int32_t itemStart_ = 0;
};

using LitVertexPool = VertexPool<LitVertex>;
using UnlitVertexPool = VertexPool<UnlitVertex>;
using ThinVertexPool = VertexPool<ThinVertex>;
using RawVertexPool = VertexPool<RawVertex>;
using FatVertexPool = VertexPool<FatVertex>;
using DeformVertexPool = VertexPool<DeformVertex>;
using FatDeformVertexPool = VertexPool<FatDeformVertex>;

extern template class VertexPool<LitVertex>;
extern template class VertexPool<UnlitVertex>;
extern template class VertexPool<ThinVertex>;
extern template class VertexPool<RawVertex>;
extern template class VertexPool<FatVertex>;
extern template class VertexPool<DeformVertex>;
extern template class VertexPool<FatDeformVertex>;

}  // namespace engine3d
