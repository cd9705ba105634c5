/*
 * Works out pixel sizes and the memory layout of texture levels from format codes, and fills in
 * parameters for a windowed device. LevelPitch times LevelRows gives a level's bytes, for
 * compressed formats too, as both then count in blocks.
 */
#include "platform/device/DeviceTypes.h"

#include <algorithm>

namespace platform::device::fmt {

uint32_t BytesPerPixel(uint32_t format) {
    switch (format) {
        case kA8R8G8B8:
        case kX8R8G8B8:
        case kD32:
        case kD24S8:
        case kD24X8:
        case kD24X4S4:
        case kIndex32:
            return 4;
        case kR8G8B8:
            return 3;
        case kR5G6B5:
        case kX1R5G5B5:
        case kA1R5G5B5:
        case kA4R4G4B4:
        case kX4R4G4B4:
        case kA8L8:
        case kD16:
        case kD16Lockable:
        case kD15S1:
        case kIndex16:
            return 2;
        case kA8:
        case kP8:
        case kL8:
            return 1;
        default:
            // Compressed formats also end here, as they have no whole number of bytes per pixel.
            return 0;
    }
}

bool IsCompressed(uint32_t format) {
    return format == kDxt1 || format == kDxt3 || format == kDxt5;
}

uint32_t LevelPitch(uint32_t format, uint32_t width) {
    if (IsCompressed(format)) {
        // 4 x 4 texel blocks: 8 bytes for DXT1, 16 for the others.
        return std::max(1u, (width + 3) / 4) * (format == kDxt1 ? 8u : 16u);
    }
    // An unknown format counts as 1 byte per pixel, so its pitch is the width and not 0.
    return width * std::max(1u, BytesPerPixel(format));
}

uint32_t LevelRows(uint32_t format, uint32_t height) {
    return IsCompressed(format) ? std::max(1u, (height + 3) / 4) : height;
}

}  // namespace platform::device::fmt

namespace platform::device {

PresentParameters WindowedParameters(uint32_t width, uint32_t height) {
    // Fields not assigned below keep the defaults of PresentParameters.
    PresentParameters params;
    params.backBufferWidth = width;
    params.backBufferHeight = height;
    params.backBufferFormat = fmt::kX8R8G8B8;
    params.windowed = true;
    params.enableAutoDepthStencil = true;
    params.autoDepthStencilFormat = fmt::kD24S8;
    params.fullScreenPresentationInterval = kPresentIntervalImmediate;
    return params;
}

}  // namespace platform::device
