/*
 * Holds the vertices of one kind and produces them from whichever source the pool was given:
 * vertices added one by one and compiled, a file chunk, or a range of a combined mesh that is
 * decoded on first use. Drawable kinds end up in the system copy of a vertex buffer, the deform
 * kinds in the pool's own block. GetVertices hides the difference and caches the pointer in data_,
 * so whatever replaces the storage must also reset that pointer.
 */
#include "game_engine/render/VertexPool.h"

#include <cstring>
#include <optional>

#include "core/diagnostics/Log.h"
#include "core/files/ChunkedData.h"
#include "game_engine/mesh/UberMeshStreams.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/render/VertexBuffer.h"

namespace engine3d {

template <typename V>
VertexPool<V>::~VertexPool() {
    buffers_.ReleaseVertexBuffer(buffer_);
}

// Returns the index of an equivalent vertex if there is one, else appends: adding A, B, A gives 0,
// 1, 0. The map stores the position the vertex is about to take in build_.
template <typename V>
int32_t VertexPool<V>::AddVertex(const V& vertex) {
    const auto [it, added] = index_.emplace(vertex, int32_t(build_.size()));
    if (added) {
        build_.push_back(vertex);
    }
    return it->second;
}

// Leaves build_ and count_ alone, so Compile can run it before storing new vertices. data_ has to
// go too, since it points into the buffer or block dropped here.
template <typename V>
void VertexPool<V>::ReleaseStorage() {
    index_.clear();
    buffers_.ReleaseVertexBuffer(buffer_);
    buffer_ = nullptr;
    block_ = std::vector<V>();
    data_ = nullptr;
    source_ = nullptr;
    positionStart_ = 0;
    itemStart_ = 0;
}

// Turns the added vertices into final storage, with x and y relative to the origin and z
// unchanged. Returns the size in bytes, such as 72 for three lit vertices, or 0 when none were
// added.
template <typename V>
int32_t VertexPool<V>::Compile(float originX, float originY) {
    std::vector<V> taken = std::move(build_);
    // A moved-from vector has no guaranteed contents, so a fresh one makes sure the next AddVertex
    // starts at index 0.
    build_ = std::vector<V>();
    ReleaseStorage();
    count_ = int32_t(taken.size());
    if (count_ == 0) {
        return 0;
    }
    for (V& v : taken) {
        v.x -= originX;
        v.y -= originY;
    }
    if constexpr (V::kDrawable) {
        buffer_ = buffers_.CreateVertexBuffer(V::kFormat, uint32_t(count_));
        if (buffer_ != nullptr) {
            std::memcpy(buffer_->GetSystemCopy(), taken.data(), taken.size() * sizeof(V));
        }
    } else {
        // The vertex-buffer layer has no stride for the deform kinds, so the
        // compiled vertices stay in the pool's own block.
        block_ = std::move(taken);
    }
    return count_ * int32_t(sizeof(V));
}

template <typename V>
void VertexPool<V>::Clear() {
    build_.clear();
    ReleaseStorage();
}

// Returns the bytes held, or 0 on a missing chunk, a version other than 1.0, a refused count or no
// storage.
template <typename V>
int32_t VertexPool<V>::Load(ChunkedData& file, UberMeshStreams* build, float originX,
                            float originY) {
    Clear();
    count_ = 0;
    uint8_t major = 0, minor = 0;
    if (!file.FindChunk("vertexpool", major, minor) || major != 1 || minor != 0) {
        return 0;
    }
    uint32_t count = 0;
    if (!file.ReadBytes(&count, sizeof(count))) {
        return 0;
    }
    // Each vertex takes at least its three position floats of the chunk; a
    // count the chunk cannot hold is refused before anything is allocated.
    const uint32_t size = file.GetCurrentChunk().size;
    // With a chunk size of 244, 240 bytes remain and at most 20 vertices pass. Dividing avoids the
    // overflow that count * 12 could hit.
    const uint32_t left = size >= 4 ? size - 4 : 0;
    if (count > left / 12) {
        klog::Warning("VertexPool", "Load", "%s: vertex count %u does not fit its chunk",
                      file.GetName().c_str(), count);
        return 0;
    }
    count_ = int32_t(count);
    // Deform kinds put their count in the item stream before their vertices. AttachToUber does not
    // read it, so the item cursor must already be past it by then.
    if (!V::kDrawable && build != nullptr) {
        build->WriteInt(count);
    }
    V* out = nullptr;
    if constexpr (V::kDrawable) {
        // Relies on count_ being set above and on source_ being null after Clear, so the buffer is
        // created zeroed with nothing decoded into it.
        if (GetVertexBuffer() != nullptr) {
            out = reinterpret_cast<V*>(buffer_->GetSystemCopy());
        }
    } else {
        block_.assign(count, V{});
        out = block_.data();
        data_ = out;
    }
    if (out == nullptr) {
        return 0;
    }
    // The origin is subtracted before writing, so the combined mesh receives the shifted position
    // as well.
    for (uint32_t i = 0; i < count; ++i) {
        V& v = out[i];
        v.ReadFromChunk(file);
        v.x -= originX;
        v.y -= originY;
        if (build != nullptr) {
            v.WriteToUber(*build);
        }
    }
    return count_ * int32_t(sizeof(V));
}

// Only notes where the vertices lie and moves the cursors past them; 10 fat vertices advance
// positions by 10 and items by 30. The source must outlive later decoding. A range that does not
// fit empties the pool and leaves the cursors in place.
template <typename V>
void VertexPool<V>::AttachToUber(UberMeshStreams& source, int32_t count) {
    const int items = ItemsPerVertex(V::kFormat);
    const int32_t positionStart = source.GetPositionCursor();
    const int32_t itemStart = items == 0 ? 0 : source.GetItemCursor();
    if (!source.HoldsRange(positionStart, itemStart, count, items)) {
        klog::Warning("VertexPool", "AttachToUber",
                      "%d vertices at position %d, item %d lie outside the combined mesh", count,
                      positionStart, itemStart);
        count_ = 0;
        return;
    }
    count_ = count;
    source_ = &source;
    positionStart_ = positionStart;
    itemStart_ = itemStart;
    source.SetCursors(positionStart + count,
                      source.GetItemCursor() + (items == 0 ? 0 : count * items));
}

// Needs room for count_ vertices at the destination, and writes nothing when it returns false.
template <typename V>
bool VertexPool<V>::Decode(V* destination) {
    if (source_ == nullptr || destination == nullptr) {
        return false;
    }
    UberMeshStreams& uber = *source_;
    if (!uber.HoldsRange(positionStart_, itemStart_, count_, ItemsPerVertex(V::kFormat))) {
        klog::Warning("VertexPool", "Decode", "%d vertices lie outside the combined mesh", count_);
        return false;
    }
    std::optional<CounterScope> timer;
    if (uber.GetMonitor() != nullptr) {
        timer.emplace(*uber.GetMonitor(), perfcounter::kUberRebuild);
    }
    // The cursors belong to the whole combined mesh, so they are put back for whoever is reading
    // it in sequence.
    const int32_t savedPosition = uber.GetPositionCursor();
    const int32_t savedItem = uber.GetItemCursor();
    uber.SetCursors(positionStart_, itemStart_);
    for (int32_t i = 0; i < count_; ++i) {
        destination[i].ReadFromUber(uber);
    }
    uber.SetCursors(savedPosition, savedItem);
    return true;
}

// Creates the buffer on first request and fills it only if the pool is attached to a combined
// mesh. An empty pool or a deform kind gives null.
template <typename V>
VertexBuffer* VertexPool<V>::GetVertexBuffer() {
    if constexpr (!V::kDrawable) {
        return nullptr;
    } else {
        if (buffer_ != nullptr || count_ == 0) {
            return buffer_;
        }
        buffer_ = buffers_.CreateVertexBuffer(V::kFormat, uint32_t(count_));
        if (buffer_ != nullptr && source_ != nullptr) {
            Decode(reinterpret_cast<V*>(buffer_->GetSystemCopy()));
        }
        return buffer_;
    }
}

template <typename V>
V* VertexPool<V>::GetVertices() {
    if (data_ != nullptr) {
        return data_;
    }
    if constexpr (V::kDrawable) {
        if (buffer_ != nullptr || (count_ != 0 && GetVertexBuffer() != nullptr)) {
            data_ = reinterpret_cast<V*>(buffer_->GetSystemCopy());
        }
    } else if (count_ > 0) {
        // Compile and Load already size the block to count_, so only an attached pool decodes
        // here, and only once.
        if (block_.size() != size_t(count_)) {
            block_.assign(size_t(count_), V{});
            Decode(block_.data());
        }
        data_ = block_.data();
    }
    // Before Compile the added vertices are returned directly. This pointer is not cached, because
    // the next AddVertex may move them.
    if (data_ == nullptr) {
        return build_.empty() ? nullptr : build_.data();
    }
    return data_;
}

template <typename V>
void VertexPool<V>::GetPosition(int32_t i, Vector3d& out) {
    const V* v = GetVertex(i);
    out = {v->x, v->y, v->z};
}

// Decodes into the caller's memory and keeps no copy. A pool that is not attached leaves the
// destination untouched.
template <typename V>
void VertexPool<V>::Unpack(V* destination) {
    Decode(destination);
}

// The member definitions live here rather than in the header, so a new vertex kind needs its own
// line in this list to link.
template class VertexPool<LitVertex>;
template class VertexPool<UnlitVertex>;
template class VertexPool<ThinVertex>;
template class VertexPool<RawVertex>;
template class VertexPool<FatVertex>;
template class VertexPool<DeformVertex>;
template class VertexPool<FatDeformVertex>;

}  // namespace engine3d
