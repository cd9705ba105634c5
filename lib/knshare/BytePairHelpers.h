#pragma once
#include <cstdint>

class BitStream;

// Two one-byte fields moved through a bit stream, 8 bits each in order.
BitStream& WriteBytePair(BitStream& stream, const uint8_t pair[2]);
// Throws the stream's underflow error when it ends early.
BitStream& ReadBytePair(BitStream& stream, uint8_t pair[2]);
// The six-byte avatar search criteria record, byte by byte.
void CopySearchCriteria(uint8_t destination[6], const uint8_t source[6]);
