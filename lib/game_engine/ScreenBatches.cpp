/*
 * Gathers screen-space triangles per material, so that many small quads go out in one indexed
 * draw. A TriList borrows a vertex and index block from the ScreenPipeline when triangles first
 * arrive, fills it, and gives it back when flushed. The pipeline owns the fixed set of blocks and
 * tracks the lists in use, flushing them when it runs out of room. Quads can be cut to the global
 * clip rectangle before they are added.
 */
#include "game_engine/ScreenBatches.h"

#include <algorithm>

#include "game_engine/Material.h"
#include "game_engine/RenderCore.h"
#include "game_engine/RenderGlobals.h"

namespace engine3d {

// Vertices not yet flushed are dropped, not drawn. The pipeline has to forget the list first, or
// it would keep a pointer to a dead object.
TriList::~TriList() {
    pipeline_.Forget(this);
    if (block_ != nullptr) {
        pipeline_.ReturnBlock(block_);
    }
}

void TriList::Attach(ScreenBuffer* block, int32_t frame) {
    block_ = block;
    frameId = frame;
    indexBegin_ = indexEnd_ = block->indices.data();
    vertexBegin_ = vertexEnd_ = block->vertices.data();
    vertexLimit_ = vertexBegin_ + kVertexLimit;
}

bool TriList::AddTriangles(const ScreenVertex* vertices, int32_t vertexCount,
                           const uint16_t* indices, int32_t indexCount) {
    // A batch larger than an empty block could not fit even after a flush, so it is refused before
    // anything is changed.
    if (vertexCount <= 0 || indexCount < 0 || vertexCount > kVertexLimit ||
        indexCount > ScreenBuffer::kIndices) {
        return false;
    }
    if (block_ != nullptr && (vertexEnd_ + vertexCount > vertexLimit_ ||
                              indexEnd_ + indexCount > indexBegin_ + ScreenBuffer::kIndices)) {
        // Flush leaves the list without a block, so the test below fetches a new one.
        Flush();
    }
    if (frameId != pipeline_.GetFrameId() || block_ == nullptr) {
        pipeline_.Attach(this);
    }
    // Taken after Attach, which resets the vertex range. Indices are moved up by the vertices
    // already held: with 4 present, a quad's 0, 1, 2, 0, 2, 3 is stored as 4, 5, 6, 4, 6, 7.
    const auto base = uint16_t(GetVertexCount());
    std::copy(vertices, vertices + vertexCount, vertexEnd_);
    vertexEnd_ += vertexCount;
    for (int32_t i = 0; i < indexCount; ++i) {
        *indexEnd_++ = uint16_t(indices[i] + base);
    }
    return true;
}

bool TriList::AddQuad(const ScreenVertex corners[4]) {
    static constexpr uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    return AddTriangles(corners, 4, kQuad, 6);
}

namespace {
namespace FILE_LOCAL {

// A quad cut by four edges has at most eight corners.
constexpr int kMaxClipped = 8;

// Edges of the clip rectangle {top, bottom, left, right}: 0 left, 1 right,
// 2 top, 3 bottom.
bool Inside(const ScreenVertex& v, int edge, const float (&rect)[4]) {
    switch (edge) {
        case 0:
            return v.x >= rect[2];
        case 1:
            return v.x <= rect[3];
        case 2:
            return v.y >= rect[0];
        default:
            return v.y <= rect[1];
    }
}

// How far along a to b the edge is met: from x = 0 to x = 10 with the left edge at 4 it gives 0.4.
// The two points must lie on different sides, which also keeps the divisor from being zero.
float Fraction(const ScreenVertex& a, const ScreenVertex& b, int edge, const float (&rect)[4]) {
    const float bound = edge == 0 ? rect[2] : edge == 1 ? rect[3] : edge == 2 ? rect[0] : rect[1];
    const float from = edge < 2 ? a.x : a.y, to = edge < 2 ? b.x : b.y;
    return (bound - from) / (to - from);
}

ScreenVertex Between(const ScreenVertex& a, const ScreenVertex& b, float t) {
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    ScreenVertex v;
    v.x = mix(a.x, b.x);
    v.y = mix(a.y, b.y);
    v.z = mix(a.z, b.z);
    v.rhw = mix(a.rhw, b.rhw);
    v.u = mix(a.u, b.u);
    v.v = mix(a.v, b.v);
    // Each 8-bit channel is mixed by itself, so none carries into its neighbour; the fraction is
    // cut off, so halfway from 0 to 255 gives 127.
    for (int shift = 0; shift < 32; shift += 8) {
        const float c = mix(float((a.colour >> shift) & 0xFF), float((b.colour >> shift) & 0xFF));
        v.colour |= (uint32_t(c) & 0xFF) << shift;
    }
    return v;
}

}  // namespace FILE_LOCAL
}  // namespace

// Answers false when nothing is left to draw. A quad wholly inside takes the plain path; otherwise
// the polygon is cut by one edge after another, each cut working on the result of the one before.
bool TriList::AddQuad(const ScreenVertex corners[4], bool clip) {
    if (!clip) {
        return AddQuad(corners);
    }
    const float(&rect)[4] = gRenderClipRect;
    bool crossing = false;
    for (int edge = 0; edge < 4; ++edge) {
        int inside = 0;
        for (int i = 0; i < 4; ++i) {
            inside += FILE_LOCAL::Inside(corners[i], edge, rect) ? 1 : 0;
        }
        // All four corners beyond the same edge means that no part can be visible.
        if (inside == 0) {
            return false;
        }
        crossing = crossing || inside < 4;
    }
    if (!crossing) {
        return AddQuad(corners);
    }
    ScreenVertex polygon[FILE_LOCAL::kMaxClipped], next[FILE_LOCAL::kMaxClipped];
    int n = 4;
    std::copy(corners, corners + 4, polygon);
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const ScreenVertex& a = polygon[i];
            const ScreenVertex& b = polygon[(i + 1) % n];
            const bool aIn = FILE_LOCAL::Inside(a, edge, rect);
            const bool bIn = FILE_LOCAL::Inside(b, edge, rect);
            if (aIn) {
                next[m++] = a;
            }
            // A side that changes sides adds its crossing point after a, which keeps the corners
            // in order around the polygon.
            if (aIn != bIn && m < FILE_LOCAL::kMaxClipped) {
                next[m++] = FILE_LOCAL::Between(a, b, FILE_LOCAL::Fraction(a, b, edge, rect));
            }
        }
        n = m;
        std::copy(next, next + n, polygon);
    }
    if (n < 3) {
        return false;
    }
    // Triangles fan out from corner 0: five corners give 0 1 2, 0 2 3 and 0 3 4. Eight corners
    // need 18 indices, the size of the array.
    uint16_t fan[3 * (FILE_LOCAL::kMaxClipped - 2)];
    int32_t indices = 0;
    for (int i = 2; i < n; ++i) {
        fan[indices++] = 0;
        fan[indices++] = uint16_t(i - 1);
        fan[indices++] = uint16_t(i);
    }
    return AddTriangles(polygon, n, fan, indices);
}

