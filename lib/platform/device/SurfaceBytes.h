#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/device/Device.h"

// What every backend's resources share: a level's memory copy and its lock,
// where a locked rectangle starts in a level's bytes, which byte ranges of a buffer may be locked,
// the copy of CopyRects, the texture that is a chain of levels, and the vertex and index buffers
// over a backend's byte store.
namespace platform::device {

// The byte offset of rect's top-left texel in a level of the given format
// and pitch (0 for the whole level); false when the rectangle is empty or
// leaves the level, or, compressed, does not start on a 4 x 4 block.
[[nodiscard]] bool LockOffset(const SurfaceDesc& desc, uint32_t pitch, const Rect* rect,
                              size_t& offset);

// Whether size bytes from offset (size 0: up to the end) lie in length bytes.
[[nodiscard]] bool ValidLockRange(size_t length, uint32_t offset, uint32_t size);

// A zeroed block of bytes from calloc.  A large block comes from the system
// already zero, so its pages cost nothing until touched: a device's back
// buffer, front buffer and depth level are megabytes each, and most of
// them are never read or written off screen.
class ZeroedBytes {
public:
    ZeroedBytes() = default;
    explicit ZeroedBytes(size_t size) { assign(size); }

    // Any earlier bytes go; size zero bytes follow.  Out of memory throws
    // std::bad_alloc, as a vector's would.
    void assign(size_t size) {
        data_.reset(size != 0 ? static_cast<uint8_t*>(std::calloc(size, 1)) : nullptr);
        if (size != 0 && data_ == nullptr) {
            size_ = 0;
            throw std::bad_alloc();
        }
        size_ = size;
    }
    uint8_t* data() { return data_.get(); }
    const uint8_t* data() const { return data_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    struct Free {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<uint8_t, Free> data_;
    size_t size_ = 0;
};

// A level of a surface or texture with its copy in memory, locked one lock
// at a time.
class SurfaceMemory : public Surface {
public:
    HResult GetDesc(SurfaceDesc& out) const override;

    uint32_t Width() const { return desc_.width; }
    uint32_t Height() const { return desc_.height; }
    uint32_t Format() const { return desc_.format; }
    uint32_t Pitch() const { return pitch_; }
    uint8_t* Bits() { return bytes_.data(); }
    const uint8_t* Bits() const { return bytes_.data(); }
    bool IsLocked() const { return locked_; }

protected:
    // withBytes false: no memory copy (a depth-stencil level); the
    // description still gives the level's size.
    SurfaceMemory(uint32_t width, uint32_t height, uint32_t format, uint32_t usage, Pool pool,
                  bool withBytes);
    // Where rect starts in the bytes; false while a lock is held or for a
    // rectangle LockOffset refuses.
    [[nodiscard]] bool CanLock(const Rect* rect, size_t& offset) const;
    // Takes the lock and hands out the bytes from offset.
    HResult Lock(LockedRect& out, size_t offset);
    // Ends the lock; false when none was held.
    [[nodiscard]] bool Unlock();

    SurfaceDesc desc_;
    uint32_t pitch_ = 0;
    ZeroedBytes bytes_;
    bool locked_ = false;
};

// A level's bytes as CopyRects reads and writes them.
struct SurfaceBytes {
    uint8_t* bits;
    uint32_t pitch, width, height, format;
};
// Copies srcRect (all of source when null) of source to (destX, destY) of
// dest: both of one uncompressed format, the rectangle inside both.
HResult CopySurfaceRect(const SurfaceBytes& source, const Rect* srcRect, const SurfaceBytes& dest,
                        int32_t destX, int32_t destY);

// Calls visit(level, width, height) for each level of a chain, largest
// first, each side halved from one level to the next but never below 1;
// levels 0 means the whole chain down to 1 x 1.
template <class Visit>
void ForEachLevel(uint32_t width, uint32_t height, uint32_t levels, Visit visit) {
    uint32_t w = std::max(1u, width);
    uint32_t h = std::max(1u, height);
    for (uint32_t i = 0; levels == 0 || i < levels; ++i) {
        visit(i, w, h);
        if (w == 1 && h == 1) {
            break;
        }
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
}

// A texture of levels of one surface type, largest first.
template <class Level>
class LevelChain : public Texture {
public:
    uint32_t GetLevelCount() const override { return static_cast<uint32_t>(levels_.size()); }
    HResult GetLevelDesc(uint32_t level, SurfaceDesc& out) const override {
        if (level >= levels_.size()) {
            return result::kInvalidCall;
        }
        const HResult hr = levels_[level]->GetDesc(out);
        out.type = ResourceType::kTexture;
        return hr;
    }
    std::shared_ptr<Surface> GetSurfaceLevel(uint32_t level) override {
        return level < levels_.size() ? levels_[level] : nullptr;
    }
    HResult LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags) override {
        return level < levels_.size() ? levels_[level]->LockRect(out, rect, flags)
                                      : result::kInvalidCall;
    }
    HResult UnlockRect(uint32_t level) override {
        return level < levels_.size() ? levels_[level]->UnlockRect() : result::kInvalidCall;
    }

protected:
    std::vector<std::shared_ptr<Level>> levels_;
};

// A backend's byte store (LockBytes, UnlockBytes, Length) as a vertex
// buffer of one format; the store is made from the arguments after it.
template <class Store>
class VertexBufferOf final : public VertexBuffer, public Store {
public:
    template <class... StoreArgs>
    explicit VertexBufferOf(uint32_t fvf, StoreArgs&&... args)
        : Store(std::forward<StoreArgs>(args)...), fvf_(fvf) {}
    HResult Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) override {
        return Store::LockBytes(offset, size, data, flags);
    }
    HResult Unlock() override { return Store::UnlockBytes(); }
    uint32_t GetLength() const override { return Store::Length(); }
    uint32_t GetFvf() const override { return fvf_; }

private:
    uint32_t fvf_;
};

// The same as an index buffer of one index format.
template <class Store>
class IndexBufferOf final : public IndexBuffer, public Store {
public:
    template <class... StoreArgs>
    explicit IndexBufferOf(uint32_t format, StoreArgs&&... args)
        : Store(std::forward<StoreArgs>(args)...), format_(format) {}
    HResult Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) override {
        return Store::LockBytes(offset, size, data, flags);
    }
    HResult Unlock() override { return Store::UnlockBytes(); }
    uint32_t GetLength() const override { return Store::Length(); }
    uint32_t GetFormat() const override { return format_; }

private:
    uint32_t format_;
};

}  // namespace platform::device
