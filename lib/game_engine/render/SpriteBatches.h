#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game_engine/render/ActiveBatchLists.h"
#include "game_engine/render/VertexKinds.h"

namespace engine3d {

class Material;
class RenderCore;
class SpritePipeline;

// Storage for world quads lent to a sprite list.
class SpriteBuffer {
public:
    virtual ~SpriteBuffer() = default;
    virtual LitVertex* Storage() = 0;
    virtual int32_t Capacity() const = 0;
};

template <int N>
class SpriteBufferImpl final : public SpriteBuffer {
public:
    LitVertex* Storage() override { return vertices_.data(); }
    int32_t Capacity() const override { return N; }

private:
    uint32_t links_[2] = {0, 0};
    std::array<LitVertex, N> vertices_{};
};

// A material's world quads of this frame, in storage lent by the pipeline.
class SpriteTriList {
public:
    SpriteTriList(SpritePipeline& pipeline, Material* material)
        : pipeline_(pipeline), material_(material) {}
    // Gives back its storage and leaves the active lists.
    ~SpriteTriList();
    SpriteTriList(const SpriteTriList&) = delete;
    SpriteTriList& operator=(const SpriteTriList&) = delete;

    void AddQuad(const LitVertex& a, const LitVertex& b, const LitVertex& c, const LitVertex& d);
    // Draws the quads and gives the storage back.
    void Flush();
    void AttachBuffer(SpriteBuffer* buffer);

    int32_t GetVertexCount() const { return int32_t(end_ - begin_); }
    SpriteBuffer* GetBuffer() const { return buffer_; }
    Material* GetMaterial() const { return material_; }
    int32_t frameId = -1;

private:
    SpritePipeline& pipeline_;
    Material* material_;
    LitVertex* limit_ = nullptr;
    LitVertex* begin_ = nullptr;
    LitVertex* end_ = nullptr;
    SpriteBuffer* buffer_ = nullptr;
};

// The shared storage of the sprite lists: 32 small buffers of 16 vertices and
// 4 large ones of 2,048, lent per frame, and the index list of 512 quads.
class SpritePipeline {
public:
    static constexpr int32_t kSmallBuffers = 32, kLargeBuffers = 4;
    static constexpr int32_t kSmallVertices = 16, kLargeVertices = 2048;
    static constexpr int32_t kQuads = 512;
    static constexpr int32_t kMaxActive = 36;

    explicit SpritePipeline(RenderCore& core);
    SpritePipeline(const SpritePipeline&) = delete;
    SpritePipeline& operator=(const SpritePipeline&) = delete;

    // The material's sprite list, made on first use (the material owns it).
    SpriteTriList& ListOf(Material& material);
    // Draws every active list and starts a new frame of storage.
    void FlushAll();
    void ReturnBuffer(SpriteBuffer* buffer);
    SpriteBuffer* TakeSmall();
    SpriteBuffer* TakeLarge();
    void Activate(SpriteTriList* list);
    void Forget(SpriteTriList* list);
    // Draws a list's quads with the shared quad indices.
    void Draw(Material* material, const LitVertex* vertices, int32_t count);

    RenderCore& Core() const { return core_; }
    int32_t GetFrameId() const { return active_.GetFrameId(); }
    int32_t GetActiveCount() const { return active_.GetCount(); }
    int32_t GetFreeSmall() const { return int32_t(freeSmall_.size()); }
    int32_t GetFreeLarge() const { return int32_t(freeLarge_.size()); }
    const uint16_t* GetQuadIndices() const { return quadIndices_.data(); }

private:
    RenderCore& core_;
    ActiveBatchLists<SpriteTriList, kMaxActive> active_;
    std::unique_ptr<std::array<SpriteBufferImpl<kSmallVertices>, kSmallBuffers>> small_;
    std::unique_ptr<std::array<SpriteBufferImpl<kLargeVertices>, kLargeBuffers>> large_;
    std::vector<SpriteBuffer*> freeSmall_;
    std::vector<SpriteBuffer*> freeLarge_;
    std::array<uint16_t, kQuads * 6> quadIndices_{};
};

}  // namespace engine3d
