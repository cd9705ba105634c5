#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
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
