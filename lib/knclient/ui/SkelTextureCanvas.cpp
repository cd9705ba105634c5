/*
 * Fills a canvas's texture from an array of 32-bit pixels. LoadPixels checks the input, builds and
 * fills a new texture, and only then stores it and sets the canvas size.
 */
#include "knclient/ui/SkelTextureCanvas.h"

#include <cstring>

#include "core/Log.h"

namespace dev = platform::device;

SkelTextureCanvas::~SkelTextureCanvas() = default;

// Hands on the texture name only; the pixels loaded here are not copied.
UIRef<UIBaseObject> SkelTextureCanvas::Clone() const {
    UIRef<SkelTextureCanvas> copy = MakeUIRef<SkelTextureCanvas>();
    copy->SetTextureName(mTextureName);
    return copy;
}

bool SkelTextureCanvas::LoadPixels(dev::Device& device, uint32_t width, uint32_t height,
                                   const std::vector<uint32_t>& argb) {
    // Widened before multiplying, as 65536 x 65536 would wrap to 0 in 32 bits. Surplus pixels are
    // ignored.
    if (width == 0 || height == 0 || argb.size() < static_cast<size_t>(width) * height) {
        klog::Error("SkelTextureCanvas", "LoadPixels", "%u x %u pixels wanted, %zu given", width,
                    height, argb.size());
        return false;
    }
    // Kept local until filled, so a failure leaves the previous texture and size in place.
    std::unique_ptr<dev::Texture> texture;
    if (dev::Failed(device.CreateTexture(width, height, 1, 0, dev::fmt::kA8R8G8B8,
                                         dev::Pool::kManaged, texture)) ||
        texture == nullptr) {
        klog::Error("SkelTextureCanvas", "LoadPixels", "the device made no %u x %u texture", width,
                    height);
        return false;
    }
    dev::LockedRect locked;
    if (dev::Failed(texture->LockRect(0, locked, nullptr, 0)) || locked.bits == nullptr) {
        klog::Error("SkelTextureCanvas", "LoadPixels", "the texture could not be locked");
        return false;
    }
    auto* bytes = static_cast<uint8_t*>(locked.bits);
    for (uint32_t y = 0; y < height; ++y) {
        // Rows lie pitch bytes apart, which may exceed the row's own size: at width 100 and pitch
        // 512, row 2 copies 400 bytes from pixel 200 to byte 1024.
        std::memcpy(bytes + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch),
                    argb.data() + static_cast<size_t>(y) * width, width * sizeof(uint32_t));
    }
    (void)texture->UnlockRect(0);
    mTexture = std::move(texture);
    SetSize(UIPoint(static_cast<int32_t>(width), static_cast<int32_t>(height)));
    return true;
}
