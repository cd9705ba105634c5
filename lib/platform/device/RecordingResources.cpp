/*
 * Implements locking and construction for resources held in ordinary memory. A texture is built as
 * a chain of surfaces and a cube texture as six such textures, with face calls forwarded to the
 * texture of that face. Buffers keep their own lock flag, so each successful lock needs an unlock
 * before the next one.
 */
#include "platform/device/RecordingResources.h"

#include <algorithm>

namespace platform::device {

RecordingSurface::RecordingSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t usage,
                                   Pool pool)
    : SurfaceMemory(width, height, format, usage, pool, true) {}

HResult RecordingSurface::LockRect(LockedRect& out, const Rect* rect, uint32_t) {
    size_t offset = 0;
    if (!CanLock(rect, offset)) {
        return result::kInvalidCall;
    }
    return Lock(out, offset);
}

HResult RecordingSurface::UnlockRect() {
    return Unlock() ? result::kOk : result::kInvalidCall;
}

RecordingTexture::RecordingTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                   uint32_t format, Pool pool) {
    // The level index is unused, so a surface's place in levels_ comes from the order of the
    // callbacks.
    ForEachLevel(width, height, levels, [&](uint32_t, uint32_t w, uint32_t h) {
        levels_.push_back(std::make_shared<RecordingSurface>(w, h, format, usage, pool));
    });
}

RecordingCubeTexture::RecordingCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage,
                                           uint32_t format, Pool pool) {
    for (auto& face : faces_) {
        face = std::make_unique<RecordingTexture>(edge, edge, levels, usage, format, pool);
    }
}

HResult RecordingCubeTexture::GetLevelDesc(uint32_t level, SurfaceDesc& out) const {
    const HResult hr = faces_[0]->GetLevelDesc(level, out);
    // Set after the forwarded call so that it replaces the type the face reported, even when that
    // call failed.
    out.type = ResourceType::kCubeTexture;
    return hr;
}

std::shared_ptr<Surface> RecordingCubeTexture::GetCubeMapSurface(CubeFace face, uint32_t level) {
    // As an unsigned number a negative face becomes a large one, so the single comparison with 6
    // rejects both ends.
    const auto f = uint32_t(face);
    return f < 6 ? faces_[f]->GetSurfaceLevel(level) : nullptr;
}

HResult RecordingCubeTexture::LockFace(CubeFace face, uint32_t level, LockedRect& out,
                                       const Rect* rect, uint32_t flags) {
    const auto f = uint32_t(face);
    return f < 6 ? faces_[f]->LockRect(level, out, rect, flags) : result::kInvalidCall;
}

HResult RecordingCubeTexture::UnlockFace(CubeFace face, uint32_t level) {
    const auto f = uint32_t(face);
    return f < 6 ? faces_[f]->UnlockRect(level) : result::kInvalidCall;
}

HResult RecordingBuffer::LockBytes(uint32_t offset, uint32_t size, uint8_t** data, uint32_t) {
    // All checks precede the first write, so a refused lock leaves the pointer, the flag and the
    // count as they were. The null test guards the store through data below.
    if (data == nullptr || locked_ || !ValidLockRange(bytes_.size(), offset, size)) {
        return result::kInvalidCall;
    }
    locked_ = true;
    ++lockCount_;
    *data = bytes_.data() + offset;
    return result::kOk;
}

HResult RecordingBuffer::UnlockBytes() {
    if (!locked_) {
        return result::kInvalidCall;
    }
    // The count stays: lock, unlock, lock leaves lockCount_ at 2.
    locked_ = false;
    return result::kOk;
}

}  // namespace platform::device
