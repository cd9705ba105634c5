#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/BitStream.h"

// The message stream: a bit stream with the game's own field types.  Every
// length prefix is one byte 0x80|n for n < 128, else two bytes (n >> 8, n & 0xFF),
// followed by alignment to the next byte.
class KorvaneBitStream : public BitStream {
public:
    static constexpr int kInitialCapacity = 64;
    // The largest count a length prefix can carry; writers cut longer input.
    static constexpr int kMaxPrefixedLength = static_cast<int>(BitStream::kMaxPrefixedLength);

    KorvaneBitStream();
    // A stream over a copy of received bytes, read position 0.
    KorvaneBitStream(const uint8_t* bytes, uint32_t length);
    ~KorvaneBitStream() override;

    KorvaneBitStream(const KorvaneBitStream&) = delete;
    KorvaneBitStream& operator=(const KorvaneBitStream&) = delete;

    // Both positions back to 0; the buffer is kept for reuse.
    void ResetPositions() { Reset(); }
    // Whole bytes covering every bit written (0 for an empty stream).
    uint32_t WrittenBytes() const;
    const uint8_t* Data() const;
    // Zeroes the whole buffer (for streams that held secrets).
    void Wipe();

    // Unsigned field of n bits (1..32), zero-extended.
    uint32_t ReadUnsigned(int n);
    void WriteUnsigned(uint32_t value, int n);

    void WriteFlag(uint8_t value);
    uint8_t ReadFlag();
    uint32_t ReadUInt2();

    void WriteQuantized(float value, float min, float max, int n);
    float ReadQuantized(float min, float max, int n);

    void WritePosition(float x, float y, float z);
    void ReadPosition(float& x, float& y, float& z);
    void WriteVelocity(float x, float y, float z);
    void ReadVelocity(float& x, float& y, float& z);

    // Writes the first n bytes of the text (n cut to the prefix limit).
    void WriteString(const char* text, int n);
    // Reads a prefixed text into a buffer of capacity k (k - 1 bytes kept at
    // most, always terminated).  Returns the bytes kept; 0 when the prefix
    // announces more bytes than remain, in which case the buffer is untouched.
    int ReadString(char* buffer, int k);
    // Reads a prefixed text into a string object; emptied when it is short.
    void ReadString(std::string& out);

    void WriteByteVector(const uint8_t* bytes, size_t n);
    void WriteByteVector(const std::vector<uint8_t>& bytes);
    void ReadByteVector(std::vector<uint8_t>& out);

private:
    void SkipBytes(int n);
    // Whole bytes between the read and the write position.
    int RemainingWholeBytes() const;
};

// A code read as unsigned n: min + (max - min) * k / 2^n.
inline float Dequantize(uint32_t k, float min, float max, int n) {
    return DequantizeFloat(k, min, max, n);
}
