/*
 * Defines the surfaces, textures and buffers that the recording device hands out. A cube texture
 * owns one texture per face and lets face 0 answer the calls that name no face. RecordingBuffer
 * holds storage and lock state once, and the vertex and index buffer types are both made from it
 * by templates.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device/Device.h"
#include "platform/device/SurfaceBytes.h"

// Resources of the recording device: plain memory, so what a test writes
// through a lock reads back through the next one.
namespace platform::device {

class RecordingSurface final : public SurfaceMemory {
public:
    RecordingSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t usage, Pool pool);
    HResult LockRect(LockedRect& out, const Rect* rect, uint32_t flags) override;
    HResult UnlockRect() override;
};

// The constructor only fills the inherited levels_; the level calls the cube texture forwards to
// come from LevelChain.
class RecordingTexture final : public LevelChain<RecordingSurface> {
public:
    RecordingTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                     uint32_t format, Pool pool);
};

class RecordingCubeTexture final : public CubeTexture {
public:
    RecordingCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                         Pool pool);
    // All faces are built from the same arguments, so the count of face 0 holds for the others.
    uint32_t GetLevelCount() const override { return faces_[0]->GetLevelCount(); }
    HResult GetLevelDesc(uint32_t level, SurfaceDesc& out) const override;
    std::shared_ptr<Surface> GetSurfaceLevel(uint32_t level) override {
        return faces_[0]->GetSurfaceLevel(level);
    }
    // Reaches face 0 alone; the other five are locked through LockFace, and the unlock must name
    // the same face.
    HResult LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags) override {
        return faces_[0]->LockRect(level, out, rect, flags);
    }
    HResult UnlockRect(uint32_t level) override { return faces_[0]->UnlockRect(level); }
    std::shared_ptr<Surface> GetCubeMapSurface(CubeFace face, uint32_t level) override;
    HResult LockFace(CubeFace face, uint32_t level, LockedRect& out, const Rect* rect,
                     uint32_t flags) override;
    HResult UnlockFace(CubeFace face, uint32_t level) override;

private:
    // Filled by the constructor and not reassigned later, which is why the methods dereference an
    // entry without a null test.
    std::unique_ptr<RecordingTexture> faces_[6];
};

class RecordingBuffer {
public:
    RecordingBuffer(uint32_t length, uint32_t usage, Pool pool)
        : bytes_(length), usage_(usage), pool_(pool) {}
    // The flags change nothing in memory.
    HResult LockBytes(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags);
    HResult UnlockBytes();
    // The storage was sized from a 32-bit length and no method resizes it, so the cast loses
    // nothing.
    uint32_t Length() const { return static_cast<uint32_t>(bytes_.size()); }
    // Needs no lock, so data written through an open lock can be read here before the unlock.
    const uint8_t* Bytes() const { return bytes_.data(); }
    bool IsLocked() const { return locked_; }
    uint32_t Usage() const { return usage_; }
    Pool GetPool() const { return pool_; }
    uint32_t LockCount() const { return lockCount_; }

private:
    ZeroedBytes bytes_;
    uint32_t usage_;
    Pool pool_;
    bool locked_ = false;
    // Counts successful locks only and never goes down.
    uint32_t lockCount_ = 0;
};

using RecordingVertexBuffer = VertexBufferOf<RecordingBuffer>;
using RecordingIndexBuffer = IndexBufferOf<RecordingBuffer>;

}  // namespace platform::device
