#pragma once
#include <cstddef>
#include <cstdint>

// Our own decoder of block-compressed surfaces (DXT1, DXT3, DXT5), for
// devices that cannot sample a compressed format, the engine's texture
// loader and the tools.  It lives beside the device so that every backend
// can use it.  The output is RGBA8: four bytes per texel in the order R, G,
// B, A, rows of width × 4 bytes with no padding.
namespace platform::device {

// Bytes of a DXT1, DXT3 or DXT5 surface of width × height: 8 (DXT1) or 16
// bytes per 4 × 4 block, a partial block counted whole; 0 for other formats.
uint32_t DxtSurfaceBytes(uint32_t format, uint32_t width, uint32_t height);

// Decodes one surface.  format is the four-character code (fmt::kDxt1,
// kDxt3, kDxt5).  DXT1 blocks whose first colour is not above the
// second have three colours and transparent black; DXT3 and DXT5 always use
// four colours.  False, writing nothing, for another format or when size is
// below DxtSurfaceBytes.
[[nodiscard]] bool DecodeDxtSurface(uint32_t format, const uint8_t* blocks, size_t size,
                                    uint32_t width, uint32_t height, uint8_t* rgba);

}  // namespace platform::device