void TriList::Flush() {
    {
        const CounterScope timer(pipeline_.Core().GetMonitor(), perfcounter::kScreen);
        const int32_t n = GetVertexCount();
        if (n > 0) {
            pipeline_.Draw(material_, indexBegin_, GetIndexCount(), vertexBegin_, n);
        }
    }
    // The block goes back only after the draw, which reads its memory. An empty list draws nothing
    // but still returns its block.
    if (block_ != nullptr) {
        pipeline_.ReturnBlock(block_);
    }
    block_ = nullptr;
    vertexLimit_ = vertexBegin_ = vertexEnd_ = nullptr;
    indexBegin_ = indexEnd_ = nullptr;
    frameId = -1;
}

ScreenPipeline::ScreenPipeline(RenderCore& core)
    : core_(core), blocks_(std::make_unique<std::array<ScreenBuffer, kBlocks>>()) {
    for (auto& block : *blocks_) {
        free_.push_back(&block);
    }
}

// The list is made on first use and owned by the material. Its destructor calls back into this
// pipeline, so the pipeline must outlive it.
TriList& ScreenPipeline::ListOf(Material& material) {
    if (material.screenList == nullptr) {
        material.screenList = std::make_unique<TriList>(*this, &material);
    }
    return *material.screenList;
}

void ScreenPipeline::Attach(TriList* list) {
    // Room has to be made before a block is taken, since front() needs a non-empty free list; a
    // flushed list hands its block back through ReturnBlock.
    if (active_.IsFull() || free_.empty()) {
        FlushAll();
    }
    ScreenBuffer* block = free_.front();
    free_.erase(free_.begin());
    ++inUse_;
    highestInUse_ = std::max(highestInUse_, inUse_);
    list->Attach(block, active_.GetFrameId());
    active_.Add(list);
}

void ScreenPipeline::ReturnBlock(ScreenBuffer* block) {
    --inUse_;
    free_.push_back(block);
}

void ScreenPipeline::Forget(TriList* list) {
    active_.Forget(list);
}

void ScreenPipeline::Draw(Material* material, const uint16_t* indices, int32_t indexCount,
                          const ScreenVertex* vertices, int32_t vertexCount) {
    core_.DrawIndexedUserScreen(material, nullptr, false, indexCount, indices, vertexCount,
                                vertices);
}

void ScreenPipeline::FlushAll() {
    active_.FlushAll();
}

}  // namespace engine3d
