#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes surface maps (".srf"): a version word, then for each of the
// 48 x 48 tiles the byte counts of its five run-length coded planes and the
// planes themselves.

// The five coded planes of one tile.
using SurfaceStreams = std::array<std::vector<uint8_t>, 5>;

// Appends a little-endian 32-bit word.
void SurfacePutU32(std::vector<uint8_t>& out, uint32_t value);

// Codes a plane as literal runs of up to 128 bytes.
std::vector<uint8_t> SurfaceEncodeLiteral(const std::vector<uint8_t>& plane);

// A surface file: every tile gets `common`, except those given in `special`
// (keyed by row * 48 + column).
std::vector<uint8_t> BuildSurfaceFile(
    const SurfaceStreams& common, const std::vector<std::pair<int, SurfaceStreams>>& special = {},
    uint32_t version = 2);

// The five planes of a tile whose every cell is zero except cell `at`
// (row * 64 + column), which gets the flag byte and the packed word.
SurfaceStreams SurfaceTileWithCell(size_t at, uint8_t byte0, uint32_t bits);

// The packed word of a cell: the two surface types, the ground and upper
// heights (in half units).
uint32_t SurfaceCellBits(uint32_t first, uint32_t second, uint32_t ground, uint32_t upper);

// The terrain surface files of the ground cover: the names file
// "<map>.srf" (a chunk file whose "groundcover" chunk holds an int32 count
// and the names, one a line) and the block files "<map><cc><rr>.srf" of 256
// x 256 world units (int32 origin x and y, then 128 rows of 128 texels of 4
// bytes: surface index, sound surface index, 16-bit colour).

// A texel's four bytes as one little-endian word: colour channels of five
// bits (blue 0..4, green 5..9, red 10..14) and the shade bit 15.
uint32_t SurfaceTexelWord(uint8_t surface, uint8_t soundSurface = 0, uint8_t red = 0,
                          uint8_t green = 0, uint8_t blue = 0, bool shade = false);

// One block: every texel `fill`, except those given (keyed by row * 128 +
// column). `size` cuts (or pads with zeros) the file to that many bytes, to
// make damaged blocks; 0 keeps the whole 65,544.
std::vector<uint8_t> BuildSurfaceBlock(int32_t originX, int32_t originY, uint32_t fill,
                                       const std::vector<std::pair<int, uint32_t>>& texels = {},
                                       size_t size = 0);

// The names file; `declaredCount` (when not negative) is written instead of
// the real count, to make short chunks.
std::vector<uint8_t> BuildSurfaceNamesFile(const std::vector<std::string>& names,
                                           int32_t declaredCount = -1, uint8_t major = 2);
