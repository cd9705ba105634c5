/*
 * Moves small fixed-size byte records through a bit stream or between buffers.
 */
#include "knshare/BytePairHelpers.h"

#include "core/BitStream.h"

BitStream& WriteBytePair(BitStream& stream, const uint8_t pair[2]) {
    stream.WriteUInt8(pair[0], 8);
    stream.WriteUInt8(pair[1], 8);
    return stream;
}

BitStream& ReadBytePair(BitStream& stream, uint8_t pair[2]) {
    const uint8_t first = static_cast<uint8_t>(stream.ReadUInt32(8));
    // Stored before the second read, so a stream that ends there leaves only pair[0] changed.
    pair[0] = first;
    pair[1] = static_cast<uint8_t>(stream.ReadUInt32(8));
    return stream;
}

void CopySearchCriteria(uint8_t destination[6], const uint8_t source[6]) {
    for (int i = 0; i < 6; ++i) {
        destination[i] = source[i];
    }
}
