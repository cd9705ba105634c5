/*
 * Works out where a lock starts in a level's bytes, keeps a surface's memory copy and lock flag,
 * checks byte ranges and copies rectangles between surfaces. For a SurfaceMemory, CanLock turns a
 * rectangle into an offset through LockOffset, Lock takes that offset and hands out the pointer,
 * and Unlock clears the flag. Lock itself checks nothing, so CanLock has to succeed first.
 * CopySurfaceRect stands apart: it works on plain byte views and neither reads nor sets a lock.
 */
#include "platform/device/SurfaceBytes.h"

#include <cstring>

namespace platform::device {

bool LockOffset(const SurfaceDesc& desc, uint32_t pitch, const Rect* rect, size_t& offset) {
    offset = 0;
    if (rect == nullptr) {
        return true;
    }
    // Right and bottom are exclusive, so they may equal the level's width and height.
    if (rect->left < 0 || rect->top < 0 || rect->right > int32_t(desc.width) ||
        rect->bottom > int32_t(desc.height) || rect->left >= rect->right ||
        rect->top >= rect->bottom) {
        return false;
    }
    if (fmt::IsCompressed(desc.format)) {
        // Compressed levels lock whole blocks: the rectangle must start on one.
        if ((rect->left & 3) != 0 || (rect->top & 3) != 0) {
            return false;
        }
        // Here pitch is the bytes in one row of blocks. In DXT1 with pitch 64, left 8 and top 4
        // give 1 * 64 + 2 * 8 = 80.
        offset = size_t(rect->top / 4) * pitch +
                 size_t(rect->left / 4) * (desc.format == fmt::kDxt1 ? 8 : 16);
        return true;
    }
    offset = size_t(rect->top) * pitch + size_t(rect->left) * fmt::BytesPerPixel(desc.format);
    return true;
}

SurfaceMemory::SurfaceMemory(uint32_t width, uint32_t height, uint32_t format, uint32_t usage,
                             Pool pool, bool withBytes) {
    desc_.format = format;
    desc_.type = ResourceType::kSurface;
    desc_.usage = usage;
    desc_.pool = pool;
    desc_.width = width;
    desc_.height = height;
    pitch_ = fmt::LevelPitch(format, width);
    const size_t size = size_t(pitch_) * fmt::LevelRows(format, height);
    if (withBytes) {
        bytes_.assign(size);
    }
    desc_.size = static_cast<uint32_t>(size);
}

HResult SurfaceMemory::GetDesc(SurfaceDesc& out) const {
    out = desc_;
    return result::kOk;
}

bool SurfaceMemory::CanLock(const Rect* rect, size_t& offset) const {
    return !locked_ && LockOffset(desc_, pitch_, rect, offset);
}

HResult SurfaceMemory::Lock(LockedRect& out, size_t offset) {
    locked_ = true;
    out.pitch = static_cast<int32_t>(pitch_);
    out.bits = bytes_.data() + offset;
    return result::kOk;
}

bool SurfaceMemory::Unlock() {
    if (!locked_) {
        return false;
    }
    locked_ = false;
    return true;
}

bool ValidLockRange(size_t length, uint32_t offset, uint32_t size) {
    // The first test keeps length - offset from wrapping. With length 100 and offset 90, size 20
    // fails against the 10 bytes left, while offset 100 with size 0 passes as an empty range.
    return offset <= length && (size == 0 || size <= length - offset);
}

HResult CopySurfaceRect(const SurfaceBytes& source, const Rect* srcRect, const SurfaceBytes& dest,
                        int32_t destX, int32_t destY) {
    const uint32_t bpp = fmt::BytesPerPixel(source.format);
    if (bpp == 0 || source.format != dest.format) {
        return result::kInvalidCall;
    }
    const Rect r =
        srcRect != nullptr ? *srcRect : Rect{0, 0, int32_t(source.width), int32_t(source.height)};
    if (r.left < 0 || r.top < 0 || r.right > int32_t(source.width) ||
        r.bottom > int32_t(source.height) || r.left >= r.right || r.top >= r.bottom || destX < 0 ||
        destY < 0 || destX + (r.right - r.left) > int32_t(dest.width) ||
        destY + (r.bottom - r.top) > int32_t(dest.height)) {
        return result::kInvalidCall;
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
        // Rows are copied one at a time because the two pitches may differ.
        std::memcpy(dest.bits + size_t(destY + y - r.top) * dest.pitch + size_t(destX) * bpp,
                    source.bits + size_t(y) * source.pitch + size_t(r.left) * bpp,
                    size_t(r.right - r.left) * bpp);
    }
    return result::kOk;
}

}  // namespace platform::device
