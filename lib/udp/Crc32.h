#pragma once
#include <cstddef>
#include <cstdint>

// CRC-32 (IEEE 802.3, reflected, as zlib's crc32): `crc` is the value of the
// bytes before (0 for none), the result that of those and `data` after them.
// Eight bytes a step through eight tables (slice-by-8), so a small datagram
// costs a few dozen table reads and no call into a library.
uint32_t Crc32Update(uint32_t crc, const uint8_t* data, size_t length);

// The CRC-32 of one 32-bit word's four bytes, least significant first, after
// `crc`.
uint32_t Crc32UpdateWord(uint32_t crc, uint32_t word);
