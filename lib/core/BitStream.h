#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

// Bit-granular buffer that carries every network message.
//
// Wire order: bits fill each byte from its most significant bit down. A field
// of n bits taken from a byte array is its n / 8 whole bytes in order, each
// from bit 7 down, followed (when r = n % 8 is not 0) by the low r bits of the
// next byte, from bit r-1 down. Integers are laid down low byte first, so the
// 12-bit value 0xABC travels as the bits 1011 1100 1010.
//
// Positions are counted in bits from the start of the buffer. Reads past the
// end of the buffer throw BitStream::EBufferUnderflow and never touch memory
// outside it.
class BitStream {
public:
    // Thrown by every read that would pass the end of the buffer.
    struct EBufferUnderflow : std::exception {
        const char* what() const noexcept override { return "bit stream underflow"; }
    };

    // Buffer of `capacity` zero bytes; both positions 0.
    explicit BitStream(uint32_t capacity);
    // Buffer holding a copy of `length` bytes, ready to be read.
    BitStream(const void* bytes, uint32_t length);
    virtual ~BitStream();

    BitStream(const BitStream&) = default;
    BitStream& operator=(const BitStream&) = default;
    BitStream(BitStream&&) noexcept = default;
    BitStream& operator=(BitStream&&) noexcept = default;

    // Replaces the buffer with exactly `length` copied bytes; write position =
    // length * 8, read position 0 (used for received packets).
    void BitStreamFromBytes(const void* bytes, uint32_t length);

    // Appends n bits of `source` (see the wire order above) and advances.
    void WriteBits(const void* source, int n);
    // Writes the low n bits of `value` (all 32 when n >= 32) at bit `position`
    // and leaves the write position where it was. Only the field's own bits
    // change, so a placeholder can be filled in after the data that follows it.
    void WriteBitsAt(int position, uint32_t value, int n);
    // Append the low n bits of the value. A width above the value's type
    // appends the value zero-extended.
    void WriteUInt8(uint8_t value, int n);
    void WriteUInt16(uint16_t value, int n);
    void WriteUInt32(uint32_t value, int n);
    // Moves the write position up to the next multiple of 8; the skipped bits are 0.
    void AlignWrite();
    // Grows the buffer so that n more bits fit after the write position.
    void ReserveBits(int n);

    // Reads n bits into `destination` (whole bytes first, then a final partial
    // byte right-aligned with its other bits 0); bytes past those touched are
    // left as they are. Throws EBufferUnderflow (reading nothing) when the
    // buffer ends before the last bit.
    void ReadBits(void* destination, int n);
    // Reads an n-bit unsigned field (n from 0 to 32), zero-extended.
    uint32_t ReadUInt32(int n);
    // Moves the read position up to the next multiple of 8.
    void AlignRead();
    // A float as its 32 IEEE bits, unchanged (no quantizing).
    void WriteRawFloat(float value);
    float ReadRawFloat();
    // The length before a string or byte list: 0x80 | n in one byte below
    // 128, else the 15 bits of n high byte first; then byte-aligned.
    // Lengths are at most kMaxPrefixedLength (only the low 15 bits are sent).
    static constexpr uint32_t kMaxPrefixedLength = 0x7FFF;
    void WriteLengthPrefix(uint32_t n);
    uint32_t ReadLengthPrefix();
    // Length-prefixed texts and byte lists, the one encoding every stream
    // shares. Writers cut the text to kMaxPrefixedLength units; a narrow text
    // or byte list is its bytes, a wide text its 16-bit units low byte first.
    void WriteNarrowString(std::string_view text);
    void WriteWideString(std::u16string_view text);
    void WriteByteList(const uint8_t* bytes, size_t count);
    // Readers return false, with `out` empty and the read position just after
    // the prefix, when fewer whole bytes than the prefix names remain before
    // the write position.
    bool ReadNarrowString(std::string& out);
    bool ReadWideString(std::u16string& out);
    bool ReadByteList(std::vector<uint8_t>& out);

    // (write position - read position) / 8.
    int UnreadBytes() const;
    // Data pointer + read position / 8.
    const uint8_t* ReadPointer() const;

    uint8_t* GetData() { return mBuffer.data(); }
    const uint8_t* GetData() const { return mBuffer.data(); }
    // Size of the buffer in bytes.
    uint32_t GetCapacity() const { return mSize; }
    // Bytes covering every written bit: (write position + 7) / 8.
    uint32_t GetBytesWritten() const { return static_cast<uint32_t>(mWritePos + 7) / 8; }

    int32_t GetWritePosition() const { return mWritePos; }
    int32_t GetReadPosition() const { return mReadPos; }
    // Positions outside 0 .. capacity * 8 throw std::out_of_range.
    void SetWritePosition(int32_t bits);
    void SetReadPosition(int32_t bits);
    // Sets both positions to 0; the buffer is kept for reuse.
    void Reset() { mWritePos = mReadPos = 0; }

    // Largest buffer a stream holds: positions are signed 32-bit bit counts.
    static constexpr uint32_t kMaxCapacity = 1u << 28;

private:
    // Grows the buffer so that n bits fit from bit `position`.
    void GrowFor(int64_t position, int64_t n);
    void ThrowIfUnreadable(int64_t n) const;
    // Appends a big-endian field of n bits (n <= 56) held right-aligned in x.
    void AppendField(uint64_t x, int n);
    // Takes a big-endian field of n bits (n <= 56) at the read position.
    uint64_t TakeField(int n);
    void AppendValue(uint64_t value, int n);

    // Storage holds mSize bytes plus zero padding, so that fields can be
    // moved through 64-bit words without reading past the allocation.
    std::vector<uint8_t> mBuffer;
    uint32_t mSize = 0;
    int32_t mWritePos = 0;
    int32_t mReadPos = 0;
};

// Unsigned n-bit code (n from 1 to 32, else 0) of v over [lo, hi) with the scale 2^n:
// floor((v - lo) * 2^n / (hi - lo) + 0.5) clamped to 0 .. 2^n - 1; 0 when hi == lo.
uint32_t QuantizeFloat(float v, float lo, float hi, int n);
// As QuantizeFloat with the scale s = 2^(n-1) when halfRange is set, else
// 2^n - 1; the code is clamped to 0 .. s.
uint32_t QuantizeSignedFloat(float v, float lo, float hi, int n, bool halfRange);
// lo + (hi - lo) * q / 2^n, the value a quantised code reads back as.
float DequantizeFloat(uint32_t q, float lo, float hi, int n);
