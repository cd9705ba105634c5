#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device/Device.h"
#include "platform/device/SurfaceBytes.h"
#include "platform/gl/GlFormats.h"

// Resources of the GL device.  Every texel and vertex has a copy in memory
// that locks hand out; unlocking uploads the locked part.  Surfaces that the
// device renders into read their texels back when locked.  GL names die with
// their last holder, but only while the context that made them lives.
namespace platform::device {

// Decodes a DXT surface (size bytes of blocks) into RGBA8 texels, top row
// first, for drivers without S3TC; false when the data cannot be decoded.
// platform::device::DecodeDxtSurface has this shape.  Installed by whoever
// creates the device; null: compressed formats need S3TC.
using DxtDecoder = bool (*)(uint32_t format, const uint8_t* blocks, size_t size, uint32_t width,
                            uint32_t height, uint8_t* rgba);
void InstallDxtDecoder(DxtDecoder decoder);
DxtDecoder InstalledDxtDecoder();

// Shared by the device and every resource: false once the context is gone.
using GlLife = std::shared_ptr<bool>;

enum class GlNameKind { kTexture, kRenderbuffer, kBuffer };

// How many GL names have been deleted so far.  GL detaches a deleted object
// from the bindings it had and hands its name out again, so the device
// forgets what it remembers of its bindings whenever this moves.
uint64_t DeletedGlNames();

class GlName {
public:
    GlName(GlNameKind kind, GlLife life);
    ~GlName();
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    uint32_t Get() const { return name_; }
    // False once the device and its context are gone: memory copies stay
    // usable, GL is never called.
    bool Alive() const { return life_ && *life_; }

private:
    GlNameKind kind_;
    GlLife life_;
    uint32_t name_ = 0;
};

class GlSurface final : public SurfaceMemory {
public:
    // texture null: a system-memory surface; depth: a depth-stencil renderbuffer.
    // decoded: a DXT level kept as blocks in memory and as texels in GL.
    GlSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t usage, Pool pool,
              std::shared_ptr<GlName> texture, uint32_t level, ResourceType type,
              bool decoded = false);
    HResult LockRect(LockedRect& out, const Rect* rect, uint32_t flags) override;
    HResult UnlockRect() override;

    // The GL texture (0 for memory and depth surfaces) and its level.
    uint32_t TextureName() const { return texture_ ? texture_->Get() : 0; }
    uint32_t Level() const { return level_; }
    bool IsDepth() const { return (desc_.usage & usage::kDepthStencil) != 0; }
    const std::shared_ptr<GlName>& Name() const { return texture_; }
    // A face of a cube texture (0..5, Direct3D's and GL's common order).
    void SetCubeFace(int face) { face_ = face; }
    // Reads the GL level into memory (render targets) / writes memory to it.
    void Download();
    void Upload();

private:
    // Binds the level's texture and answers its GL image target with its
    // format in g; 0 when there is nothing to move (memory only, a context
    // gone, a format GL lacks).
    uint32_t BindImage(GlFormat& g) const;

    ResourceType owner_;
    std::shared_ptr<GlName> texture_;
    uint32_t level_;
    bool decoded_ = false;
    int face_ = -1;
    bool lockedReadOnly_ = false;
};

class GlTexture final : public LevelChain<GlSurface> {
public:
    GlTexture(GlLife life, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
              uint32_t format, Pool pool, bool decodeDxt = false);

    uint32_t Name() const { return name_->Get(); }
    uint32_t Format() const { return format_; }
    uint32_t Width() const { return levels_[0]->Width(); }
    uint32_t Height() const { return levels_[0]->Height(); }

private:
    std::shared_ptr<GlName> name_;
    uint32_t format_;
};

class GlCubeTexture final : public CubeTexture {
public:
    GlCubeTexture(GlLife life, uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                  Pool pool);
    uint32_t GetLevelCount() const override { return static_cast<uint32_t>(faces_[0].size()); }
    HResult GetLevelDesc(uint32_t level, SurfaceDesc& out) const override;
    std::shared_ptr<Surface> GetSurfaceLevel(uint32_t level) override {
        return GetCubeMapSurface(CubeFace::kPositiveX, level);
    }
    HResult LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags) override {
        return LockFace(CubeFace::kPositiveX, level, out, rect, flags);
    }
    HResult UnlockRect(uint32_t level) override { return UnlockFace(CubeFace::kPositiveX, level); }
    std::shared_ptr<Surface> GetCubeMapSurface(CubeFace face, uint32_t level) override;
    HResult LockFace(CubeFace face, uint32_t level, LockedRect& out, const Rect* rect,
                     uint32_t flags) override;
    HResult UnlockFace(CubeFace face, uint32_t level) override;

    uint32_t Name() const { return name_->Get(); }

private:
    GlSurface* Face(CubeFace face, uint32_t level) const;

    std::shared_ptr<GlName> name_;
    std::vector<std::shared_ptr<GlSurface>> faces_[6];
};

class GlBuffer {
public:
    GlBuffer(GlLife life, uint32_t target, uint32_t length, uint32_t usage);
    HResult LockBytes(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags);
    HResult UnlockBytes();
    uint32_t Length() const { return static_cast<uint32_t>(bytes_.size()); }
    const uint8_t* Bytes() const { return bytes_.data(); }
    uint32_t BufferName() const { return name_.Get(); }

private:
    GlName name_;
    uint32_t target_;
    std::vector<uint8_t> bytes_;
    bool locked_ = false;
    bool readOnly_ = false;
    uint32_t lockOffset_ = 0, lockSize_ = 0;
};

using GlVertexBuffer = VertexBufferOf<GlBuffer>;
using GlIndexBuffer = IndexBufferOf<GlBuffer>;

}  // namespace platform::device
