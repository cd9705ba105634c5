#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game_engine/textures/TextureKind.h"

class ByteReader;

// The DDS file as the texture code reads it: a 4-byte magic "DDS ", a
// 124-byte surface description, then the levels (for a cube map the six
// faces one after another, each with its levels).
namespace engine3d {

constexpr uint32_t kDdsMagic = 0x20534444;
constexpr uint32_t kDdsDescriptionSize = 124;
constexpr uint32_t kDdsHeaderSize = 4 + kDdsDescriptionSize;
constexpr uint32_t kDdsCaps2CubeMap = 0x200, kDdsCaps2AllFaces = 0xFC00;

struct DdsInfo {
    uint32_t format = 0;  // device format number or four-character code, 0 unknown
    uint32_t width = 0, height = 0;
    uint32_t levels = 0;  // the file's mip-map count + 1
    bool cubeMap = false;
};

// Reads the header from reader (which then stands after it).  The format is
// 0 when the bytes are not a DDS file (short, wrong magic or description
// size) or of a layout we do not know.  Formats: DXT1 … DXT5 by their codes;
// RGB with alpha: 32-bit A8R8G8B8, 16-bit A1R5G5B5 or A4R4G4B4 by the alpha
// mask; RGB: 24-bit R8G8B8, 16-bit R5G6B5.
DdsInfo ReadDdsInfo(ByteReader& reader);
uint32_t ParseDdsHeader(ByteReader& reader, uint32_t& width, uint32_t& height, uint32_t& levels);
// The kind of the file (DXT1, DXT5, DXT3 and A8R8G8B8 of the kinds' sizes),
// 0 for every other format or size.
TextureKind GetDdsTextureKind(ByteReader& reader);

// Bytes of one level of a format in a file, 0 for an unknown format.
uint32_t DdsLevelBytes(uint32_t format, uint32_t width, uint32_t height);
// Decodes one level of any format above to RGBA8 (R, G, B, A bytes); false
// when the format is unknown or size is short.
[[nodiscard]] bool DecodeDdsLevel(uint32_t format, const uint8_t* bytes, size_t size,
                                  uint32_t width, uint32_t height, uint8_t* rgba);
// The top level of a whole DDS file as RGBA8 (face 0 of a cube map); false
// for a file we cannot read.
[[nodiscard]] bool DecodeDdsFile(const uint8_t* data, size_t size, DdsInfo& info,
                                 std::vector<uint8_t>& rgba);

}  // namespace engine3d
