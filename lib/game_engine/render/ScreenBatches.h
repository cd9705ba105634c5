#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game_engine/render/ActiveBatchLists.h"

namespace engine3d {

class Material;
class RenderCore;
class ScreenPipeline;

// A pre-transformed screen vertex (28 bytes).
struct ScreenVertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    uint32_t colour = 0;
    float u = 0, v = 0;
};
static_assert(sizeof(ScreenVertex) == 28);

// A block of screen storage lent to one list for a frame.
struct ScreenBuffer {
    static constexpr int32_t kIndices = 1536, kVertices = 1024;
    uint32_t links[2] = {0, 0};
    std::array<uint16_t, kIndices> indices{};
    std::array<ScreenVertex, kVertices> vertices{};
};

// A material's screen triangles of this frame.
class TriList {
public:
    // The last 16 vertices of a block stay free.
    static constexpr int32_t kVertexLimit = ScreenBuffer::kVertices - 16;

    TriList(ScreenPipeline& pipeline, Material* material)
        : pipeline_(pipeline), material_(material) {}
    ~TriList();
    TriList(const TriList&) = delete;
    TriList& operator=(const TriList&) = delete;

    // Appends triangles whose indices count from the first given vertex; the
    // list is drawn first when they do not fit, and takes a block when it has
    // none this frame.  False when they can never fit one block.
    bool AddTriangles(const ScreenVertex* vertices, int32_t vertexCount, const uint16_t* indices,
                      int32_t indexCount);
    // A quad as the triangles (0, 1, 2) and (0, 2, 3).
    bool AddQuad(const ScreenVertex corners[4]);
    // With clipping against the render clip rectangle: false for a quad
    // wholly outside one edge; one crossing an edge is cut to the rectangle
    // and appended as a triangle fan.
    bool AddQuad(const ScreenVertex corners[4], bool clip);
    // A convex polygon of 3 to 16 vertices as the fan (0, 1, 2), (0, 2, 3)…
    bool AddFan(const ScreenVertex* polygon, int32_t n);
    // Draws the triangles and gives the block back.
    void Flush();
    // Called by the pipeline with the block it lends.
    void Attach(ScreenBuffer* block, int32_t frame);

    int32_t GetVertexCount() const { return int32_t(vertexEnd_ - vertexBegin_); }
    int32_t GetIndexCount() const { return int32_t(indexEnd_ - indexBegin_); }
    const uint16_t* GetIndices() const { return indexBegin_; }
    const ScreenVertex* GetVertices() const { return vertexBegin_; }
    Material* GetMaterial() const { return material_; }
    int32_t frameId = -1;

private:
    ScreenPipeline& pipeline_;
    Material* material_;
    ScreenVertex* vertexLimit_ = nullptr;
    ScreenVertex* vertexBegin_ = nullptr;
    ScreenVertex* vertexEnd_ = nullptr;
    uint16_t* indexBegin_ = nullptr;
    uint16_t* indexEnd_ = nullptr;
    ScreenBuffer* block_ = nullptr;
};

// The 32 blocks of screen storage and the lists holding them this frame.
class ScreenPipeline {
public:
    static constexpr int32_t kBlocks = 32;

    explicit ScreenPipeline(RenderCore& core);
    ScreenPipeline(const ScreenPipeline&) = delete;
    ScreenPipeline& operator=(const ScreenPipeline&) = delete;

    // The material's screen list, made on first use (the material owns it).
    TriList& ListOf(Material& material);
    // Lends a block to the list and makes it active, drawing every active
    // list first when 32 are active or no block is free.
    void Attach(TriList* list);
    void FlushAll();
    void ReturnBlock(ScreenBuffer* block);
    void Forget(TriList* list);
    void Draw(Material* material, const uint16_t* indices, int32_t indexCount,
              const ScreenVertex* vertices, int32_t vertexCount);

    RenderCore& Core() const { return core_; }
    int32_t GetFrameId() const { return active_.GetFrameId(); }
    int32_t GetActiveCount() const { return active_.GetCount(); }
    int32_t GetInUse() const { return inUse_; }
    int32_t GetHighestInUse() const { return highestInUse_; }
    int32_t GetFree() const { return int32_t(free_.size()) + kBlocks - int32_t(blocks_.size()); }

private:
    RenderCore& core_;
    ActiveBatchLists<TriList, kBlocks> active_;
    // The blocks built so far; a block is built when first lent, and the
    // unbuilt ones are lent before any given back.
    std::vector<std::unique_ptr<ScreenBuffer>> blocks_;
    // The blocks given back, lent again first given back first.
    std::vector<ScreenBuffer*> free_;
    int32_t inUse_ = 0;
    int32_t highestInUse_ = 0;
};

}  // namespace engine3d
